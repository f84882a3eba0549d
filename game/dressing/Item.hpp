#pragma once
// A button of the dressing room's lists: an owned item in an item list, or one colour
// variant in a colour list (isColor). A tap wears it through the dressing room; a locked
// colour opens the colour-unlock popup instead. Children the lists use: "Image" (thumbnail),
// "ColorMark", "NewIcon", "Lock", and an optional "New" shown while New_<cat>-<num> is 0.
#include <string>

#include "engine/core/Reflect.hpp"

namespace game {

class Item : public eng::Behaviour {
 public:
  std::string index;  // item index on item buttons, variant index on colour buttons
  int Type = 0;
  int category = 0;
  int num = 0;  // catalogue position of the item, or of the variant in its item's list
  std::string name;
  bool isColor = false;
  int newItemState = 0;
  bool isLock = false;
  eng::Ref<eng::GameObject> Lock;

  static void Describe(eng::TypeBuilder<Item>& t);

  void SetItem();

 protected:
  void Start() override;
};

// A list button made from the template: "itemButton" + i under the grid, at the template's scale and a
// zero position, its child "Image" showing the thumbnail. Null (and an error line) when the template
// carries no Item.
Item* MakeListButton(eng::GameObject* templ, eng::GameObject* grid, int i, const std::string& thumbPath);

}  // namespace game
