#pragma once
// A button of the catalogue screen: one catalogue item with its acquisition tag and price,
// its lock, "new" and colour marks. A tap on a locked item offers it (ClothesDB.SetItemPppup);
// an owned item does nothing. The builder reaches the marks as the children "Lock", "NewIcon"
// and "ColorMark" and the thumbnail as "Image".
#include <functional>
#include <string>

#include "engine/core/Reflect.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class Item2 : public eng::Behaviour {
 public:
  int category = 0;  // category number
  int num = 0;       // position in the category list
  std::string index;
  std::string Name;
  int Type = 0;  // acquisition way
  eng::Ref<eng::GameObject> Tag;
  eng::Ref<eng::ui::Image> TagIcon;
  eng::Ref<eng::ui::Text> itemValue;
  std::string Grade;
  std::string Price;
  bool isLock = false;
  eng::Ref<eng::GameObject> Lock;
  bool isNew = false;
  eng::Ref<eng::GameObject> newIcon;
  bool isDraw = false;
  std::string percent;
  bool isSet = false;
  std::string setInfo;
  int newItemState = 0;

  static void Describe(eng::TypeBuilder<Item2>& t);

  void ClickItem();
  // Wears the item where a screen wears items (the dressing room says how, see SetWearHandler),
  // with the select sound.
  void SetItem();
  // The screen that wears a tapped item: the catalogue's buttons know no screen of their own.
  using WearHandler = std::function<void(int category, const std::string& index, int num)>;
  static void SetWearHandler(WearHandler handler);

 protected:
  void Start() override;
};

}  // namespace game
