#pragma once
// Plays named states; each state plays a clip from content/anims/<clip>.json:
//
//   {"length": 2.0, "loop": true, "tracks": [
//     {"path": "", "property": "alpha", "keys": [[0, 1], [0.5, 0]]},
//     {"path": "Lid", "property": "sprite", "keys": [[0, "face/eye_open"], [1.8, "face/eye_shut"]]},
//     {"property": "position" | "scale", "keys": [[0, [0, 0]], [1, [0, 10]]]},
//     {"property": "rotation", "keys": [[0, 0], [1, 360]]},
//     {"property": "color", "keys": [[0, "FFFFFF"], [1, "FF000080"]]},
//     {"property": "active", "keys": [[0, true], [1, false]]}]}
//
// `path` is below the animator's object ("" is the object itself). Numbers and vectors move
// linearly between keys; sprites and active flags switch at their keys. position is the rect's
// anchoredPosition on UI objects, else the local position; alpha goes to a CanvasGroup, else the
// picture's (UI image or text, or sprite layer) colour. States map to clips in the scene
// ("states": [{"name": "EyeBlink", "clip": "eye_blink"}]) or in a controller file
// content/anims/<controller>.json ({"states": {"EyeBlink": "eye_blink"}, "default": "EyeBlink"}).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Reflect.hpp"

namespace eng::ui {

struct AnimState {
  std::string name;
  std::string clip;
};

struct AnimClip;

class Animator : public Component {
 public:
  std::string controller;
  std::vector<AnimState> states;
  std::string defaultState;  // played when the animator starts (the controller's default otherwise)
  float speed = 1;
  bool unscaledTime = false;

  static void Describe(TypeBuilder<Animator>& t);

  // Starts a state from its beginning (a state already playing restarts too).
  void Play(const std::string& state);
  const std::string& currentState() const { return current_; }
  bool isPlaying() const { return playing_; }
  float stateTime() const { return time_; }
  bool HasState(const std::string& state);

 protected:
  void Start() override;
  void Update() override;

 private:
  bool resolve();
  void apply();
  bool resolved_ = false;
  std::vector<AnimState> all_;
  std::string current_;
  std::shared_ptr<const AnimClip> clip_;
  float time_ = 0;
  bool playing_ = false;
};

// Loads and checks a clip file (cached per world); null with a logged error when broken.
std::shared_ptr<const AnimClip> LoadClip(const std::string& name);

}  // namespace eng::ui

template <>
struct eng::FieldCodec<eng::ui::AnimState> {
  static void read(eng::ui::AnimState& v, const eng::Json& j, eng::LoadContext&);
  static void remap(eng::ui::AnimState&, const eng::RemapContext&) {}
};
