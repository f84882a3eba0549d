#pragma once
// The process-wide services (AdManager, SoundManager, Util, ClothesDB) live in the prefab
// "Services", which the splash scene holds. A run that starts in another scene (--scene)
// creates them first, so every screen finds them as it would after the splash.
namespace eng {
class World;
}

namespace game {

struct GameServices {
  static constexpr const char* kPrefab = "Services";
  // Creates the services unless they exist; false (with an error line) when the prefab cannot be read.
  static bool Start(eng::World& world);
};

}  // namespace game
