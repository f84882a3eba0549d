/*
 * Loads sixteen lists of wearable items from JSON, lays the player's stored unlock and "new" state
 * over them, and drives the catalogue screen and the ways of acquiring an item. Awake reads the
 * files, Start settles the language, and the first LateUpdate completes the records, counts them
 * and builds the buttons, so counts and indices are not ready before then. A screen may attach
 * before or after that load: the records stay here, while the layout references come and go. To
 * acquire an item, SetItemPppup stores a request in Prefs, one of the GetItemBy... methods pays or
 * starts a video, and GetItems reads the request back and grants it through UnlockItem.
 */
#include "game/wardrobe/ClothesDB.hpp"

#include "engine/content/SceneFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Graphics.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/foundation/Screen.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/foundation/Util.hpp"
#include "game/services/AdManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/wardrobe/Item2.hpp"

namespace game {

void ClothesDB::Describe(eng::TypeBuilder<ClothesDB>& t) {
  t.field("catalogueFolder", &ClothesDB::catalogueFolder).field("baseRowHeight", &ClothesDB::baseRowHeight);
  // DescribeLayout is a template on the shared base, so another type that carries CatalogueLayout
  // can register the same fields under the same names.
  DescribeLayout(t);
  t.op("SelectCategory", &ClothesDB::SelectCategory);
  t.op("OpenCatalogue", &ClothesDB::OpenCatalogue);
  t.op("SetItemPppup", &ClothesDB::SetItemPppup);
  t.op("GetItemByAD", &ClothesDB::GetItemByAD);
  t.op("GetItemByGame", &ClothesDB::GetItemByGame);
  t.op("GetItemByCoin", &ClothesDB::GetItemByCoin);
  t.op("GetItemByCoin2", &ClothesDB::GetItemByCoin2);
  t.op("GetItemByJewel", &ClothesDB::GetItemByJewel);
  t.op("GetItems", &ClothesDB::GetItems);
  t.op("OpenPopup", &ClothesDB::OpenPopup);
  t.op("ClosePopup", &ClothesDB::ClosePopup);
  t.op("OpenPopup2", &ClothesDB::OpenPopup2);
  t.op("ClosePopup2", &ClothesDB::ClosePopup2);
  t.op("PlayClick", &ClothesDB::PlayClick);
  t.op("goShop", &ClothesDB::goShop);
}

// ---------------------------------------------------------------- records

std::vector<ClothesDB::Item>& ClothesDB::List(int category) {
  // The fallback for an unknown number is one shared static list. It is emptied on each such call,
  // so anything a caller put into it does not show up for the next one.
  static std::vector<Item> none;
  switch (category) {
    case 1: return Hair;
    case 2: return Eyebrow;
    case 3: return Eye;
    case 4: return Mouth;
    case 5: return Top;
    case 6: return Pants;
    case 7: return Onepiece;
    case 8: return Shoes;
    case 9: return AccA;
    case 10: return AccB;
    case 11: return AccC;
    case 12: return AccD;
    case 13: return AccE;
    case 14: return AccF;
    case 15: return AccG;
    case 16: return Bg;
    default: none.clear(); return none;
  }
}

const std::vector<ClothesDB::Item>& ClothesDB::List(int category) const {
  // Forwards to the non-const overload to keep a single switch; the result is const again for the
  // caller.
  return const_cast<ClothesDB*>(this)->List(category);
}

namespace {
// An empty name gives an empty path instead of a bare folder, so an absent picture stays
// recognisable as absent. An empty folder gives the name without a leading slash.
std::string joinPath(const std::string& folder, const std::string& name) {
  if (name.empty()) return {};
  return folder.empty() ? name : folder + "/" + name;
}
}  // namespace

// The Category check guards the array access: folders is 0-based, so category 0 would otherwise
// index entry -1. The two path methods below rely on the same check.
std::string ClothesDB::ImagePath(int category, const std::string& name) const {
  return Category(category) ? joinPath(folders[category - 1].Image, name) : std::string();
}
std::string ClothesDB::BackImagePath(int category, const std::string& name) const {
  return Category(category) ? joinPath(folders[category - 1].ImageBack, name) : std::string();
}
std::string ClothesDB::ThumbPath(int category, const std::string& name) const {
  return Category(category) ? joinPath(folders[category - 1].Thumb, name) : std::string();
}

// ---------------------------------------------------------------- lifecycle

void ClothesDB::Awake() { readCatalogue(); }

void ClothesDB::Start() {
  // A stored language wins over the device's; the device is asked only when nothing is stored.
  playLang = eng::Prefs::GetString("Language", "");
  if (playLang.empty()) playLang = DeviceLanguageCode(DeviceMapping::KoreanEnglish);
  setLanguage();
  // A video watched for a catalogue item completes the last offer, whichever screen is open.
  AdManager::RegisterRewardHandler(RewardType::ITEM, this, [this] { GetItems(); });
}

// The one-time load runs after the regular steps of the first frame, never again.
void ClothesDB::LateUpdate() {
  // The steps below depend on their order. LoadCodiImages settles isLock and isNew, which the
  // counts read; totalItemCnt must be filled before CreateItemButtons, whose loop it bounds; and
  // counting_ is on for this one pass, so a later rebuild does not count the same items again.
  if (isLoaded) return;
  LoadCodiImages();
  isLoaded = true;
  for (int n = 1; n <= kCategoryCount; ++n) totalItemCnt[n - 1] = static_cast<int>(List(n).size());
  if (!Hair.empty()) residentThumbs_ = eng::Resources::LoadSprite(ThumbPath(1, Hair[0].Thumb));
  counting_ = true;
  for (int i = 0; i < kCategoryCount; ++i) CreateItemButtons(i);
  counting_ = false;
  // A tab chosen before the load had no counts to show, so its counter is written now.
  if (shownCategory_ > 0) showCounter(shownCategory_);
}

void ClothesDB::OnDestroy() { DetachScreen(); }

// ---------------------------------------------------------------- the one-time load

void ClothesDB::LoadCodiImages() {
  for (const CategoryInfo& info : kCategories) {
    const std::string cat = std::to_string(info.number);
    const bool bg = info.number == kBackgroundCategory;
    const size_t prefix = static_cast<size_t>(info.prefixLength);
    // The index is what follows the category's fixed prefix. With a prefix length of 22,
    // "Codi_Hair_Front_Image_101_1" gives "101_1". The size check matters because substr throws
    // when it starts past the end; a name that is too short gets an empty index.
    auto cutIndex = [&](const std::string& name) { return name.size() > prefix ? name.substr(prefix) : std::string(); };
    for (Item& item : List(info.number)) {
      // Background items keep the Name and index read from their file. In the other categories
      // both are derived from the sprite name, and this has to happen before the Prefs keys below
      // are built from the index.
      if (!bg) {
        item.Name = item.Image;
        item.index = cutIndex(item.Name);
      }
      // The default of 1 means "nothing stored", which leaves the authored flag as it is. A stored
      // 0 clears it. The store can therefore open an item but not lock one that was authored open.
      if (item.isLock && eng::Prefs::GetInt("unlockedItemInfo_" + cat + "-" + item.index, 1) == 0) item.isLock = false;
      if (item.isNew && eng::Prefs::GetInt("newItemInfo_" + cat + "-" + item.index, 1) == 0) item.isNew = false;
      for (Color& c : item.color) {
        c.Name = bg ? c.Thumb : c.Image;
        c.index = cutIndex(c.Name);
        // A variant stays locked only while its key holds exactly 1.
        if (c.isLock) c.isLock = eng::Prefs::GetInt("unlockedItemColorInfo_" + cat + "-" + c.index, 1) == 1;
      }
    }
  }
}

// ---------------------------------------------------------------- the catalogue screen

void ClothesDB::AttachScreen(const CatalogueLayout& layout) {
  // Copies just the CatalogueLayout part of this object, so records, counts and the current
  // selection survive a change of screen.
  static_cast<CatalogueLayout&>(*this) = layout;
  // The second-layer popup belonged to the previous screen's objects, so its state must not carry
  // over to the new one.
  isOpenPopup2 = false;
  CurrentPopup2 = nullptr;
  // The catalogue outlives its screens: each screen that hosts it starts in the stored language.
  const std::string stored = eng::Prefs::GetString("Language", "");
  if (!stored.empty() && CanonicalLanguage(stored) != playLang) {
    playLang = stored;
    ApplyLanguage(playLang);
  }
  applyTexts();
}

// Assigning a default layout empties every screen reference at once. hasScreen then turns false,
// and the null checks in the other methods skip the work on the screen.
void ClothesDB::DetachScreen() { static_cast<CatalogueLayout&>(*this) = CatalogueLayout{}; }

// Buttons for a screen that arrived after the one-time load (the counts were made then).
void ClothesDB::BuildScreen() {
  if (!isLoaded) return;  // the one-time load builds it
  // counting_ is off here, so the buttons are made from the live records while the owned and new
  // counts keep their values.
  for (int i = 0; i < kCategoryCount; ++i) CreateItemButtons(i);
  RefreshBalances();
}

// Builds the page with the 0-based number i. It leaves categoryNum, nowCategory, itemIndex and
// itemCnt in members, where CreateButtons and setCotentHeight pick them up, so those two depend on
// being called from here with these values set.
void ClothesDB::CreateItemButtons(int i) {
  if (i < 0 || i >= kCategoryCount) return;  // no such container
  ++pagesVersion_;
  categoryNum = i;
  itemCnt = 0;
  nowCategory = std::string(kCategories[static_cast<size_t>(i)].code);
  if (i < static_cast<int>(itemsGridObject.size()))
    if (eng::GameObject* grid = itemsGridObject[static_cast<size_t>(i)].get())
      for (size_t c = 0; c < grid->childCount(); ++c) eng::Destroy(grid->child(c));  // a rebuild starts afresh
  // itemIndex and itemCnt advance together, so the number in a button's name equals the item's
  // position in its list. catalogueButton relies on that match.
  for (itemIndex = 0; itemIndex < totalItemCnt[static_cast<size_t>(i)]; ++itemIndex, ++itemCnt) CreateButtons(itemIndex);
  categoryItemCnt[static_cast<size_t>(i)] = itemCnt;
  // The dot follows the count from the one-time load, so a rebuilt screen shows the same dots as
  // the first one.
  if (i < static_cast<int>(CategoryNewBtns.size()) && CategoryNewBtns[static_cast<size_t>(i)])
    CategoryNewBtns[static_cast<size_t>(i)]->SetActive(categoryNewCnt[static_cast<size_t>(i)] > 0);
  // Five buttons to a row, and a page never shorter than one row.
  int rows = itemCnt <= 5 ? 1 : (itemCnt + 4) / 5;
  // With the default base height of 12, twelve items need (12 + 4) / 5 = 3 rows and give 12 + 3 *
  // 181 = 555. An empty page still gets one row, 193.
  calculatedHeight = baseRowHeight + rows * RowHeight2;
  setCotentHeight(calculatedHeight);
}

void ClothesDB::CreateButtons(int i) {
  const CategoryInfo* info = CategoryByCode(nowCategory);
  if (!info) return;
  const int n = info->number;
  const auto& list = List(n);
  if (i < 0 || i >= static_cast<int>(list.size())) return;
  const Item& item = list[static_cast<size_t>(i)];
  // Counting comes before the check for a screen, so the totals are right even when the load runs
  // in a scene without the catalogue.
  if (counting_) {
    if (item.isNew) ++categoryNewCnt[static_cast<size_t>(n - 1)];
    if (!item.isLock) ++unlockCnt[static_cast<size_t>(n - 1)];
  }
  // categoryNum is 0-based like itemsGridObject, whereas n is the category number that starts at
  // 1.
  eng::GameObject* grid =
      categoryNum < static_cast<int>(itemsGridObject.size()) ? itemsGridObject[static_cast<size_t>(categoryNum)].get() : nullptr;
  if (!grid || !itemObject) return;  // no screen: the counts are all there is to do

  eng::GameObject* go = world().Instantiate(itemObject.get(), grid);
  // UnlockItem later finds the button by this name through catalogueButton, so the two formats
  // must stay the same.
  go->name = "itemButton" + std::to_string(itemCnt);
  go->transform.localScale = itemObject->transform.localScale;
  go->transform.localPosition = {};
  go->SetActive(true);
  auto* b = go->GetComponent<Item2>();
  if (!b) {
    eng::log::error("catalogue", "the button template has no Item2");
    return;
  }
  if (auto* thumb = go->FindChild("Image"))
    if (auto* img = thumb->GetComponent<eng::ui::Image>()) img->sprite = eng::Resources::LoadSprite(ThumbPath(n, item.Thumb));
  b->index = item.index;
  b->category = n;
  b->Type = item.Type;
  // Types 1 to 4 carry a tag, and tagIcons is 0-based, hence Type - 1. Types 2 to 4 also show a
  // price text: type 1 has an icon alone, and type 0 has no tag at all.
  const bool tagged = item.Type >= 1 && item.Type <= 4;
  if (b->Tag) b->Tag->SetActive(tagged);
  if (tagged && b->TagIcon && item.Type - 1 < static_cast<int>(tagIcons.size()))
    b->TagIcon->sprite = tagIcons[static_cast<size_t>(item.Type - 1)];
  b->Price = item.Price;
  if (b->itemValue) {
    const bool priced = item.Type >= 2 && item.Type <= 4;
    b->itemValue->text = priced ? PriceShown(item.Price) : std::string();
    b->itemValue->gameObject()->SetActive(priced);
    // A video tag has no price beside its icon: the icon takes the middle of the tag.
    if (!priced && b->TagIcon) b->TagIcon->gameObject()->rect.anchoredPosition.x = 0;
  }
  // The button carries its own copy of the lock state. UnlockItem therefore has to update the
  // record, this copy and the "Lock" child together.
  b->isLock = item.isLock;
  if (auto* lock = go->FindChild("Lock")) lock->SetActive(item.isLock);
  b->isNew = item.isNew;
  if (auto* mark = go->FindChild("NewIcon")) mark->SetActive(item.isNew);
  if (auto* mark = go->FindChild("ColorMark")) mark->SetActive(!item.color.empty());
  b->isSet = item.isSet;
  if (item.isSet) b->setInfo = item.setInfo;
  if (auto* mark = go->FindChild("SetMark")) mark->SetActive(item.isSet);
  b->num = itemIndex;
}

void ClothesDB::setCotentHeight(int height) {
  // itemListHeight is indexed by category number, with entry 0 unused, unlike the 0-based arrays
  // that CreateItemButtons fills.
  if (const CategoryInfo* info = CategoryByCode(nowCategory)) itemListHeight[static_cast<size_t>(info->number)] = height;
}

// Shows owned over total, for example "03/12". The owned part grows in UnlockItem; the total is
// set when the page is built.
void ClothesDB::showCounter(int num) {
  if (!txtTotalCnt || num < 1 || num > kCategoryCount) return;
  txtTotalCnt->text = DoubleDigit(unlockCnt[static_cast<size_t>(num - 1)]) + "/" +
                      DoubleDigit(categoryItemCnt[static_cast<size_t>(num - 1)]);
}

// An unknown number is refused before anything changes, so the page on show stays as it was.
void ClothesDB::SelectCategory(int num) {
  if (num < 1 || num > kCategoryCount) {
    eng::log::error("catalogue", "SelectCategory: no category ", num);
    return;
  }
  // Remembered even without a counter label or finished counts, because LateUpdate uses it to fill
  // in the counter after the load.
  shownCategory_ = num;
  // Everything is switched off first and one page is switched on afterwards, so two pages cannot
  // be visible together whichever was open before. The size checks allow a layout with fewer
  // entries than categories.
  for (size_t k = 0; k < TabList.size(); ++k) {
    if (k < TabOnButtons.size() && TabOnButtons[k]) TabOnButtons[k]->SetActive(false);
    if (TabList[k]) TabList[k]->SetActive(false);
  }
  if (static_cast<size_t>(num) < TabOnButtons.size() && TabOnButtons[static_cast<size_t>(num)])
    TabOnButtons[static_cast<size_t>(num)]->SetActive(true);
  if (static_cast<size_t>(num) < TabList.size() && TabList[static_cast<size_t>(num)]) TabList[static_cast<size_t>(num)]->SetActive(true);
  showCounter(num);
  // Opening a tab marks its category as looked at in the store.
  eng::Prefs::SetInt("isNewCategoryItem" + std::to_string(num), 0);
  eng::Prefs::Save();
  // The pages share one scroll area, so its height has to follow the page on show. The value was
  // worked out by CreateItemButtons.
  if (ScrollContent) ScrollContent->rect.sizeDelta.y = static_cast<float>(itemListHeight[static_cast<size_t>(num)]);
  if (listScrollbar) listScrollbar->value = 1;
  if (ScrollView)
    if (auto* scroll = ScrollView->GetComponent<eng::ui::ScrollRect>()) {
      // Motion left over from the previous page is stopped first, so that it cannot shift the
      // position set next.
      scroll->StopMovement();
      scroll->setVerticalNormalizedPosition(1);
    }
}

void ClothesDB::OpenCatalogue(int num) {
  if (!PopupAll) {
    eng::log::error("catalogue", "OpenCatalogue: this scene has no catalogue screen");
    return;
  }
  // Balances are refreshed before the popup is shown, since the wallet may have changed while the
  // catalogue was closed.
  RefreshBalances();
  OpenPopup(PopupAll.get());
  SelectCategory(num);
}

std::string ClothesDB::DoubleDigit(int digit) {
  std::string s = std::to_string(digit);
  return digit <= 9 ? "0" + s : s;
}

void ClothesDB::RefreshBalances() {
  Util* wallet = Util::instance();
  // Without a wallet the labels keep their present text instead of showing zeros.
  if (!wallet) return;
  if (jewelAmountLabel) jewelAmountLabel->text = Util::convertNumber(wallet->GetJewelInfo());
  if (coinAmountLabel) coinAmountLabel->text = Util::convertNumber(wallet->GetCoinInfo());
  if (hintAmountLabel) hintAmountLabel->text = Util::convertNumberShort(wallet->GetHintInfo());
  if (colorPassAmountLabel) colorPassAmountLabel->text = Util::convertNumberShort(wallet->GetColorPassInfo());
  if (itemPassAmountLabel) itemPassAmountLabel->text = Util::convertNumberShort(wallet->GetItemPassInfo());
}

// ---------------------------------------------------------------- acquisition

void ClothesDB::SetItemPppup(int type) {
  // Leaving here also keeps the stored request unchanged, so tapping a set item does not replace
  // an earlier request.
  if (isSet) return;  // set items come from the mini-games only
  auto picture = [this](eng::Ref<eng::ui::Image>& img) {
    if (img) img->sprite = itemImg;
  };
  switch (type) {
    case 1:
      picture(imgGetByAD);
      OpenPopup2(PopupAD.get());
      break;
    case 2:
      picture(imgGetByGame);
      OpenPopup2(PopupGame.get());
      break;
    case 3: {
      picture(imgGetByMoney);
      // A price may hold two amounts, coins before the slash and jewels after it. "300/20" puts
      // "300" on the first button and "20" on the second; "300" alone fills the first and hides
      // the second.
      auto slash = Price.find('/');
      const bool two = slash != std::string::npos;
      if (txtGetByMoneyBtn1) txtGetByMoneyBtn1->text = two ? Price.substr(0, slash) : Price;
      if (txtGetByMoneyBtn2) {
        if (two) txtGetByMoneyBtn2->text = Price.substr(slash + 1);
        // A single price is paid in coins only: the jewel button stays away.
        if (eng::GameObject* button = txtGetByMoneyBtn2->gameObject()->parent()) button->SetActive(two);
      }
      OpenPopup2(PopupMoney.get());
      break;
    }
    case 4:
      picture(imgGetByGem);
      if (txtGetByGemBtn) txtGetByGemBtn->text = Price;
      OpenPopup2(PopupGem.get());
      break;
    default:
      break;
  }
  // The request is "<category>_<index>", for example "5_101_1". It goes into Prefs because the
  // grant may come much later, after a video or in another scene, and GetItems reads it from
  // there.
  selectedItems = std::to_string(category) + "_" + index;
  eng::Prefs::SetString(kRequestKey, selectedItems);
  eng::Prefs::Save();
}

// No item is passed along: the reward handler registered in Start calls GetItems, which finds the
// item in the stored request.
void ClothesDB::GetItemByAD() {
  ClosePopup2();
  // The item is granted when the video has paid (GetItems, by request code 1).
  if (AdManager* ads = AdManager::instance()) ads->LoadRewardedAd(static_cast<int>(RewardType::ITEM));
}

void ClothesDB::GetItemByGame() {
  // Both layers are closed before the scene changes, the upper one first. Nothing is granted here;
  // the request stays in Prefs.
  ClosePopup2();
  ClosePopup();
  eng::World::current().scenes().LoadScene(kSceneStory);
}

// Takes the price from the wallet and returns true only after it has been deducted. With no
// wallet, an unreadable price or too small a balance, it opens the alert popup, returns false and
// leaves the balance alone. Callers must grant the item only on true.
bool ClothesDB::payWith(bool jewels, const std::string& priceText) {
  Util* wallet = Util::instance();
  int price = 0;
  if (!wallet || !ParsePrice(priceText, price)) {
    eng::log::error("catalogue", "the price '", priceText, "' of ", selectedItems.empty() ? index : selectedItems, " cannot be paid");
    OpenPopup2(PopupAlert.get());
    return false;
  }
  int balance = jewels ? wallet->GetJewelInfo() : wallet->GetCoinInfo();
  // A balance equal to the price is enough and leaves zero.
  if (balance < price) {
    OpenPopup2(PopupAlert.get());
    return false;
  }
  // The subtraction returns the new balance, which goes straight to the label of the currency
  // used.
  int now = jewels ? wallet->SubJewel(price) : wallet->SubCoin(price);
  auto& label = jewels ? jewelAmountLabel : coinAmountLabel;
  if (label) label->text = Util::convertNumber(now);
  if (onBalancesChanged) onBalancesChanged();
  return true;
}

void ClothesDB::GetItemByCoin() {
  // Declared first so that its scope covers both the payment and the grant that follows in
  // GetItems.
  eng::Prefs::Action action("an item bought with coins");  // all of it in one commit
  // The offer must close before payWith runs, because the alert or reward popup takes over
  // CurrentPopup2 and the offer could then no longer be closed through it.
  ClosePopup2();
  if (payWith(false, PriceShown(Price))) GetItems();
}

// Pays the jewel half of a two-part price, despite its name: for "300/20" the text passed on is
// "20".
void ClothesDB::GetItemByCoin2() {
  eng::Prefs::Action action("an item bought with jewels");  // all of it in one commit
  ClosePopup2();
  auto slash = Price.find('/');
  if (payWith(true, slash == std::string::npos ? std::string() : Price.substr(slash + 1))) GetItems();
}

void ClothesDB::GetItemByJewel() {
  eng::Prefs::Action action("an item bought with jewels");  // all of it in one commit
  ClosePopup2();
  if (payWith(true, PriceShown(Price))) GetItems();
}

// Grants the item named by the stored request, not the one currently selected in memory. The split
// is at the first underscore, because an index may contain more of them: "5_101_1" becomes
// category "5" and index "101_1". With no request stored, nothing happens.
void ClothesDB::GetItems() {
  selectedItems = eng::Prefs::GetString(kRequestKey, "");
  if (selectedItems.empty()) return;
  auto cut = selectedItems.find('_');
  selectedCategory = cut == std::string::npos ? selectedItems : selectedItems.substr(0, cut);
  selectedIndex = cut == std::string::npos ? std::string() : selectedItems.substr(cut + 1);
  int cat = 0;
  // ParsePrice serves here as a plain number parser for the category part. All three checks must
  // pass before anything is written to the store.
  if (!ParsePrice(selectedCategory, cat) || !Category(cat) || selectedIndex.empty()) {
    eng::log::error("catalogue", "the request '", selectedItems, "' names no item; nothing is granted");
    return;
  }
  // For "5_101_1" the key is "unlockedItemInfo_5-101_1", the form LoadCodiImages reads at the next
  // start. UnlockItem does not store anything itself, so this write is what makes the unlock last.
  eng::Prefs::SetInt("unlockedItemInfo_" + selectedCategory + "-" + selectedIndex, 0);
  eng::Prefs::Save();
  UnlockItem(cat, selectedIndex);
  if (imgGetItem) imgGetItem->sprite = itemImg;
  OpenPopup2(PopupReward.get());
}

// ---------------------------------------------------------------- unlocking

eng::GameObject* ClothesDB::catalogueButton(int category, int position) const {
  // The category starts at 1 and the position at 0. The result is null when no screen is attached,
  // and callers must allow for that.
  if (category < 1 || category > static_cast<int>(itemsGridObject.size())) return nullptr;
  eng::GameObject* grid = itemsGridObject[static_cast<size_t>(category - 1)].get();
  return grid ? grid->FindChild("itemButton" + std::to_string(position)) : nullptr;
}

// Opens each variant with this index in the whole category, whichever item it hangs under. The
// owned counter is left alone, since it counts items and not variants.
void ClothesDB::UnlockColour(int category, const std::string& index) {
  eng::Prefs::SetInt("unlockedItemColorInfo_" + std::to_string(category) + "-" + index, 0);
  eng::Prefs::Save();
  for (auto& item : List(category))
    for (auto& v : item.color)
      if (v.index == index) v.isLock = false;
}

// Accepts an Item as well as a variant, because Item derives from Color. The store is written only
// when the flag really changes, so repeated calls cost no save.
bool ClothesDB::MarkSeen(int category, Color& entry) {
  if (!entry.isNew) return false;
  entry.isNew = false;
  eng::Prefs::SetInt("newItemInfo_" + std::to_string(category) + "-" + entry.index, 0);
  eng::Prefs::Save();
  return true;
}

void ClothesDB::UnlockItem(int category, const std::string& index) {
  // Raised before the search, so views that compare pagesVersion refresh even if the index matches
  // nothing.
  ++pagesVersion_;
  auto& list = List(category);
  bool gained = false;
  for (size_t p = 0; p < list.size(); ++p) {
    // The search goes on after a match, so several records sharing an index are all opened, and
    // onItemUnlocked is called once for each.
    if (list[p].index != index) continue;
    // Must be read before the next line clears the flag; otherwise the owned count would not grow.
    gained = gained || list[p].isLock;
    list[p].isLock = false;
    if (eng::GameObject* button = catalogueButton(category, static_cast<int>(p))) {
      if (auto* lock = button->FindChild("Lock")) lock->SetActive(false);
      if (auto* b = button->GetComponent<Item2>()) b->isLock = false;
    }
    if (onItemUnlocked) onItemUnlocked(category, static_cast<int>(p));
  }
  // An unknown category has an empty list, so the loop did nothing; this return keeps the count
  // below from being indexed out of range.
  if (!Category(category)) return;
  // Only an item that was still locked adds to the owned count (a reward may repeat).
  if (gained) ++unlockCnt[static_cast<size_t>(category - 1)];
  showCounter(category);
}

// ---------------------------------------------------------------- popups

namespace {
// The first popup layer belongs to the screen that hosts the catalogue (the home screen):
// its single popup slot. Without such a screen the catalogue keeps that layer itself.
Screen* hostScreen(eng::World& w) { return w.FindObjectOfType<Screen>(); }

// The result says whether a host screen took the call. On false, OpenPopup and ClosePopup handle
// the layer themselves.
bool hostOpenPopup(eng::World& w, eng::GameObject* popup) {
  Screen* host = hostScreen(w);
  if (host) host->OpenPopup(popup);
  return host != nullptr;
}

bool hostClosePopup(eng::World& w) {
  Screen* host = hostScreen(w);
  if (host) host->ClosePopup();
  return host != nullptr;
}
}  // namespace

// The host is looked up on each call, so the same popup code works in scenes with and without a
// Screen. firstLayer_ is set only in the second case.
void ClothesDB::OpenPopup(eng::GameObject* popup) {
  if (!popup) return;
  if (hostOpenPopup(world(), popup)) return;
  // No host screen: the catalogue keeps its first layer itself.
  firstLayer_ = popup;
  popup->SetActive(true);
  if (auto* sound = SoundManager::instance()) sound->PlayOneTime(sound->PopupOpenAC);
}

void ClothesDB::ClosePopup() {
  if (hostClosePopup(world())) return;
  if (!firstLayer_) return;
  firstLayer_->SetActive(false);
  firstLayer_ = nullptr;
  if (auto* sound = SoundManager::instance()) sound->PlayClick();
}

// Just the latest popup is remembered and an earlier one is not hidden, so callers close the
// current popup before opening the next.
void ClothesDB::OpenPopup2(eng::GameObject* popup) {
  if (!popup) return;
  CurrentPopup2 = popup;
  isOpenPopup2 = true;
  popup->SetActive(true);
  if (auto* sound = SoundManager::instance()) sound->PlayOneTime(sound->PopupOpenAC);
}

void ClothesDB::ClosePopup2() {
  // The click sounds only if a popup was open, while the state is reset in either case, so calling
  // this with nothing open is harmless.
  if (CurrentPopup2) {
    CurrentPopup2->SetActive(false);
    if (auto* sound = SoundManager::instance()) sound->PlayClick();
  }
  CurrentPopup2 = nullptr;
  isOpenPopup2 = false;
}

void ClothesDB::PlayClick() { Navigation::PlayClick(); }

void ClothesDB::goShop() { Navigation::Go(kSceneShop); }

// ---------------------------------------------------------------- language

void ClothesDB::setLanguage() {
  ApplyLanguage(playLang);
  applyTexts();
}

void ClothesDB::applyTexts() {
  // Text names get the "catalogue." prefix here, so "shop" is looked up as "catalogue.shop" in the
  // current language.
  auto tr = [this](const char* name) { return Tr(playLang, std::string("catalogue.") + name); };
  strWantYouGetClothes = tr("wantYouGetClothes");
  for (auto* text : {&txtGetByADContent, &txtGetByGameContent, &txtGetByMoneyContent, &txtGetByGemContent})
    if (*text) (*text)->text = strWantYouGetClothes;
  if (txtAlertContent) txtAlertContent->text = tr("alertContent");
  if (txtAlertOK) txtAlertOK->text = tr("alertOK");
  // The ribbons in the order of txtTitles: all, video, game, coins, jewels, alert, reward.
  const char* titles[] = {"title", "videoTitle", "gameTitle", "coinTitle", "jewelTitle", "alertTitle", "rewardTitle"};
  // Stops at the shorter of the two lists, so a layout with fewer ribbons is filled as far as it
  // goes.
  for (size_t i = 0; i < txtTitles.size() && i < std::size(titles); ++i)
    if (txtTitles[i]) txtTitles[i]->text = tr(titles[i]);
  if (txtGetByGameBtn) txtGetByGameBtn->text = tr("play");
  if (txtShop) txtShop->text = tr("shop");
}

// ---------------------------------------------------------------- reading the content

void ClothesDB::readCatalogue() {
  for (const CategoryInfo& info : kCategories) {
    // Cleared first because readCategory appends; a second read then replaces the records instead
    // of doubling them. A category that fails is logged and the others are still read.
    List(info.number).clear();
    if (!readCategory(info)) eng::log::error("catalogue", "category ", info.number, " (", info.code, ") has no items");
  }
}

namespace {
// A missing key and an explicit null both give the default. A value that cannot be converted to T
// throws a Json exception, which readCategory catches.
template <class T>
T value(const eng::Json& j, const char* key, T def) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return def;
  return it->get<T>();
}

// Fills the fields that items and variants have in common. Name and index are provisional:
// LoadCodiImages replaces them later, except on background items.
void readColor(const eng::Json& j, ClothesDB::Color& c) {
  c.index = value<std::string>(j, "index", "");
  c.Image = value<std::string>(j, "Image", "");
  c.ImageBack = value<std::string>(j, "ImageBack", "");
  c.Thumb = value<std::string>(j, "Thumb", "");
  c.Name = value<std::string>(j, "Name", "");
  c.Type = value<int>(j, "Type", 0);
  c.Grade = value<std::string>(j, "Grade", "");
  c.Price = value<std::string>(j, "Price", "");
  c.isLock = value<bool>(j, "isLock", false);
  c.isNew = value<bool>(j, "isNew", false);
  c.isDraw = value<bool>(j, "isDraw", false);
  c.percent = value<float>(j, "percent", 0.0f);
}
}  // namespace

bool ClothesDB::readCategory(const CategoryInfo& info) {
  std::string label = catalogueFolder + "/" + std::string(info.code) + ".json";
  eng::Json doc;
  // File errors are caught separately from the content errors below, and here the list has not
  // been touched yet.
  try {
    doc = eng::ReadJsonFile(eng::ContentFile(world(), label), label);
  } catch (const eng::SceneError& e) {
    eng::log::error("catalogue", e.what());
    return false;
  }
  auto& list = List(info.number);
  try {
    // A category number that disagrees with the file name is only logged; the records still go
    // into the list chosen by info. A file without the number passes silently.
    if (value<int>(doc, "category", info.number) != info.number)
      eng::log::error("catalogue", label, ": says category ", doc["category"].dump(), ", expected ", info.number);
    if (doc.contains("folders")) {
      const auto& f = doc["folders"];
      folders[info.number - 1] = {value<std::string>(f, "Image", ""), value<std::string>(f, "ImageBack", ""),
                                  value<std::string>(f, "Thumb", "")};
    }
    // at() throws if "items" is missing, which leads to the same handling as malformed content.
    const eng::Json& items = doc.at("items");
    for (size_t i = 0; i < items.size(); ++i) {
      const eng::Json& j = items[i];
      Item item;
      readColor(j, item);
      item.isSet = value<bool>(j, "isSet", false);
      item.setInfo = value<std::string>(j, "setInfo", "");
      if (j.contains("color"))
        for (const eng::Json& cj : j["color"]) {
          Color c;
          readColor(cj, c);
          item.color.push_back(std::move(c));
        }
      list.push_back(std::move(item));
    }
  } catch (const eng::Json::exception& e) {
    eng::log::error("catalogue", label, ": ", e.what());
    // Drops the items read before the error, so a category is never left half filled.
    list.clear();
    return false;
  }
  // A well-formed file with no items also counts as a failure, so readCatalogue reports it.
  return !list.empty();
}

}  // namespace game

ENG_COMPONENT_NAMED(game::ClothesDB, ClothesDB)
