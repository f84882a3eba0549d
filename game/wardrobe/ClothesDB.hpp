#pragma once
// The catalogue of everything the character can wear: sixteen lists of item records, each
// with its colour variants. A process-wide service: the records are read from the content
// files when it wakes, completed once (names and indices from the sprite names, the stored
// unlock and "new" state laid over the authored values) in the first frame after it
// starts, and are the live truth for the rest of the run.
//
// It also carries the catalogue screen (sixteen pages of every item with its tag, price,
// lock, new and colour marks and an owned/total counter) and the acquisition popups on the
// screen's second popup layer. The screen's objects come from the prefab "Catalogue"
// (content/prefabs/Catalogue.json) that the home scene includes: its CatalogueScreen hands
// them over when it wakes (see CatalogueLayout). The counts are made once, by the one-time
// load; a screen that arrives later gets its buttons built from the live records.
//
// Index: records; layout fields; screen state; lifecycle; the one-time load; the catalogue
// screen (lists, tabs, counter); acquisition (popups, ways, granting); unlocking; language;
// helpers.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Service.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "game/wardrobe/Categories.hpp"

namespace game {

// The objects of the catalogue screen and its popups, by the names the game uses. Arrays
// "by number" are indexed by the category number 1-16 (entry 0 unused); "0-based" by the
// number minus 1. Both ClothesDB and the prefab's CatalogueScreen carry them.
struct CatalogueLayout {
  // --- the screen
  std::vector<eng::Ref<eng::GameObject>> CategoryNewBtns;  // 0-based: a tab's "new" dot
  std::vector<eng::Ref<eng::GameObject>> TabOnButtons;     // by number: the selected tab's highlight
  eng::Ref<eng::GameObject> ScrollView;
  eng::Ref<eng::GameObject> ScrollContent;
  std::vector<eng::Ref<eng::GameObject>> TabList;  // by number: the category pages
  eng::Ref<eng::ui::Scrollbar> listScrollbar;
  eng::Ref<eng::ui::Text> txtTotalCnt;
  std::vector<eng::Ref<eng::GameObject>> itemsGridObject;  // 0-based: the grid of each page
  eng::Ref<eng::GameObject> itemObject;                    // the button template (carries Item2)
  std::vector<eng::Sprite> tagIcons;                       // acquisition ways 1-4

  // --- balances and popups
  eng::Ref<eng::ui::Text> jewelAmountLabel, coinAmountLabel, hintAmountLabel, colorPassAmountLabel, itemPassAmountLabel;
  eng::Ref<eng::GameObject> PopupAll;  // the catalogue popup itself (the home screen's popup)
  eng::Ref<eng::GameObject> PopupAD, PopupGame, PopupMoney, PopupGem, PopupAlert, PopupReward;
  eng::Ref<eng::ui::Image> imgGetByAD, imgGetByGame, imgGetByMoney, imgGetByGem;
  eng::Ref<eng::ui::Text> txtGetByADContent, txtGetByGameContent, txtGetByMoneyContent, txtGetByGemContent;
  eng::Ref<eng::ui::Text> txtGetByMoneyBtn1, txtGetByMoneyBtn2, txtGetByGemBtn;
  eng::Ref<eng::ui::Text> txtAlertContent, txtAlertOK;
  // Ribbon titles of the catalogue and of its popups (all, video, game, coins, jewels, alert, reward),
  // the game popup's button and the shop button.
  std::vector<eng::Ref<eng::ui::Text>> txtTitles;
  eng::Ref<eng::ui::Text> txtGetByGameBtn, txtShop;
  eng::Ref<eng::ui::Image> imgGetItem;

  template <class T>
  static void DescribeLayout(eng::TypeBuilder<T>& t);
};

class ClothesDB : public eng::Service<ClothesDB>, public CatalogueLayout {
 public:
  // A colour variant. Sprites are named by their sprite name; the category's folders say
  // where they live (see folders).
  struct Color {
    std::string index;
    std::string Image;
    std::string ImageBack;
    std::string Thumb;
    std::string Name;
    int Type = 0;
    std::string Grade;
    std::string Price;
    bool isLock = false;
    bool isNew = false;
    bool isDraw = false;
    float percent = 0;
  };
  struct Item : Color {
    bool isSet = false;
    std::string setInfo;
    std::vector<Color> color;  // never absent; may be empty
  };
  // Where a category's sprites live: "coordi_list/hair/front" and so on.
  struct Folders {
    std::string Image, ImageBack, Thumb;
  };

  // --- records
  std::string playLang;
  bool isLoaded = false;
  std::vector<Item> Hair, Eyebrow, Eye, Mouth, Top, Pants, Onepiece, Shoes, AccA, AccB, AccC, AccD, AccE, AccF, AccG, Bg;
  std::array<int, kCategoryCount> totalItemCnt{};
  std::array<Folders, kCategoryCount> folders;
  // Where the catalogue files are, below the content folder: <catalogueFolder>/<code>.json.
  std::string catalogueFolder = "catalogue";

  // --- the catalogue screen's state
  std::array<int, kCategoryCount + 1> itemListHeight{};  // by number
  std::array<int, kCategoryCount> categoryNewCnt{};      // items marked new, counted once per process
  std::string nowCategory;                               // the code of the list being built
  int categoryNum = 0;
  int itemIndex = 0;
  int itemCnt = 0;
  std::array<int, kCategoryCount> categoryItemCnt{};
  std::array<int, kCategoryCount> unlockCnt{};
  static constexpr int RowHeight2 = 181;
  int baseRowHeight = 12;  // setting
  int calculatedHeight = 0;

  // --- the acquisition state
  bool isOpenPopup2 = false;
  eng::Ref<eng::GameObject> CurrentPopup2;
  std::string strWantYouGetClothes;
  // The selection, copied from the tapped catalogue button.
  eng::Sprite itemImg;
  int category = 0;
  int num = 0;
  std::string index, Name;
  int Type = 0;
  std::string Grade, Price;
  bool isSet = false;
  std::string setInfo;
  // The pending request (also kept under unlockItemRequestInfo) and its two parts.
  std::string selectedItems, selectedCategory, selectedIndex;

  static constexpr const char* kRequestKey = "unlockItemRequestInfo";

  static void Describe(eng::TypeBuilder<ClothesDB>& t);

  // The list of category 1..16 (an empty list for any other number).
  std::vector<Item>& List(int category);
  const std::vector<Item>& List(int category) const;
  // "coordi_list/hair/front/Codi_Hair_Front_Image_101_1"; empty for an empty name.
  std::string ImagePath(int category, const std::string& spriteName) const;
  std::string BackImagePath(int category, const std::string& spriteName) const;
  std::string ThumbPath(int category, const std::string& spriteName) const;

  // --- the one-time load
  void LoadCodiImages();

  // --- the catalogue screen
  // The prefab's objects arrive (or leave) with the scene that hosts the screen.
  void AttachScreen(const CatalogueLayout& layout);
  void DetachScreen();
  // Buttons for a screen that arrived after the one-time load (which builds them otherwise).
  void BuildScreen();
  bool hasScreen() const { return static_cast<bool>(PopupAll); }
  // Builds page i (0-15) from the records; counts only during the one-time load.
  void CreateItemButtons(int i);
  void CreateButtons(int i);
  void setCotentHeight(int height);
  void SelectCategory(int num);
  // The home screen's catalogue button: the popup as the host screen's popup, on page `num`.
  void OpenCatalogue(int num);
  // 7 -> "07", 12 -> "12".
  static std::string DoubleDigit(int digit);

  // --- acquisition
  void SetItemPppup(int type);
  void GetItemByAD();
  void GetItemByGame();
  void GetItemByCoin();
  void GetItemByCoin2();
  void GetItemByJewel();
  void GetItems();
  // Marks every item of the category with that index owned, in memory and on the catalogue
  // screen; the caller writes unlockedItemInfo_ itself.
  // A colour variant bought in the dressing room: stored as unlocked, unlocked in the records.
  void UnlockColour(int category, const std::string& index);
  // An entry the player has worn is new no more, in the records and in the store; false when
  // it was not new.
  bool MarkSeen(int category, Color& entry);
  void UnlockItem(int category, const std::string& index);

  // --- popups: the first layer is the host screen's single popup, the second our own
  void OpenPopup(eng::GameObject* popup);
  void ClosePopup();
  void OpenPopup2(eng::GameObject* popup);
  void ClosePopup2();
  void PlayClick();
  void goShop();
  void RefreshBalances();

  void setLanguage();

  // Whoever shows catalogue data elsewhere hears about unlocks here.
  std::function<void(int category, int position)> onItemUnlocked;
  // Counts every rebuild of the pages and every unlock, so views of them know when to follow.
  uint64_t pagesVersion() const { return pagesVersion_; }
  // The wallet changed from the catalogue (a purchase); the host screen refreshes its labels.
  std::function<void()> onBalancesChanged;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void readCatalogue();
  bool readCategory(const CategoryInfo& info);
  void applyTexts();
  void showCounter(int num);
  bool payWith(bool jewels, const std::string& priceText);
  eng::GameObject* catalogueButton(int category, int position) const;

  // The hair thumbnails open both the catalogue and the dressing room (their first page and
  // tab): held for the whole run, their atlas stays decoded between screens (about 12 MB of
  // texture against some 70 ms of decoding on every entry).
  eng::Sprite residentThumbs_;
  eng::Ref<eng::GameObject> firstLayer_;  // the first layer while no screen hosts it
  bool counting_ = false;   // the one-time load counts owned and new items
  int shownCategory_ = 0;   // the page on show, for the counter after a late load
  uint64_t pagesVersion_ = 0;
};

// ---------------------------------------------------------------- layout registration

template <class T>
void CatalogueLayout::DescribeLayout(eng::TypeBuilder<T>& t) {
  using L = CatalogueLayout;
  t.template baseField<L>("CategoryNewBtns", &L::CategoryNewBtns);
  t.template baseField<L>("TabOnButtons", &L::TabOnButtons);
  t.template baseField<L>("ScrollView", &L::ScrollView);
  t.template baseField<L>("ScrollContent", &L::ScrollContent);
  t.template baseField<L>("TabList", &L::TabList);
  t.template baseField<L>("listScrollbar", &L::listScrollbar);
  t.template baseField<L>("txtTotalCnt", &L::txtTotalCnt);
  t.template baseField<L>("itemsGridObject", &L::itemsGridObject);
  t.template baseField<L>("itemObject", &L::itemObject);
  t.template baseField<L>("tagIcons", &L::tagIcons);
  t.template baseField<L>("jewelAmountLabel", &L::jewelAmountLabel);
  t.template baseField<L>("coinAmountLabel", &L::coinAmountLabel);
  t.template baseField<L>("hintAmountLabel", &L::hintAmountLabel);
  t.template baseField<L>("colorPassAmountLabel", &L::colorPassAmountLabel);
  t.template baseField<L>("itemPassAmountLabel", &L::itemPassAmountLabel);
  t.template baseField<L>("PopupAll", &L::PopupAll);
  t.template baseField<L>("PopupAD", &L::PopupAD);
  t.template baseField<L>("PopupGame", &L::PopupGame);
  t.template baseField<L>("PopupMoney", &L::PopupMoney);
  t.template baseField<L>("PopupGem", &L::PopupGem);
  t.template baseField<L>("PopupAlert", &L::PopupAlert);
  t.template baseField<L>("PopupReward", &L::PopupReward);
  t.template baseField<L>("imgGetByAD", &L::imgGetByAD);
  t.template baseField<L>("imgGetByGame", &L::imgGetByGame);
  t.template baseField<L>("imgGetByMoney", &L::imgGetByMoney);
  t.template baseField<L>("imgGetByGem", &L::imgGetByGem);
  t.template baseField<L>("txtGetByADContent", &L::txtGetByADContent);
  t.template baseField<L>("txtGetByGameContent", &L::txtGetByGameContent);
  t.template baseField<L>("txtGetByMoneyContent", &L::txtGetByMoneyContent);
  t.template baseField<L>("txtGetByGemContent", &L::txtGetByGemContent);
  t.template baseField<L>("txtGetByMoneyBtn1", &L::txtGetByMoneyBtn1);
  t.template baseField<L>("txtGetByMoneyBtn2", &L::txtGetByMoneyBtn2);
  t.template baseField<L>("txtGetByGemBtn", &L::txtGetByGemBtn);
  t.template baseField<L>("txtAlertContent", &L::txtAlertContent);
  t.template baseField<L>("txtAlertOK", &L::txtAlertOK);
  t.template baseField<L>("txtTitles", &L::txtTitles);
  t.template baseField<L>("txtGetByGameBtn", &L::txtGetByGameBtn);
  t.template baseField<L>("txtShop", &L::txtShop);
  t.template baseField<L>("imgGetItem", &L::imgGetItem);
}

}  // namespace game
