#pragma once
// Scene and prefab files: the object tree, each object's components and their fields,
// references by path and button bindings.
//
//   {"objects": [
//     {"name": "Canvas", "active": true, "position": [0, 0], "scale": [1, 1], "rotation": 0,
//      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0], "size": [0, 0]},
//      "components": [{"type": "CoordiManager", "CurrentPopup": "Canvas/Popup", "colorOpenCoast": 1000}],
//      "children": [ ... ]},
//     {"prefab": "ItemButton", "name": "Item1", "position": [0, 10]}   // a prefab copy with overrides
//   ]}
//
// Every error names the file and the object path: "Coordi.json: Canvas/Tabs/Tab5: ...".
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class World;
class GameObject;

// Builds the file's objects as a detached tree (nothing wakes). Throws SceneError.
std::vector<std::unique_ptr<GameObject>> BuildObjects(World& world, const nlohmann::json& doc, const std::string& file);

// Reads and parses a JSON file; throws SceneError naming the file.
nlohmann::json ReadJsonFile(const std::string& path, const std::string& label);

// A content file: from the world's content folder, else from the program's own content folder
// (so a folder of test scenes still finds the game's scenes, prefabs and catalogue).
std::string ContentFile(const World& world, const std::string& relative);

// A prefab from content/prefabs/<name>.json: a template that never wakes, to Instantiate.
// Null (and an error line) when the file is missing or broken.
GameObject* LoadPrefab(World& world, const std::string& name);

}  // namespace eng
