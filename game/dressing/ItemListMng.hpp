#pragma once
// One category page of the dressing room: a button for every item the player owns, from
// the last catalogue position down to the first (so the category default is the last
// button), one to a row. Built once the page has started and the catalogue is complete;
// then it reports its content height and its readiness to the dressing room.
#include <string>
#include <vector>

#include "engine/core/Reflect.hpp"
#include "game/dressing/Item.hpp"

namespace game {

class ItemListMng : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> itemsGridObject;  // the grid the buttons go into
  eng::Ref<eng::GameObject> itemObject;       // the button template (carries Item)
  std::string categoryFolderName;             // the category code of this page
  int totalItemCnt = 0;
  int itemIndex = 0;
  int itemCnt = 0;
  static constexpr int RowHeight = 163;
  int calculatedHeight = 0;

  static void Describe(eng::TypeBuilder<ItemListMng>& t);

  void CreateItemButtons();
  void CreateButtons(int i);
  void setCotentHeight(int height);

  // The category number of categoryFolderName (0 when it names none).
  int categoryNumber() const;
  bool built() const { return built_; }
  // The buttons top to bottom; null past the end.
  size_t buttonCount() const { return buttons_.size(); }
  Item* button(int position) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<eng::Ref<Item>> buttons_;
  bool built_ = false;
};

// On a wide screen a list's grid fits two or more columns: the scroll content then needs only
// as many rows as the columns leave, not one row a button.
void FitListRows(eng::GameObject* content, int rowHeight);

}  // namespace game
