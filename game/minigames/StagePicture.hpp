#pragma once
// One of the stage's two pictures: a framed scene with the dressed character (a CharacterRig on
// the same object) on the stage's background, with its props. Picture A is drawn from the
// stage as authored; picture B (`twin`) applies the differences. The touch area of each
// difference is the bounds of what changed, taken from both pictures, in picture units.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "game/minigames/StageContent.hpp"

namespace eng {
class SpriteRenderer;
}

namespace game {

class CharacterRig;
class ClothesDB;

class StagePicture : public eng::Behaviour {
 public:
  bool twin = false;             // picture B
  int propOrder = 12;            // props draw over the character
  int frameOrder = -60;          // the white frame behind the background

  static void Describe(eng::TypeBuilder<StagePicture>& t);

  // Draws the stage; false (and nothing drawn) without a rig or catalogue.
  bool Compose(const ClothesDB& db, const StageBook& book, const StageInfo& info);
  // The bounds, in this picture's local units, of what difference `d` touches here: the changed
  // layer or prop; empty (w = 0) when nothing of it is drawn in this picture.
  eng::Rect ChangedBounds(const StageDifference& d) const;
  // The picture's own rect in local units (centred on the object).
  eng::Rect Bounds() const { return {-size_.x / 2, -size_.y / 2, size_.x, size_.y}; }
  CharacterRig* rig() const;

 protected:
  // Until it is composed the picture shows nothing: the rig's bare body would show for a frame.
  void Awake() override;

 private:
  void drawBackground(const ClothesDB& db, const std::string& index);
  void dress(const ClothesDB& db, const std::vector<StageItem>& look);
  void placeProps(const StageBook& book, const StageInfo& info);
  std::vector<const eng::SpriteRenderer*> changedRenderers(const StageDifference& d) const;
  eng::Rect localBounds(const eng::SpriteRenderer& sr) const;

  eng::Vec2 size_{10, 7};
  eng::Ref<eng::GameObject> props_;
  std::vector<StageItem> worn_;  // what this picture wears, after its differences
  std::vector<eng::Ref<eng::GameObject>> held_;  // hidden until the first Compose
};

}  // namespace game
