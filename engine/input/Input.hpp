#pragma once
// Input as game code polls it, and the state the host fills in.
//
// Mouse and touch are one pointer: the mouse's left button or the first finger is the primary
// pointer (GetMouseButtonDown(0) and friends); fingers are also listed as touches. With
// multi-touch off, fingers after the first are ignored until it lifts. Positions are pixels of
// the game's screen with the origin at the LOWER-LEFT corner. The back key (Esc or Backspace on
// the desktop, the Android back key) reads as Key::Escape.
//
// Hosts (the SDL backend, the script driver) push events at any time; they take effect at the
// start of the next frame, so every query is stable for a whole frame.
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"

namespace eng {

class World;

enum class Key : uint8_t { Escape = 0, Return, Space, Left, Right, Up, Down, Tab, Count };

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// One pointer event as the event system sees it; mouse id is kMouse.
struct PointerEvent {
  enum class Type : uint8_t { Down, Move, Up, Cancel };
  Type type;
  int id;
  Vec2 position;
};

class InputState {
 public:
  static constexpr int kMouse = -1;

  static InputState& of(World& world);

  bool multiTouchEnabled = true;
  // The screen still shows an earlier frame (its pictures are decoding): what the player does
  // waits in the queue until the frame they would act on is on the screen.
  bool held = false;

  // ---- host side: queue events (applied by applyPending at the start of a frame)
  void pointerDown(int id, Vec2 position);
  void pointerMove(int id, Vec2 position);
  void pointerUp(int id, Vec2 position);
  void cancelPointers();  // focus lost: every pointer lets go without a click
  void keyDown(Key key);
  void keyUp(Key key);
  void wheel(Vec2 delta);  // notches; y > 0 scrolls up
  // Start of a frame: clears the last frame's edges and applies what was queued.
  void applyPending();
  bool hadInput() const { return hadInput_; }

  // ---- this frame's pointer events in order, for the event system
  const std::vector<PointerEvent>& events() const { return events_; }

  // ---- queries
  bool key(Key k) const { return keys_[static_cast<int>(k)]; }
  bool keyDownNow(Key k) const { return keysDown_[static_cast<int>(k)]; }
  bool keyUpNow(Key k) const { return keysUp_[static_cast<int>(k)]; }
  bool primaryHeld() const { return primaryHeld_; }
  bool primaryDown() const { return primaryDown_; }
  bool primaryUp() const { return primaryUp_; }
  Vec2 primaryPosition() const { return primaryPos_; }
  Vec2 scrollDelta() const { return scroll_; }
  const std::vector<Touch>& touches() const { return touches_; }

 private:
  struct Queued {
    enum class Kind : uint8_t { Down, Move, Up, Cancel, KeyDown, KeyUp, Wheel } kind;
    int id;
    Vec2 v;
    Key key;
  };
  void apply(const Queued& q);
  std::vector<Queued> pending_;
  std::vector<PointerEvent> events_;
  bool keys_[static_cast<int>(Key::Count)] = {};
  bool keysDown_[static_cast<int>(Key::Count)] = {};
  bool keysUp_[static_cast<int>(Key::Count)] = {};
  bool primaryHeld_ = false, primaryDown_ = false, primaryUp_ = false;
  int primaryId_ = 0;  // which pointer is primary while held
  Vec2 primaryPos_;
  Vec2 scroll_;
  std::vector<Touch> touches_;
  bool hadInput_ = false;
};

// Static-style queries on the current world, as game code reads them.
namespace Input {
bool GetKeyDown(Key key);
bool GetKey(Key key);
bool GetKeyUp(Key key);
bool GetMouseButtonDown(int button);  // 0: the primary pointer
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
Vec2 mousePosition();
Vec2 mouseScrollDelta();
int touchCount();
Touch GetTouch(int index);
bool multiTouchEnabled();
void setMultiTouchEnabled(bool on);
}  // namespace Input

// Adds the frame step that applies queued input at the start of each frame.
void InstallInput(World& world);

}  // namespace eng
