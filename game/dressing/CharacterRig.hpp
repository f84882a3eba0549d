#pragma once
// One picture of the character: the stack of sprite layers a look is drawn on, and the
// background behind it. The dressing room has two (the live character and the preview clone,
// whose object names end in "_clone"); the home screen, the slot screen's thumbnails, the
// feed's and the stage's pictures have one each. Every one draws a look the same way, through
// Draw: which layer shows what, the body under a one-piece, accessory F's order, the
// background's rule. The rig knows no rule of changing a look (see LookModel).
//
// The layers are made when the rig wakes, from the layer table of the content
// (catalogue/layers.json: sorting orders, body sprites, background sprites); the accessory
// groups get one layer per catalogue item, carrying that item's own image.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Service.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/dressing/LookModel.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

class CharacterRig : public eng::Behaviour {
 public:
  // --- settings
  std::string suffix;          // "" for the live character, "_clone" for the preview
  int sortingOffset = 0;       // added to every layer's order (the preview draws over the live one)
  float characterScale = 0.44f;
  eng::Vec3 characterOffset{0, -0.1f, 0};
  std::string layerTable = "catalogue/layers.json";

  // --- layers (made at wake-up)
  eng::Ref<eng::SpriteRenderer> BodyHead, BodyUpper, BodyLower, HairBack, TopBack, Mouth, Eye, Eyebrow, HairFront, Shoes,
      Pants, Onepiece, TopFront, AccF_Front, Bg;
  eng::Ref<eng::GameObject> Bg11;
  std::vector<eng::Sprite> BodyTopType;  // the two body-upper variants
  eng::Sprite BgImageDefault;

  static void Describe(eng::TypeBuilder<CharacterRig>& t);

  // The layers of a multi-select accessory group (categories 9-13 and 15), one per catalogue item.
  std::vector<eng::Ref<eng::SpriteRenderer>>& AccLayers(int category);
  // Makes the accessory layers from the catalogue, once it has loaded (no-op afterwards).
  void BuildAccessoryLayers(const ClothesDB& db);
  bool accessoryLayersBuilt() const { return accBuilt_; }

  // --- drawing a look
  struct Drawing {
    bool background = true;              // false: the caller dresses its own setting
    bool backgroundFromColourList = false;  // the colour list's rule (see ApplyColorListBackground)
  };
  // The whole look: every part, each layer showing what the look holds or emptied.
  void Draw(const ClothesDB& db, const LookSource& look, const Drawing& how);
  void Draw(const ClothesDB& db, const LookSource& look) { Draw(db, look, Drawing{}); }
  // Only the parts named (what a change set), the rest of the picture as it is.
  void DrawParts(const ClothesDB& db, const LookSource& look, const std::vector<LookPart>& parts, const Drawing& how);

  // --- single layers
  // The entry's front image on the category's layer, and for hair and top its back image (emptied
  // when it has none). Categories 9-13 and 15 are switched, not drawn: see SetAccessory.
  void ShowEntry(const ClothesDB& db, int category, const ClothesDB::Color& entry);
  void ClearCategory(int category);
  void SetBodyTopType(int variant);
  void SetBodyUpperVisible(bool on);
  void SetAccessory(int category, int position, bool on);
  // A multi-select accessory layer's picture (an item's own image or one of its variants).
  void SetAccessoryImage(int category, int position, const eng::Sprite& sprite);
  void SetAccFOrder(int order);
  // The background rule by item position and colour position.
  void ApplyBackground(const ClothesDB& db, int itemPosition, int colorPosition);
  // A background variant worn from the colour list: position 0 tinted by the colour, the
  // large pictures that come in colours (19, 23, 39, 46) simple, everything else tiled, and
  // never the overlay.
  void ApplyColorListBackground(const ClothesDB& db, int itemPosition, int colorPosition);

  int baseOrder(const std::string& layer) const;

 protected:
  void Awake() override;

 private:
  eng::SpriteRenderer* makeLayer(eng::GameObject* parent, const std::string& name, int order);
  eng::Ref<eng::SpriteRenderer>* layerFor(int category, bool back);
  std::string objectName(const std::string& base) const;
  void drawPart(const ClothesDB& db, const LookSource& look, const LookPart& part, const Drawing& how);

  eng::Ref<eng::GameObject> figure_;
  std::array<std::vector<eng::Ref<eng::SpriteRenderer>>, 6> acc_;
  std::vector<std::pair<std::string, int>> orders_;
  int accFOverHairOrder_ = 5;
  struct ItemOrder {
    std::string layer;
    int item, order;
  };
  std::vector<ItemOrder> itemOrders_;  // accessories with an order of their own (wings behind, clips over the hair)
  bool accBuilt_ = false;
};

}  // namespace game
