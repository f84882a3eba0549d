#include "game/dressing/CoordiManager.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Host.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/Store.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "game/dressing/ColorListMng.hpp"
#include "game/dressing/Item.hpp"
#include "game/dressing/ItemListMng.hpp"
#include "game/dressing/LookModel.hpp"
#include "game/dressing/internal/CoordiTexts.hpp"
#include "game/foundation/BeforeScene.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/foundation/Util.hpp"
#include "game/looks/Capture.hpp"
#include "game/looks/CaptureRules.hpp"
#include "game/services/SoundManager.hpp"
#include "game/wardrobe/Item2.hpp"

namespace game {

namespace {
// Accessory groups A-E and G: one key and one layer per catalogue item, several worn at once.
bool isMulti(int n) { return (n >= 9 && n <= 13) || n == 15; }
// The item number as text: "101" of "101_3".
std::string itemNumberText(const std::string& idx) { return idx.substr(0, idx.find('_')); }

template <class T>
T* entryOf(const std::vector<eng::Ref<T>>& v, int n) {
  return n >= 0 && n < static_cast<int>(v.size()) ? v[static_cast<size_t>(n)].get() : nullptr;
}

void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void setActive(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// One step of the undo history: the working look when a change begins, recorded when it ends
// (whatever path the change returns by).
class LookStep {
 public:
  explicit LookStep(CoordiManager& room) : room_(room), before_(room.WorkingLook()) {}
  ~LookStep() { room_.RecordLookChange(before_); }
  LookStep(const LookStep&) = delete;
  LookStep& operator=(const LookStep&) = delete;

 private:
  CoordiManager& room_;
  LookSnapshot before_;
};
}  // namespace

// ---------------------------------------------------------------- fields and settings

void CoordiManager::Describe(eng::TypeBuilder<CoordiManager>& t) {
  DescribeScreen(t);
  t.field("live", &CoordiManager::live).field("clone", &CoordiManager::clone);
  t.field("UI", &CoordiManager::UI).field("BottomUI", &CoordiManager::BottomUI);
  t.field("jewelAmountLabel", &CoordiManager::jewelAmountLabel).field("coinAmountLabel", &CoordiManager::coinAmountLabel);
  t.field("colorPassAmountLabel", &CoordiManager::colorPassAmountLabel);
  t.field("PopupReset", &CoordiManager::PopupReset).field("PopupExit", &CoordiManager::PopupExit);
  t.field("PopupPermission1", &CoordiManager::PopupPermission1).field("PopupSave", &CoordiManager::PopupSave);
  t.field("PopupUnlockColor", &CoordiManager::PopupUnlockColor);
  t.field("txtCloseTitle", &CoordiManager::txtCloseTitle).field("txtCloseContent", &CoordiManager::txtCloseContent);
  t.field("txtCloseOK", &CoordiManager::txtCloseOK).field("txtCloseCancel", &CoordiManager::txtCloseCancel);
  t.field("txtResetTitle", &CoordiManager::txtResetTitle).field("txtResetContent", &CoordiManager::txtResetContent);
  t.field("txtResetOK", &CoordiManager::txtResetOK).field("txtResetCancel", &CoordiManager::txtResetCancel);
  t.field("txtSaveTitle", &CoordiManager::txtSaveTitle).field("txtSaveContent", &CoordiManager::txtSaveContent);
  t.field("txtSaveOK", &CoordiManager::txtSaveOK);
  t.field("txtPermissionTitle", &CoordiManager::txtPermissionTitle);
  t.field("txtPermissionContent", &CoordiManager::txtPermissionContent);
  t.field("txtPermissionOK", &CoordiManager::txtPermissionOK);
  t.field("txtAlertTitle", &CoordiManager::txtAlertTitle).field("txtColorUnlockContent", &CoordiManager::txtColorUnlockContent);
  t.field("txtAlertOK", &CoordiManager::txtAlertOK).field("txtColorUnlockCoin", &CoordiManager::txtColorUnlockCoin);
  t.field("TabList", &CoordiManager::TabList).field("TabOnButtons", &CoordiManager::TabOnButtons);
  t.field("CategoryNewBtns", &CoordiManager::CategoryNewBtns).field("ColorTabList", &CoordiManager::ColorTabList);
  t.field("ScrollView", &CoordiManager::ScrollView).field("ScrollViewLine", &CoordiManager::ScrollViewLine);
  t.field("ScrollContent", &CoordiManager::ScrollContent).field("listScrollbar", &CoordiManager::listScrollbar);
  t.field("ColorScrollView", &CoordiManager::ColorScrollView).field("ColorScrollViewLine", &CoordiManager::ColorScrollViewLine);
  t.field("ColorScrollContent", &CoordiManager::ColorScrollContent);
  t.field("BtnColor", &CoordiManager::BtnColor).field("BtnColorBack", &CoordiManager::BtnColorBack);
  t.field("ItemBg", &CoordiManager::ItemBg).field("colorOpenCoast", &CoordiManager::colorOpenCoast);
  t.field("soundButtonImage", &CoordiManager::soundButtonImage).field("preload", &CoordiManager::preload);
  t.field("imgSoundOn", &CoordiManager::imgSoundOn).field("imgSoundOff", &CoordiManager::imgSoundOff);
  t.field("BtnRandom", &CoordiManager::BtnRandom).field("BtnUndo", &CoordiManager::BtnUndo).field("BtnRedo", &CoordiManager::BtnRedo);

  t.op("SelectCategory", &CoordiManager::SelectCategory);
  t.op("OpenColorList", &CoordiManager::OpenColorList);
  t.op("CloseColorList", &CoordiManager::CloseColorList);
  t.op("ResetChar", &CoordiManager::ResetChar);
  t.op("ShowColorUnlockPopup", &CoordiManager::ShowColorUnlockPopup);
  t.op("UnlockColorByCoin", &CoordiManager::UnlockColorByCoin);
  t.op("UnlockColorByTicket", &CoordiManager::UnlockColorByTicket);
  t.op("OpenAll", &CoordiManager::OpenAll);
  t.op("goMain", &CoordiManager::goMain);
  t.op("goShop", &CoordiManager::goShop);
  t.op("ThumbnailCapture", &CoordiManager::ThumbnailCapture);
  t.op("OpenAppSetting", &CoordiManager::OpenAppSetting);
  t.op("PlayClick", &CoordiManager::PlayClick);
  t.op("ChangeSoundOptions", &CoordiManager::ChangeSoundOptions);
  t.op("PlayFx", &CoordiManager::PlayFx);
  t.op("SetHair", &CoordiManager::SetHair).op("SetEyebrow", &CoordiManager::SetEyebrow);
  t.op("SetEye", &CoordiManager::SetEye).op("SetMouth", &CoordiManager::SetMouth);
  t.op("SetTop", &CoordiManager::SetTop).op("SetPants", &CoordiManager::SetPants);
  t.op("SetOnepiece", &CoordiManager::SetOnepiece).op("SetShoes", &CoordiManager::SetShoes);
  t.op("SetAccA", &CoordiManager::SetAccA).op("SetAccB", &CoordiManager::SetAccB);
  t.op("SetAccC", &CoordiManager::SetAccC).op("SetAccD", &CoordiManager::SetAccD);
  t.op("SetAccE", &CoordiManager::SetAccE).op("SetAccF", &CoordiManager::SetAccF);
  t.op("SetAccG", &CoordiManager::SetAccG).op("SetBg", &CoordiManager::SetBg);
  t.op("SetHairColor", &CoordiManager::SetHairColor).op("SetEyebrowColor", &CoordiManager::SetEyebrowColor);
  t.op("SetEyeColor", &CoordiManager::SetEyeColor).op("SetMouthColor", &CoordiManager::SetMouthColor);
  t.op("SetTopColor", &CoordiManager::SetTopColor).op("SetPantsColor", &CoordiManager::SetPantsColor);
  t.op("SetOnepieceColor", &CoordiManager::SetOnepieceColor).op("SetShoesColor", &CoordiManager::SetShoesColor);
  t.op("SetAccAColor", &CoordiManager::SetAccAColor).op("SetAccBColor", &CoordiManager::SetAccBColor);
  t.op("SetAccCColor", &CoordiManager::SetAccCColor).op("SetAccDColor", &CoordiManager::SetAccDColor);
  t.op("SetAccEColor", &CoordiManager::SetAccEColor).op("SetAccFColor", &CoordiManager::SetAccFColor);
  t.op("SetAccGColor", &CoordiManager::SetAccGColor).op("SetBgColor", &CoordiManager::SetBgColor);
  t.op("RollRandomLook", &CoordiManager::RollRandomLook);
  t.op("UndoLook", &CoordiManager::UndoLook).op("RedoLook", &CoordiManager::RedoLook);
}

// ---------------------------------------------------------------- lifecycle

void CoordiManager::Awake() {
  eng::Input::setMultiTouchEnabled(false);
  // The catalogue's buttons wear what is tapped in the room that is open, if any.
  Item2::SetWearHandler([](int category, const std::string& index, int num) {
    if (CoordiManager* room = CoordiManager::instance()) room->Wear(category, index, num);
  });
}

void CoordiManager::Start() {
  refreshBalances();
  if (BottomUI) BottomUI->rect.anchoredPosition = {0, 0};
  SlotNum = CurrentSlotPrefix();
  if (live && live->Bg11) live->Bg11->SetActive(false);
  playLang = ChooseLanguage(DeviceMapping::KoreanJapaneseEnglish);
  setLanguage();
  isLoaded = false;
  if (ClothesDB* db = ClothesDB::instance())
    for (int n = 1; n <= kCategoryCount; ++n)
      if (isMulti(n)) {
        SelectedItemAcc[static_cast<size_t>(n)].assign(db->List(n).size(), nullptr);
        SelectedItemAccColor[static_cast<size_t>(n)].assign(db->List(n).size(), nullptr);
      }
  BeforeScene::Record(kSceneCoordi);
  refreshSoundButton();
}

namespace {
// On a wide screen the list's grid fits two or more columns: the content then needs only as
// many rows as the columns leave, not one row a button.
void fitListRows(eng::GameObject* content, int rowHeight) {
  if (!content) return;
  for (auto& page : content->children()) {
    if (!page->activeSelf()) continue;
    auto* grid = page->GetComponent<eng::ui::GridLayoutGroup>();
    if (!grid) continue;
    int n = 0;
    for (auto& b : page->children())
      if (b->activeSelf() && !b->isPendingDestroy()) ++n;
    const int cols = grid->Columns(n, eng::ui::LocalSize(page.get()).x);
    if (cols <= 1) return;
    const int rows = (n + cols - 1) / cols;
    content->rect.sizeDelta.y = static_cast<float>(rows * rowHeight + 12);
    return;
  }
}
}  // namespace

// The look is drawn at the end of the first frame in which the catalogue is complete and
// every item list has been built; every frame the lists get the rows their columns need.
void CoordiManager::LateUpdate() {
  fitListRows(ScrollContent.get(), ItemListMng::RowHeight);
  fitListRows(ColorScrollContent.get(), ColorListMng::RowHeight);
  if (isLoaded) return;
  ClothesDB* db = ClothesDB::instance();
  if (!db || !db->isLoaded) return;
  if (readyCnt < static_cast<int>(itemListCount())) return;
  setItemState();
}

size_t CoordiManager::itemListCount() const {
  size_t n = 0;
  for (int c = 1; c <= kCategoryCount; ++c)
    if (itemList(c)) ++n;
  return n;
}

// ---------------------------------------------------------------- drawing a look

void CoordiManager::drawCategory(ClothesDB& db, const std::string& prefix, int category) {
  const CategoryInfo& info = *Category(category);
  std::string value = eng::Prefs::GetString(LookKey(prefix, category), std::string(info.fallback));
  // Top, pants, one-piece, shoes and accessory F may be "-1": then nothing is touched, not even the key.
  const bool alwaysWorn = category <= 4;
  if (!alwaysWorn && value == "-1") return;
  if (Item* b = listButton(category, GetIndexOfMyCategory(category - 1, value))) {
    SelectedItem[static_cast<size_t>(category)] = b;
    setFrame(b, true);
  }
  auto& list = db.List(category);
  if (list.empty()) return;
  int k = ResolveItemPosition(list, value);
  if (k < 0) k = 0;
  int c = ResolveColorPosition(list[static_cast<size_t>(k)], value);
  if (live) live->ShowEntry(db, category, EntryOf(list[static_cast<size_t>(k)], c));
  copyEntry(category, k, c);
  eng::Prefs::SetString(LookKey("Temp", category), value);
  eng::Prefs::Save();
  if (category == 7) ExceptionHandling_OnePiece(value);
  if (category == 14) ExceptionHandling_AccF(value);
}

void CoordiManager::setItemState() {
  ClothesDB* db = ClothesDB::instance();
  if (!db) return;
  if (live) live->BuildAccessoryLayers(*db);
  if (clone) clone->BuildAccessoryLayers(*db);
  drawLook(*db, CurrentSlotPrefix());
  isLoaded = true;
  lookHistory.Clear();
  refreshHistoryButtons();
  ResetCategory();
}

// Draws the look stored under `prefix` on both characters and marks its buttons, recording
// it as the working look. Categories holding "-1" are skipped: what they showed must be gone.
void CoordiManager::drawLook(ClothesDB& db, const std::string& prefix) {
  for (int category : {1, 2, 3, 4, 5, 6, 7, 8, 14}) drawCategory(db, prefix, category);

  for (int category : {9, 10, 11, 12, 13, 15}) {
    const auto& list = db.List(category);
    auto& marks = SelectedItemAcc[static_cast<size_t>(category)];
    if (marks.size() < list.size()) marks.resize(list.size());
    size_t layers = live ? live->AccLayers(category).size() : list.size();
    for (size_t i = 0; i < layers && i < list.size(); ++i) {
      int pos = static_cast<int>(i);
      std::string value = eng::Prefs::GetString(LookKey(prefix, category, pos), "-1");
      if (value == "-1") continue;
      if (Item* b = listButton(category, GetIndexOfMyCategory(category - 1, value))) {
        marks[i] = b;
        setFrame(b, true);
      }
      // The layer shows the stored variant, so a colour worn last visit looks the same now.
      const ClothesDB::Color& entry = EntryOf(list[i], ResolveColorPosition(list[i], value));
      eng::Sprite picture = eng::Resources::LoadSprite(db.ImagePath(category, entry.Image));
      for (CharacterRig* rig : {live.get(), clone.get()})
        if (rig) {
          rig->SetAccessory(category, pos, true);
          rig->SetAccessoryImage(category, pos, picture);
        }
      eng::Prefs::SetString(LookKey("Temp", category, pos), value);
    }
  }

  std::string bg = eng::Prefs::GetString(LookKey(prefix, kBackgroundCategory), "101_1");
  if (Item* b = listButton(kBackgroundCategory, GetIndexOfMyCategory(kBackgroundCategory - 1, bg))) {
    SelectedItem[kBackgroundCategory] = b;
    setFrame(b, true);
  }
  const auto& bgList = db.List(kBackgroundCategory);
  int p = ResolveItemPosition(bgList, bg);
  if (p < 0) p = 0;
  int c = bgList.empty() ? 0 : ResolveColorPosition(bgList[static_cast<size_t>(p)], bg);
  applyRoomBackground(p, c);
  eng::Prefs::SetString(LookKey("Temp", kBackgroundCategory), bg);
  eng::Prefs::Save();
}

// ---------------------------------------------------------------- tabs and the mapping functions

void CoordiManager::ResetCategory() {
  for (int n = 1; n < static_cast<int>(CategoryNewBtns.size()); ++n)
    ShowCategoryNewMark(n, eng::Prefs::GetInt("isNewCategoryItem" + std::to_string(n), 0) == 1);
  SelectCategory(1);
}

void CoordiManager::SelectCategory(int num) {
  if (!Category(num)) {
    eng::log::error("coordi", "SelectCategory: no category ", num);
    return;
  }
  ClothesDB* db = ClothesDB::instance();
  for (int n = 1; n <= kCategoryCount; ++n) {
    setActive(entryOf(TabOnButtons, n), false);
    setActive(entryOf(TabList, n), false);
  }
  setActive(entryOf(TabOnButtons, num), true);
  setActive(entryOf(TabList, num), true);
  CurrentList = entryOf(TabList, num);
  setActive(BtnColor, false);

  if (!isMulti(num)) {
    // What is on the character: the working look.
    itemIdx = WornValue(num);
    int p = GetIndexOfMyCategory(num - 1, itemIdx);
    if (Item* b = p < 0 ? nullptr : listButton(num, p)) {
      SelectedItem[static_cast<size_t>(num)] = b;
      setFrame(b, true);
      eng::GameObject* mark = b->gameObject()->FindChild("ColorMark");
      if (mark && mark->activeSelf()) {
        selectedColorArrayNum = GetIndexOfAllCategory(num - 1, itemIdx);
        setActive(BtnColor, true);
        currentColorTab = entryOf(ColorTabList, num);
      }
    }
  } else if (ItemListMng* list = itemList(num); list && list->buttonCount() > 0 && db) {
    const auto& items = db->List(num);
    auto& marks = SelectedItemAcc[static_cast<size_t>(num)];
    if (marks.size() < items.size()) marks.resize(items.size());
    int offer = -1;
    for (size_t i = 0; i < items.size(); ++i) {
      std::string value = WornValue(num, static_cast<int>(i));
      if (value == "-1") {
        marks[i] = nullptr;
        continue;
      }
      Item* b = listButton(num, GetIndexOfMyCategory(num - 1, items[i].index));
      marks[i] = b;
      setFrame(b, true);
      if (items[i].color.size() > 1) offer = static_cast<int>(i);
    }
    // Of several worn accessories, the tab offers the colours of the one listed highest.
    if (offer >= 0) {
      selectedColorArrayNum = offer;
      setActive(BtnColor, true);
      currentColorTab = entryOf(ColorTabList, num);
    }
  }

  eng::Prefs::SetInt("isNewCategoryItem" + std::to_string(num), 0);
  eng::Prefs::Save();
  if (ScrollContent) ScrollContent->rect.sizeDelta.y = static_cast<float>(itemListHeight[static_cast<size_t>(num)]);
  if (listScrollbar) listScrollbar->value = 1;
  if (ScrollView)
    if (auto* scroll = ScrollView->GetComponent<eng::ui::ScrollRect>()) {
      scroll->StopMovement();
      scroll->setVerticalNormalizedPosition(1);
    }
  CloseColorList();
}

void CoordiManager::OpenAll() {
  eng::Prefs::SetInt("OpenAll", 1);
  eng::Prefs::Save();
  Navigation::Go(kSceneHome);
}

int CoordiManager::GetIndexOfMyCategory(int c, const std::string& idx) const {
  if (idx == "-1") return -1;
  ItemListMng* list = itemList(c + 1);
  if (!list) return 0;
  const std::string number = itemNumberText(idx);
  for (size_t p = 0; p < list->buttonCount(); ++p)
    if (Item* b = list->button(static_cast<int>(p)); b && itemNumberText(b->index) == number) return static_cast<int>(p);
  return 0;
}

int CoordiManager::GetIndexOfAllCategory(int c, const std::string& idx) const {
  ClothesDB* db = ClothesDB::instance();
  return db ? ResolveItemPosition(db->List(c + 1), idx) : 0;
}

int CoordiManager::GetIndexOfAllColorList(int c, int num, const std::string& idx) const {
  if (idx == "-1") return -1;
  ClothesDB* db = ClothesDB::instance();
  if (!db) return 0;
  const auto& list = db->List(c + 1);
  if (num < 0 || num >= static_cast<int>(list.size())) return 0;
  const auto& variants = list[static_cast<size_t>(num)].color;
  for (size_t j = 0; j < variants.size(); ++j)
    if (variants[j].index == idx) return static_cast<int>(j);
  return 0;
}

int CoordiManager::GetIndexOfMyColorList(int c, const std::string& idx) const {
  if (idx == "-1") return -1;
  ColorListMng* list = colorList(c + 1);
  if (!list) return 0;
  for (size_t q = 0; q < list->buttonCount(); ++q)
    if (Item* b = list->button(static_cast<int>(q)); b && b->index == idx) return static_cast<int>(q);
  return 0;
}

// ---------------------------------------------------------------- wearing items

void CoordiManager::Wear(int n, const std::string& idx, int arrayNum) {
  LookStep step(*this);
  ClothesDB* db = ClothesDB::instance();
  if (!db || !Category(n) || idx == "-1") return;  // "-1" names nothing to wear
  auto& list = db->List(n);
  if (list.empty()) return;
  Item* b = listButton(n, GetIndexOfMyCategory(n - 1, idx));

  if (isMulti(n)) {
    int i = GetIndexOfAllCategory(n - 1, idx);
    if (i < 0 || i >= static_cast<int>(list.size())) return;
    auto& marks = SelectedItemAcc[static_cast<size_t>(n)];
    if (marks.size() < list.size()) marks.resize(list.size());
    setFrame(marks[static_cast<size_t>(i)].get(), false);
    marks[static_cast<size_t>(i)] = b;
    if (WornValue(n, i) == idx) {
      takeOff(n, i);
      return;
    }
    setFrame(b, true);
    eng::Sprite own = eng::Resources::LoadSprite(db->ImagePath(n, list[static_cast<size_t>(i)].Image));
    for (CharacterRig* rig : {live.get(), clone.get()})
      if (rig) {
        rig->SetAccessory(n, i, true);
        rig->SetAccessoryImage(n, i, own);
      }
    storeLook(n, idx, i);
    clearNewMark(n, list[static_cast<size_t>(i)], b, list[static_cast<size_t>(i)].index);
    offerColors(n, arrayNum);
    return;
  }

  setFrame(SelectedItem[static_cast<size_t>(n)].get(), false);
  SelectedItem[static_cast<size_t>(n)] = b;
  if (WornValue(n) == idx) {
    takeOff(n, -1);
    return;
  }
  int k = GetIndexOfAllCategory(n - 1, idx);
  if (k < 0 || k >= static_cast<int>(list.size())) k = 0;
  setFrame(b, true);
  if (n == kBackgroundCategory) applyRoomBackground(k, ResolveColorPosition(list[static_cast<size_t>(k)], idx));
  else showItem(n, k);
  storeLook(n, idx);

  switch (n) {
    case 5:  // a top replaces a one-piece, which comes with the default pants
    case 6:  // and trousers replace it with the default top
      if (WornValue(7) != "-1") {
        removeOnepiece();
        putOnDefault(n == 5 ? 6 : 5);
      }
      if (live) live->SetBodyUpperVisible(true);
      break;
    case 7:
      ExceptionHandling_OnePiece(idx);
      for (int other : {5, 6}) {
        setFrame(SelectedItem[static_cast<size_t>(other)].get(), false);
        if (live) live->ClearCategory(other);
        if (clone) clone->ClearCategory(other);
        storeLook(other, "-1");
      }
      break;
    case 14:
      ExceptionHandling_AccF(idx);
      break;
    default:
      break;
  }
  clearNewMark(n, list[static_cast<size_t>(k)], b, list[static_cast<size_t>(k)].index);
  offerColors(n, arrayNum);
}

// A tap on the worn item: the always-worn categories go back to their default, the others
// are emptied.
void CoordiManager::takeOff(int n, int position) {
  if (isMulti(n)) {
    auto& marks = SelectedItemAcc[static_cast<size_t>(n)];
    if (position >= 0 && position < static_cast<int>(marks.size())) marks[static_cast<size_t>(position)] = nullptr;
    if (live) live->SetAccessory(n, position, false);
    copyAcc(n, position, false);
    storeLook(n, "-1", position);
    setActive(BtnColor, false);
    return;
  }
  switch (n) {
    case 7:
      removeOnepiece();
      putOnDefault(5);
      putOnDefault(6);
      break;
    case 8:
    case 14:
      SelectedItem[static_cast<size_t>(n)] = nullptr;
      if (live) live->ClearCategory(n);
      if (clone) clone->ClearCategory(n);
      storeLook(n, "-1");
      break;
    case kBackgroundCategory: {
      Item* b = listButton(n, GetIndexOfMyCategory(n - 1, "101_1"));
      SelectedItem[static_cast<size_t>(n)] = b;
      setFrame(b, true);
      applyRoomBackground(0, 0);
      storeLook(n, "101_1");
      break;
    }
    default:  // hair, eyebrow, eye, mouth, top, pants
      putOnDefault(n);
      break;
  }
  selectedColorArrayNum = 0;
  setActive(BtnColor, false);
}

void CoordiManager::putOnDefault(int n) {
  showItem(n, 0);
  markLastButton(n);
  storeLook(n, "101_1");
}

// The last button of a list is the category default (the lists run from the last catalogue
// position to the first).
void CoordiManager::markLastButton(int n) {
  setFrame(SelectedItem[static_cast<size_t>(n)].get(), false);
  ItemListMng* list = itemList(n);
  Item* last = list && list->buttonCount() > 0 ? list->button(static_cast<int>(list->buttonCount()) - 1) : nullptr;
  SelectedItem[static_cast<size_t>(n)] = last;
  setFrame(last, true);
}

void CoordiManager::removeOnepiece() {
  setFrame(SelectedItem[7].get(), false);
  SelectedItem[7] = nullptr;
  setFrame(SelectedItemColor[7].get(), false);
  if (live) live->ClearCategory(7);
  if (clone) clone->ClearCategory(7);
  storeLook(7, "-1");
  // Without a one-piece the body is the full torso, as the next visit draws it.
  for (CharacterRig* rig : {live.get(), clone.get()})
    if (rig) {
      rig->SetBodyTopType(0);
      rig->SetBodyUpperVisible(true);
    }
}

void CoordiManager::clearNewMark(int n, ClothesDB::Color& entry, Item* button, const std::string& key) {
  if (!entry.isNew) return;
  entry.isNew = false;
  if (button)
    if (eng::GameObject* mark = button->gameObject()->FindChild("NewIcon")) mark->SetActive(false);
  eng::Prefs::SetInt("newItemInfo_" + std::to_string(n) + "-" + key, 0);
  eng::Prefs::Save();
  ClothesDB* db = ClothesDB::instance();
  if (db && db->categoryNewCnt[static_cast<size_t>(n - 1)] <= 0) ShowCategoryNewMark(n, false);
}

void CoordiManager::offerColors(int n, int arrayNum) {
  selectedColorArrayNum = arrayNum;
  ClothesDB* db = ClothesDB::instance();
  const auto* list = db ? &db->List(n) : nullptr;
  bool colours = list && arrayNum >= 0 && arrayNum < static_cast<int>(list->size()) &&
                 (*list)[static_cast<size_t>(arrayNum)].color.size() > 1;
  setActive(BtnColor, colours);
  if (colours) currentColorTab = entryOf(ColorTabList, n);
}

// ---------------------------------------------------------------- reset

void CoordiManager::ResetChar() {
  LookStep step(*this);
  ClothesDB* db = ClothesDB::instance();
  const std::string prefix = CurrentSlotPrefix();
  for (CharacterRig* rig : {live.get(), clone.get()}) {
    if (!rig || !db) continue;
    rig->SetBodyUpperVisible(true);
    for (int n : {1, 2, 3, 4, 5, 6})
      if (!db->List(n).empty()) rig->ShowEntry(*db, n, db->List(n)[0]);
    if (rig->TopBack) rig->TopBack->sprite = eng::Sprite();
    rig->ClearCategory(7);
    rig->ClearCategory(8);
    rig->ClearCategory(14);
    for (int n : {9, 10, 11, 12, 13, 15})
      for (size_t i = 0; i < rig->AccLayers(n).size(); ++i) rig->SetAccessory(n, static_cast<int>(i), false);
    rig->ApplyBackground(*db, 0, 0);
    rig->SetBodyTopType(0);
  }
  for (int n : {9, 10, 11, 12, 13, 15}) {
    size_t count = db ? db->List(n).size() : 0;
    if (live) count = std::max(count, live->AccLayers(n).size());
    for (size_t i = 0; i < count; ++i) {
      eng::Prefs::SetString(LookKey(prefix, n, static_cast<int>(i)), "-1");
      eng::Prefs::SetString(LookKey("Temp", n, static_cast<int>(i)), "-1");
    }
    for (auto& mark : SelectedItemAcc[static_cast<size_t>(n)]) {
      setFrame(mark.get(), false);
      mark = nullptr;
    }
  }
  eng::Prefs::Save();
  eng::Prefs::SetString(LookKey(prefix, 14), "-1");
  eng::Prefs::SetString(LookKey("Temp", 14), "-1");

  for (int n : {1, 2, 3, 4, 5, 6, 16}) markLastButton(n);
  for (int n : {7, 8, 14}) {
    setFrame(SelectedItem[static_cast<size_t>(n)].get(), false);
    SelectedItem[static_cast<size_t>(n)] = nullptr;
  }
  for (const std::string& p : {prefix, std::string("Temp")}) {
    for (int n : {1, 2, 3, 4, 5, 6, 16}) eng::Prefs::SetString(LookKey(p, n), "101_1");
    for (int n : {7, 8}) eng::Prefs::SetString(LookKey(p, n), "-1");
  }
  eng::Prefs::Save();
  closeColors();
  ClosePopup();
}

// ---------------------------------------------------------------- whole looks: dice, undo, redo

void CoordiManager::RollRandomLook() {
  ClothesDB* db = ClothesDB::instance();
  if (!db || !isLoaded) return;
  LookStep step(*this);
  ApplyLook(RandomLook(*db, world().random, randomChances));
}

void CoordiManager::UndoLook() {
  if (!isLoaded) return;
  if (std::optional<LookSnapshot> back = lookHistory.Undo(WorkingLook())) ApplyLook(*back);
  refreshHistoryButtons();
}

void CoordiManager::RedoLook() {
  if (!isLoaded) return;
  if (std::optional<LookSnapshot> next = lookHistory.Redo(WorkingLook())) ApplyLook(*next);
  refreshHistoryButtons();
}

void CoordiManager::ApplyLook(const LookSnapshot& look) {
  ClothesDB* db = ClothesDB::instance();
  eng::Store* store = world().store;
  if (!db || !store) return;
  applyingLook_ = true;
  WriteLook(*store, look);
  clearShownLook();
  drawLook(*db, "Temp");
  applyingLook_ = false;
  // The open tab follows: its marks, its colour button; an open colour list closes.
  SelectCategory(shownCategory());
}

LookSnapshot CoordiManager::WorkingLook() const {
  ClothesDB* db = ClothesDB::instance();
  eng::Store* store = world().store;
  if (!db || !store) return {};
  LookSnapshot look = ReadLook(*store, *db, "Temp");
  // A reset also clears the slot being shown: its keys are part of what undo gives back.
  const std::string prefix = CurrentSlotPrefix();
  if (prefix != "Temp") look.merge(ReadLook(*store, *db, prefix));
  return look;
}

void CoordiManager::RecordLookChange(const LookSnapshot& before) {
  if (applyingLook_ || !isLoaded) return;
  lookHistory.Record(before, WorkingLook());
  refreshHistoryButtons();
}

// Back to the state a fresh entry starts from: nothing marked, the optional layers empty,
// the full torso. Drawing a look then adds only what it holds.
void CoordiManager::clearShownLook() {
  for (CharacterRig* rig : {live.get(), clone.get()}) {
    if (!rig) continue;
    rig->SetBodyUpperVisible(true);
    rig->SetBodyTopType(0);
    for (int n : {5, 6, 7, 8, 14}) rig->ClearCategory(n);
    for (int n : {9, 10, 11, 12, 13, 15})
      for (size_t i = 0; i < rig->AccLayers(n).size(); ++i) rig->SetAccessory(n, static_cast<int>(i), false);
  }
  ExceptionHandling_AccF("-1");
  for (int n = 1; n <= kCategoryCount; ++n) {
    if (ItemListMng* list = itemList(n))
      for (size_t p = 0; p < list->buttonCount(); ++p) setFrame(list->button(static_cast<int>(p)), false);
    if (ColorListMng* colours = colorList(n))
      for (size_t q = 0; q < colours->buttonCount(); ++q) setFrame(colours->button(static_cast<int>(q)), false);
    const size_t k = static_cast<size_t>(n);
    SelectedItem[k] = nullptr;
    SelectedItemColor[k] = nullptr;
    for (auto& mark : SelectedItemAcc[k]) mark = nullptr;
    for (auto& mark : SelectedItemAccColor[k]) mark = nullptr;
  }
}

void CoordiManager::refreshHistoryButtons() {
  auto enable = [](const eng::Ref<eng::GameObject>& go, bool on) {
    if (auto* b = go ? go->GetComponent<eng::ui::Button>() : nullptr) b->interactable = on;
  };
  enable(BtnUndo, lookHistory.CanUndo());
  enable(BtnRedo, lookHistory.CanRedo());
}

int CoordiManager::shownCategory() const {
  for (int n = 1; n <= kCategoryCount; ++n)
    if (CurrentList && CurrentList.get() == entryOf(TabList, n)) return n;
  return 1;
}

// ---------------------------------------------------------------- colour lists and variants

void CoordiManager::OpenColorList() {
  setActive(ScrollView, false);
  setActive(ScrollViewLine, false);
  setActive(ColorScrollView, true);
  setActive(ColorScrollViewLine, true);
  setActive(BtnColorBack, true);
  for (int n = 1; n <= kCategoryCount; ++n) {
    setActive(entryOf(ColorTabList, n), false);
    if (ColorListMng* list = colorList(n)) list->Clear();
  }
  if (!currentColorTab) return;
  ColorListMng* list = currentColorTab->GetComponent<ColorListMng>();
  if (!list) return;
  list->CreateItemButtons();
  currentColorTab->SetActive(true);
  const int n = list->categoryNumber();
  // The button built on the selected background is the colour mark of this list.
  Item* worn = nullptr;
  for (size_t q = 0; q < list->buttonCount(); ++q)
    if (Item* b = list->button(static_cast<int>(q)); b && b->index == list->itemIdx) worn = b;
  if (isMulti(n)) {
    auto& marks = SelectedItemAccColor[static_cast<size_t>(n)];
    if (selectedColorArrayNum >= 0 && selectedColorArrayNum < static_cast<int>(marks.size()))
      marks[static_cast<size_t>(selectedColorArrayNum)] = worn;
  } else if (n > 0) {
    SelectedItemColor[static_cast<size_t>(n)] = worn;
  }
  if (ColorScrollContent && n > 0) ColorScrollContent->rect.sizeDelta.y = static_cast<float>(colorListHeight[static_cast<size_t>(n)]);
  if (ColorScrollView)
    if (auto* scroll = ColorScrollView->GetComponent<eng::ui::ScrollRect>()) {
      scroll->StopMovement();
      scroll->setVerticalNormalizedPosition(1);
    }
}

void CoordiManager::CloseColorList() {
  setActive(ScrollView, true);
  setActive(ScrollViewLine, true);
  setActive(ColorScrollView, false);
  setActive(ColorScrollViewLine, false);
  setActive(BtnColorBack, false);
  setActive(currentColorTab, false);
}

void CoordiManager::closeColors() {
  CloseColorList();
  setActive(BtnColor, false);
}

void CoordiManager::WearColor(int n, const std::string& idx, int arrayNum) {
  LookStep step(*this);
  ClothesDB* db = ClothesDB::instance();
  if (!db || !Category(n) || idx == "-1") return;
  auto& list = db->List(n);
  int k = GetIndexOfAllCategory(n - 1, idx);
  if (k < 0 || k >= static_cast<int>(list.size())) return;
  ClothesDB::Item& item = list[static_cast<size_t>(k)];
  Item* cb = colorButton(n, GetIndexOfMyColorList(n - 1, idx));

  if (isMulti(n)) {
    const int i = k;
    auto& marks = SelectedItemAccColor[static_cast<size_t>(n)];
    auto& itemMarks = SelectedItemAcc[static_cast<size_t>(n)];
    if (marks.size() < list.size()) marks.resize(list.size());
    if (itemMarks.size() < list.size()) itemMarks.resize(list.size());
    setFrame(marks[static_cast<size_t>(i)].get(), false);
    marks[static_cast<size_t>(i)] = cb;
    if (WornValue(n, i) == idx) {
      marks[static_cast<size_t>(i)] = nullptr;
      setFrame(itemMarks[static_cast<size_t>(i)].get(), false);
      itemMarks[static_cast<size_t>(i)] = nullptr;
      if (live) live->SetAccessory(n, i, false);
      copyAcc(n, i, false);
      storeLook(n, "-1", i);
      return;  // the list stays open for another colour
    }
    setFrame(cb, true);
    Item* b = listButton(n, GetIndexOfMyCategory(n - 1, idx));
    itemMarks[static_cast<size_t>(i)] = b;
    setFrame(b, true);
    const ClothesDB::Color& v = EntryOf(item, arrayNum);
    eng::Sprite picture = eng::Resources::LoadSprite(db->ImagePath(n, v.Image));
    for (CharacterRig* rig : {live.get(), clone.get()})
      if (rig) {
        rig->SetAccessory(n, i, true);
        rig->SetAccessoryImage(n, i, picture);
      }
    storeLook(n, idx, i);
    clearNewMark(n, item, cb, item.index);
    return;
  }

  if (ColorListMng* colours = colorList(n))
    for (size_t q = 0; q < colours->buttonCount(); ++q) setFrame(colours->button(static_cast<int>(q)), false);
  SelectedItemColor[static_cast<size_t>(n)] = cb;
  if (WornValue(n) == idx) {
    switch (n) {
      case 7:
        removeOnepiece();
        putOnDefault(5);
        putOnDefault(6);
        break;
      case 8:
      case 14:
        setFrame(SelectedItem[static_cast<size_t>(n)].get(), false);
        SelectedItem[static_cast<size_t>(n)] = nullptr;
        SelectedItemColor[static_cast<size_t>(n)] = nullptr;
        if (live) live->ClearCategory(n);
        if (clone) clone->ClearCategory(n);
        storeLook(n, "-1");
        break;
      case kBackgroundCategory: {
        Item* b = listButton(n, GetIndexOfMyCategory(n - 1, "101_1"));
        setFrame(SelectedItem[static_cast<size_t>(n)].get(), false);
        SelectedItem[static_cast<size_t>(n)] = b;
        setFrame(b, true);
        applyRoomBackground(0, 0);
        storeLook(n, "101_1");
        break;
      }
      default:  // hair, eyebrow, eye, mouth, top, pants: back to the default
        putOnDefault(n);
        if (n == 5 || n == 6) {
          for (CharacterRig* rig : {live.get(), clone.get()})
            if (rig) rig->SetBodyTopType(0);
          if (n == 5) selectedColorArrayNum = 0;
        }
        break;
    }
    closeColors();
    return;
  }

  setFrame(cb, true);
  if (n == kBackgroundCategory) {
    wearColorBackground(k, GetIndexOfMyColorList(n - 1, idx));
  } else {
    if (live) live->ShowEntry(*db, n, EntryOf(item, arrayNum));
    copyEntry(n, k, arrayNum);
  }
  storeLook(n, idx);

  switch (n) {
    case 5:
    case 6: {
      for (CharacterRig* rig : {live.get(), clone.get()})
        if (rig) rig->SetBodyTopType(0);
      if (WornValue(7) != "-1") {
        const int other = n == 5 ? 6 : 5;
        removeOnepiece();
        ColorListMng* otherColours = colorList(other);
        if (otherColours && otherColours->buttonCount() > 0) {
          Item* last = otherColours->button(static_cast<int>(otherColours->buttonCount()) - 1);
          SelectedItemColor[static_cast<size_t>(other)] = last;
          setFrame(last, true);
        }
        putOnDefault(other);
      }
      if (live) live->SetBodyUpperVisible(true);
      break;
    }
    case 7:
      ExceptionHandling_OnePiece(idx);
      for (int other : {5, 6}) {
        setFrame(SelectedItemColor[static_cast<size_t>(other)].get(), false);
        setFrame(SelectedItem[static_cast<size_t>(other)].get(), false);
        if (live) live->ClearCategory(other);
        if (clone) clone->ClearCategory(other);
        storeLook(other, "-1");
      }
      break;
    case 14:
      ExceptionHandling_AccF(idx);
      if (live && live->AccF_Front) live->AccF_Front->gameObject()->SetActive(true);
      break;
    default:
      break;
  }
  if (arrayNum >= 0 && arrayNum < static_cast<int>(item.color.size()))
    clearNewMark(n, item.color[static_cast<size_t>(arrayNum)], cb, item.color[static_cast<size_t>(arrayNum)].index);
}

void CoordiManager::wearColorBackground(int k, int q) {
  ClothesDB* db = ClothesDB::instance();
  if (live && db) live->ApplyColorListBackground(*db, k, q);
  CopyBg(k, q);
}

void CoordiManager::applyRoomBackground(int p, int c) {
  ClothesDB* db = ClothesDB::instance();
  if (live && db) live->ApplyBackground(*db, p, c);
  CopyBg(p, c);
}

// ---------------------------------------------------------------- colour unlock

void CoordiManager::ShowColorUnlockPopup() {
  if (txtColorUnlockCoin) txtColorUnlockCoin->text = std::to_string(colorOpenCoast);
  OpenPopup(PopupUnlockColor.get());
}

void CoordiManager::UnlockColorByCoin() {
  eng::Prefs::Action action("a colour bought with coins");  // all of it in one commit
  ClosePopup();
  Util* wallet = Util::instance();
  if (!wallet) return;
  if (wallet->GetCoinInfo() < colorOpenCoast) {
    ShowAlert(notEnoughCoin);
    return;
  }
  int now = wallet->SubCoin(colorOpenCoast);
  if (coinAmountLabel) coinAmountLabel->text = Util::convertNumber(now);
  UnlockColorItem();
}

void CoordiManager::UnlockColorByTicket() {
  eng::Prefs::Action action("a colour bought with a pass");  // all of it in one commit
  ClosePopup();
  Util* wallet = Util::instance();
  if (!wallet) return;
  if (wallet->GetColorPassInfo() <= 0) {
    ShowAlert(notEnoughTicket);
    return;
  }
  int now = wallet->SubColorPass(1);
  if (colorPassAmountLabel) colorPassAmountLabel->text = Util::convertNumberShort(now);
  UnlockColorItem();
}

// The variant becomes owned; it is not worn until the player taps it again.
void CoordiManager::UnlockColorItem() {
  if (!Category(colorCategoryNum)) {
    eng::log::error("coordi", "UnlockColorItem: no colour was chosen");
    return;
  }
  eng::Prefs::SetInt("unlockedItemColorInfo_" + std::to_string(colorCategoryNum) + "-" + colorItemIndex, 0);
  eng::Prefs::Save();
  if (ClothesDB* db = ClothesDB::instance())
    for (auto& item : db->List(colorCategoryNum))
      for (auto& v : item.color)
        if (v.index == colorItemIndex) v.isLock = false;
  if (ColorListMng* list = colorList(colorCategoryNum))
    for (size_t a = 0; a < list->buttonCount(); ++a)
      if (Item* b = list->button(static_cast<int>(a)); b && b->index == colorItemIndex) {
        if (eng::GameObject* lock = b->gameObject()->FindChild("Lock")) lock->SetActive(false);
        b->isLock = false;
      }
}

// ---------------------------------------------------------------- navigation, sound, system

void CoordiManager::goMain() { Navigation::Go(kSceneHome); }
void CoordiManager::goShop() { Navigation::Go(kSceneShop); }

void CoordiManager::BackAction() {
  if (Capture* capture = Capture::instance(); capture && capture->FrameShown()) {
    capture->CancelCapture();
    return;
  }
  Screen::BackAction();
}

void CoordiManager::ThumbnailCapture() {
  Capture* capture = Capture::instance();
  if (!capture) {
    eng::log::error("coordi", "ThumbnailCapture: no capture in this scene");
    return;
  }
  capture->ThumbnailCapture();
  // The look's picture could not be written (a full disk): the save button says so here, rather
  // than the slot screen finding an older picture.
  if (!capture->lastSaveSucceeded()) {
    ShowAlert(CaptureFailedText(playLang));
    StayThisPress();
  }
}

void CoordiManager::OpenAppSetting() {
  auto* host = world().findModule<eng::Host>();
  if (!host || !host->android) {
    eng::log::error("coordi", "OpenAppSetting: no Android bridge");
    return;
  }
  host->android->openAppSettings();
}

void CoordiManager::PlayClick() { Navigation::PlayClick(); }

void CoordiManager::ChangeSoundOptions() {
  if (SoundManager* sound = SoundManager::instance()) sound->ChangeSoundOptions();
  refreshSoundButton();
}

void CoordiManager::PlayFx(std::string ac) {
  if (SoundManager* sound = SoundManager::instance()) sound->PlayOneTime(ac);
}

void CoordiManager::refreshSoundButton() {
  SoundManager* sound = SoundManager::instance();
  if (!soundButtonImage || !sound) return;
  const eng::Sprite& s = sound->soundIsOn != 0 ? imgSoundOn : imgSoundOff;
  if (s) soundButtonImage->sprite = s;
}

void CoordiManager::refreshBalances() {
  Util* wallet = Util::instance();
  if (!wallet) return;
  if (jewelAmountLabel) jewelAmountLabel->text = Util::convertNumber(wallet->GetJewelInfo());
  if (coinAmountLabel) coinAmountLabel->text = Util::convertNumber(wallet->GetCoinInfo());
  if (colorPassAmountLabel) colorPassAmountLabel->text = Util::convertNumberShort(wallet->GetColorPassInfo());
}

// ---------------------------------------------------------------- language

void CoordiManager::setLanguage() {
  std::initializer_list<std::string_view> known{"kr", "jp", "en", "es", "fr", "de", "ru", "it", "cn", "tw", "vi", "th"};
  const coordi::Texts& t = coordi::TextsFor(ApplyLanguage(playLang, known));
  auto set = [](eng::Ref<eng::ui::Text>& field, const char* text) {
    if (field && text) field->text = text;
  };
  set(txtCloseTitle, t.closeTitle);
  set(txtCloseContent, t.closeContent);
  set(txtCloseOK, t.closeOK);
  set(txtCloseCancel, t.closeCancel);
  set(txtResetTitle, t.resetTitle);
  set(txtResetContent, t.resetContent);
  set(txtResetOK, t.resetOK);
  set(txtResetCancel, t.resetCancel);
  set(txtSaveTitle, t.saveTitle);
  set(txtSaveContent, t.saveContent);
  set(txtSaveOK, t.saveOK);
  set(txtPermissionTitle, t.permissionTitle);
  set(txtPermissionContent, t.permissionContent);
  set(txtPermissionOK, t.permissionOK);
  set(txtAlertTitle, t.alertTitle);
  set(txtColorUnlockContent, t.colorUnlockContent);
  set(txtAlertOK, t.alertOK);
  if (t.notEnoughCoin) notEnoughCoin = t.notEnoughCoin;
  if (t.notEnoughTicket) notEnoughTicket = t.notEnoughTicket;
}

// ---------------------------------------------------------------- the clone

void CoordiManager::copyEntry(int category, int num, int num2) {
  ClothesDB* db = ClothesDB::instance();
  if (!clone || !db) return;
  const auto& list = db->List(category);
  if (num < 0 || num >= static_cast<int>(list.size())) return;
  clone->ShowEntry(*db, category, EntryOf(list[static_cast<size_t>(num)], num2));
  if (category == 5 || category == 6) clone->SetBodyUpperVisible(true);
}

void CoordiManager::copyItem(int category, int num) {
  ClothesDB* db = ClothesDB::instance();
  if (!clone || !db) return;
  const auto& list = db->List(category);
  if (num < 0 || num >= static_cast<int>(list.size())) return;
  clone->ShowEntry(*db, category, list[static_cast<size_t>(num)]);
  if (category == 5 || category == 6) clone->SetBodyUpperVisible(true);
}

void CoordiManager::copyAcc(int category, int num, bool on) {
  if (clone) clone->SetAccessory(category, num, on);  // a layer that does not exist is skipped
}

void CoordiManager::CopyBg(int num, int num2) {
  ClothesDB* db = ClothesDB::instance();
  if (clone && db) clone->ApplyBackground(*db, num, num2);
}

// ---------------------------------------------------------------- the rules

void CoordiManager::ExceptionHandling_OnePiece(const std::string& idx) {
  int variant = BodyTopTypeForOnepiece(idx);
  if (live) live->SetBodyTopType(variant);
  if (clone) clone->SetBodyTopType(variant);
}

void CoordiManager::ExceptionHandling_AccF(const std::string& idx) {
  int order = AccFSortingOrder(idx);
  if (live) live->SetAccFOrder(order);
  if (clone) clone->SetAccFOrder(order);
}

// ---------------------------------------------------------------- helpers

std::string CoordiManager::WornValue(int category, int position) const {
  const CategoryInfo* info = Category(category);
  if (!info) return "-1";
  return eng::Prefs::GetString(LookKey("Temp", category, position), std::string(info->fallback));
}

void CoordiManager::storeLook(int category, const std::string& value, int position) {
  eng::Prefs::SetString(LookKey("Temp", category, position), value);
  eng::Prefs::Save();
}

void CoordiManager::ShowCategoryNewMark(int category, bool on) { setActive(entryOf(CategoryNewBtns, category), on); }

void CoordiManager::setFrame(Item* button, bool selected) const {
  if (!button) return;
  size_t which = selected ? 1 : 0;
  if (which >= ItemBg.size() || !ItemBg[which]) return;
  if (auto* img = button->gameObject()->GetComponent<eng::ui::Image>()) img->sprite = ItemBg[which];
}

ItemListMng* CoordiManager::itemList(int category) const {
  eng::GameObject* page = entryOf(TabList, category);
  return page ? page->GetComponent<ItemListMng>() : nullptr;
}

ColorListMng* CoordiManager::colorList(int category) const {
  eng::GameObject* page = entryOf(ColorTabList, category);
  return page ? page->GetComponent<ColorListMng>() : nullptr;
}

Item* CoordiManager::listButton(int category, int position) const {
  ItemListMng* list = itemList(category);
  return list ? list->button(position) : nullptr;
}

Item* CoordiManager::colorButton(int category, int position) const {
  ColorListMng* list = colorList(category);
  return list ? list->button(position) : nullptr;
}

void CoordiManager::showItem(int category, int k) {
  ClothesDB* db = ClothesDB::instance();
  if (!db) return;
  const auto& list = db->List(category);
  if (k < 0 || k >= static_cast<int>(list.size())) return;
  if (live) live->ShowEntry(*db, category, list[static_cast<size_t>(k)]);
  copyItem(category, k);
}

}  // namespace game

ENG_COMPONENT_NAMED(game::CoordiManager, CoordiManager)
