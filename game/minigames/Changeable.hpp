#pragma once
// One difference point of a stage picture ("Point (n)" under "Image A" or "Image B"): its touch
// area (two for a moved prop: its place in this picture first, then its place in the other),
// its found marker ("correct") and hint marker ("hint"), and its twin in the other picture.
// Finding either one marks both.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/Physics2D.hpp"

namespace game {

class Changeable : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> TagrgetObj;  // the same point in the other picture
  eng::Ref<eng::GameObject> Correct;     // the found marker
  eng::Ref<eng::GameObject> HintAni;     // the hint marker
  int SucessNo = 0;                      // the point's number in the hint list (point - 1)
  bool isComplete = false;

  static void Describe(eng::TypeBuilder<Changeable>& t);

  // Takes the own touch area and the twin's component (the pictures are made at run time).
  void Link();
  // Marks the point and its twin found: markers shown, hints hidden, touch areas off, and the
  // number leaves the hint list. Nothing happens when both are found already.
  void ResetTransformation();
  // Back to unfound with its markers hidden and the touch area on (a new round).
  void ResetPoint();
  void ShowHint(bool on);
  bool hintShowing() const;
  eng::BoxCollider2D* area() const { return m_boxCollider.get(); }
  // Every touch area of the point, its own first.
  std::vector<eng::BoxCollider2D*> areas() const;
  Changeable* twin() const { return TagObj.get(); }

 protected:
  void Awake() override { Link(); }

 private:
  eng::Ref<eng::BoxCollider2D> m_boxCollider;
  eng::Ref<Changeable> TagObj;
};

}  // namespace game
