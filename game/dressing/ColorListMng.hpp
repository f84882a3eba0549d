#pragma once
// The colour list of one category: every variant of the item whose colours the player
// opened (the dressing room's selectedColorArrayNum), locked ones with their lock, the worn
// one on the selected background. Rebuilt by the dressing room each time the list opens.
#include <string>
#include <vector>

#include "engine/core/Reflect.hpp"
#include "engine/render/Sprite.hpp"
#include "game/dressing/Item.hpp"

namespace game {

class ColorListMng : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> itemsGridObject;
  eng::Ref<eng::GameObject> itemObject;
  std::string categoryFolderName;
  std::string SlotNum;
  int totalItemCnt = 0;
  int itemIndex = 0;
  int itemCnt = 0;
  static constexpr int RowHeight = 163;
  int calculatedHeight = 0;
  std::string itemIdx;   // the worn variant
  eng::Sprite selectedImg;  // background of the worn variant's button

  static void Describe(eng::TypeBuilder<ColorListMng>& t);

  void CreateItemButtons();
  void CreateButtons(int i);
  void setCotentHeight(int height);
  // Removes every button (the dressing room does this before each rebuild).
  void Clear();
  // The buttons of a variant just unlocked lose their lock.
  void ShowUnlocked(const std::string& index);

  int categoryNumber() const;
  size_t buttonCount() const { return buttons_.size(); }
  Item* button(int position) const;
  // The catalogue position of the item whose variants the list shows.
  int itemPosition() const { return itemPosition_; }

 protected:
  void Start() override;

 private:
  std::vector<eng::Ref<Item>> buttons_;
  int itemPosition_ = 0;  // the catalogue item whose variants are shown
};

}  // namespace game
