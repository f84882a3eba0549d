/*
 * Runs the dressing room screen: tabs, item and colour lists, the working look, its history,
 * colour purchases and labels. Taps reach Wear or WearColor, which pass a LookChange to change();
 * that asks LookModel for the result, stores it, records a history step, redraws both characters
 * and updates the marks on the buttons. Nothing is drawn until LateUpdate finds the catalogue and
 * the item lists ready and calls setItemState; the dice, undo and redo wait for that through
 * isLoaded. Opening a colour list depends on the item position and tab that showColourButton
 * stored beforehand.
 */
#include "game/dressing/CoordiManager.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Host.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/Store.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "game/dressing/ColorListMng.hpp"
#include "game/dressing/Item.hpp"
#include "game/dressing/ItemListMng.hpp"
#include "game/dressing/LookModel.hpp"
#include "game/dressing/RoomCamera.hpp"
#include "game/foundation/BeforeScene.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/foundation/Util.hpp"
#include "game/services/SoundManager.hpp"
#include "game/wardrobe/Item2.hpp"

namespace game {


namespace {
// An unknown category counts as single choice.
bool isMulti(int n) {
  const CategoryInfo* info = Category(n);
  return info && info->multiSelect;
}
// The item number as text: "101" of "101_3".
std::string itemNumberText(const std::string& idx) { return idx.substr(0, idx.find('_')); }

// Gives null for an index out of range as well as for an empty entry. With the null checks in
// setActive, a tab or mark the scene lacks is simply passed over.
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

void scrollToTop(eng::GameObject* view) {
  if (auto* scroll = view ? view->GetComponent<eng::ui::ScrollRect>() : nullptr) {
    // Movement is stopped first, or a fling still under way would carry the list off the top
    // again.
    scroll->StopMovement();
    scroll->setVerticalNormalizedPosition(1);
  }
}
}  // namespace

// ---------------------------------------------------------------- fields and settings

void CoordiManager::Describe(eng::TypeBuilder<CoordiManager>& t) {
  DescribeScreen(t);
  t.field("live", &CoordiManager::live).field("clone", &CoordiManager::clone);
  t.field("previewBackgroundSize", &CoordiManager::previewBackgroundSize);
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

  // Methods registered as operations by name. Helpers such as change and showWholeLook are not
  // among them.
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
  // With one touch at a time, two items cannot be tapped at once.
  eng::Input::setMultiTouchEnabled(false);
  // The catalogue's buttons wear what is tapped in the room that is open, if any.
  Item2::SetWearHandler([](int category, const std::string& index, int num) {
    // The room is looked up on each tap and not captured, so the handler stays valid after this
    // room is gone and then does nothing.
    if (CoordiManager* room = CoordiManager::instance()) room->Wear(category, index, num);
  });
}

void CoordiManager::Start() {
  refreshBalances();
  if (BottomUI) BottomUI->rect.anchoredPosition = {0, 0};
  SlotNum = CurrentSlotPrefix();
  if (live && live->Bg11) live->Bg11->SetActive(false);
  // setLanguage reads playLang, so the language has to be chosen first.
  playLang = ChooseLanguage(DeviceMapping::KoreanJapaneseEnglish);
  setLanguage();
  // Holds back the dice, undo, redo and history steps until setItemState has drawn the first look.
  isLoaded = false;
  if (ClothesDB* db = ClothesDB::instance())
    for (int n = 1; n <= kCategoryCount; ++n)
      if (isMulti(n)) {
        // One mark per catalogue item, since several can be worn together. If the catalogue is
        // still empty here, markParts enlarges the lists when it needs to.
        SelectedItemAcc[static_cast<size_t>(n)].assign(db->List(n).size(), nullptr);
        SelectedItemAccColor[static_cast<size_t>(n)].assign(db->List(n).size(), nullptr);
      }
  BeforeScene::Record(kSceneCoordi);
  refreshSoundButton();
}

// The look is drawn at the end of the first frame in which the catalogue is complete and
// every item list has been built; every frame the lists get the rows their columns need.
void CoordiManager::LateUpdate() {
  FitListRows(ScrollContent.get(), ItemListMng::RowHeight);
  FitListRows(ColorScrollContent.get(), ColorListMng::RowHeight);
  if (isLoaded) return;
  ClothesDB* db = ClothesDB::instance();
  if (!db || !db->isLoaded) return;
  // Compared with the number of tab pages that hold an item list, so a scene with fewer pages is
  // not kept waiting for the rest.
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

// The look of the slot on show is drawn as it is stored and becomes the working look.
void CoordiManager::setItemState() {
  ClothesDB* db = ClothesDB::instance();
  eng::Store* store = world().store;
  if (!db || !store) return;
  const LookModel model(*db);
  const std::string prefix = CurrentSlotPrefix();
  // What is drawn and marked below comes from this snapshot and not from the store, so writing the
  // working look in between cannot change it.
  const LookSnapshot shownKeys = ReadLook(*store, *db, prefix);
  const LookSource shown = LookIn(shownKeys, prefix);
  {
    eng::Prefs::Action action("the look on show taken as the working look");
    // The braces end the action here, so the writes are grouped and finished before any drawing
    // starts.
    WriteLook(*store, model.KeysToStore(model.Adopt(model.Read(*store), shown)));
  }
  for (CharacterRig* rig : {live.get(), clone.get()})
    if (rig) rig->Draw(*db, shown);
  // Has to follow the drawing, which gives a tiled background the rig's own size again.
  fitPreviewBackground();
  markParts(model.Parts(), shown);
  isLoaded = true;
  // Taking over the slot's look is not a step the player can undo, so the history starts empty.
  lookHistory.Clear();
  refreshHistoryButtons();
  // Comes last because SelectCategory reads the working look written above.
  ResetCategory();
}

// ---------------------------------------------------------------- tabs and the mapping functions

void CoordiManager::ResetCategory() {
  // Entry 0 is skipped, as categories count from 1. The stored flag for category 5, for example,
  // is isNewCategoryItem5, and 1 shows the mark.
  for (int n = 1; n < static_cast<int>(CategoryNewBtns.size()); ++n)
    ShowCategoryNewMark(n, eng::Prefs::GetInt("isNewCategoryItem" + std::to_string(n), 0) == 1);
  SelectCategory(1);
}

// Switches to a tab and brings its marks, colour button and scrolling up to date. It is also
// called for the tab already open after a whole look was replaced.
void CoordiManager::SelectCategory(int num) {
  // Tested before anything is hidden, so a wrong number leaves the open tab as it was.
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
  // shownCategory compares against this object to find out which tab is open.
  CurrentList = entryOf(TabList, num);
  // Hidden first and offered again below if something worn here comes in colours, so the button of
  // the previous tab does not linger.
  setActive(BtnColor, false);

  // The marks follow what is on the character, the working look; the colour button is offered
  // for the worn item, or of several worn accessories for the one listed highest.
  const LookSource worn = [this](int category, int position) { return WornValue(category, position); };
  if (!isMulti(num)) {
    itemIdx = WornValue(num);
    markParts({{num, -1}}, worn);
    Item* b = SelectedItem[static_cast<size_t>(num)].get();
    // For a single-choice category the worn item's own ColorMark tells whether it comes in
    // colours, so this has to follow markParts, which sets SelectedItem.
    eng::GameObject* mark = b ? b->gameObject()->FindChild("ColorMark") : nullptr;
    if (mark && mark->activeSelf()) showColourButton(num, GetIndexOfAllCategory(num - 1, itemIdx));
  } else if (ItemListMng* list = itemList(num); list && list->buttonCount() > 0 && db) {
    std::vector<LookPart> parts;
    int offer = -1;
    for (int i = 0, count = static_cast<int>(db->List(num).size()); i < count; ++i) {
      parts.push_back({num, i});
      // A later match replaces an earlier one: with coloured items worn at positions 2 and 5,
      // position 5 is offered. An item with a single variant leaves no choice and does not count.
      if (WornValue(num, i) != "-1" && db->List(num)[static_cast<size_t>(i)].color.size() > 1) offer = i;
    }
    markParts(parts, worn);
    if (offer >= 0) showColourButton(num, offer);
  }

  // Opening a tab clears its stored flag, so ResetCategory hides the mark next time unless the
  // flag has been set again.
  eng::Prefs::SetInt("isNewCategoryItem" + std::to_string(num), 0);
  eng::Prefs::Save();
  // The height is set before scrolling, because the scroll position is a fraction of the content's
  // height.
  if (ScrollContent) ScrollContent->rect.sizeDelta.y = static_cast<float>(itemListHeight[static_cast<size_t>(num)]);
  if (listScrollbar) listScrollbar->value = 1;
  scrollToTop(ScrollView.get());
  // Selecting a tab also leaves an open colour list and brings the item list back.
  CloseColorList();
}

void CoordiManager::OpenAll() {
  eng::Prefs::SetInt("OpenAll", 1);
  eng::Prefs::Save();
  Navigation::Go(kSceneHome);
}

// Gives the position among the list's buttons, for a category counted from 0. Item numbers are
// compared without the variant, so "101_3" finds the button of item 101. "-1" gives -1, but an
// item that is not found gives 0, the same as the first button.
int CoordiManager::GetIndexOfMyCategory(int c, const std::string& idx) const {
  if (idx == "-1") return -1;
  ItemListMng* list = itemList(c + 1);
  if (!list) return 0;
  const std::string number = itemNumberText(idx);
  for (size_t p = 0; p < list->buttonCount(); ++p)
    if (Item* b = list->button(static_cast<int>(p)); b && itemNumberText(b->index) == number) return static_cast<int>(p);
  return 0;
}

// Searches the whole catalogue list, so its result can index db->List, whereas
// GetIndexOfMyCategory counts the buttons on the page.
int CoordiManager::GetIndexOfAllCategory(int c, const std::string& idx) const {
  ClothesDB* db = ClothesDB::instance();
  return db ? ResolveItemPosition(db->List(c + 1), idx) : 0;
}

// num is the item's catalogue position and the result a position among its variants. A position
// outside the list gives 0.
int CoordiManager::GetIndexOfAllColorList(int c, int num, const std::string& idx) const {
  if (idx == "-1") return -1;
  ClothesDB* db = ClothesDB::instance();
  if (!db) return 0;
  const auto& list = db->List(c + 1);
  if (num < 0 || num >= static_cast<int>(list.size())) return 0;
  return ResolveColorPosition(list[static_cast<size_t>(num)], idx);
}

// Compares the full index, variant included, among the buttons now in the colour list. "-1" gives
// -1 and no match gives 0.
int CoordiManager::GetIndexOfMyColorList(int c, const std::string& idx) const {
  if (idx == "-1") return -1;
  ColorListMng* list = colorList(c + 1);
  if (!list) return 0;
  for (size_t q = 0; q < list->buttonCount(); ++q)
    if (Item* b = list->button(static_cast<int>(q)); b && b->index == idx) return static_cast<int>(q);
  return 0;
}


// ---------------------------------------------------------------- wearing items and colours

void CoordiManager::Wear(int n, const std::string& idx, int arrayNum) {
  eng::Prefs::Action action("an item worn or taken off");  // the look and the item's new mark together
  // change() decides whether the tap puts the item on or takes it off; the rest of this method
  // follows its outcome.
  const LookEdit edit = change(LookChange::Wear(n, idx));
  if (edit.outcome == LookEdit::Outcome::TookOff) {
    if (!isMulti(n)) selectedColorArrayNum = 0;
    // Nothing is left on to colour after the tap, so the button goes. In a group this holds even
    // while other accessories are still worn.
    setActive(BtnColor, false);
    return;
  }
  if (edit.outcome != LookEdit::Outcome::PutOn) return;
  ClothesDB::Item& item = ClothesDB::instance()->List(n)[static_cast<size_t>(edit.item)];
  // The button is found by its place in the list, which need not equal the catalogue position in
  // edit.item.
  clearNewMark(n, item, listButton(n, GetIndexOfMyCategory(n - 1, idx)));
  offerColors(n, arrayNum);
}

// The counterpart of Wear for a tap in the colour list. Here arrayNum is a position among the
// item's variants, while in Wear it is the item's position in the catalogue.
void CoordiManager::WearColor(int n, const std::string& idx, int arrayNum) {
  eng::Prefs::Action action("a colour worn or taken off");
  const LookEdit edit = change(LookChange::Colour(n, idx));
  if (edit.outcome == LookEdit::Outcome::TookOff) {
    if (isMulti(n)) return;  // the list stays open for another colour
    if (n == 5) selectedColorArrayNum = 0;
    // With a single-choice item taken off, the list has nothing worn to show, so it closes
    // together with the colour button.
    closeColors();
    return;
  }
  if (edit.outcome != LookEdit::Outcome::PutOn) return;
  ClothesDB::Item& item = ClothesDB::instance()->List(n)[static_cast<size_t>(edit.item)];
  Item* button = colorButton(n, GetIndexOfMyColorList(n - 1, idx));
  if (isMulti(n)) clearNewMark(n, item, button);  // a group's new mark is the item's own
  else if (arrayNum >= 0 && arrayNum < static_cast<int>(item.color.size()))
    clearNewMark(n, item.color[static_cast<size_t>(arrayNum)], button);
}

// One change of the working look: the model says what it becomes, the store keeps it at once,
// the history takes one step, the characters and the lists show it.
LookEdit CoordiManager::change(const LookChange& what, bool step, const LookSnapshot* current) {
  ClothesDB* db = ClothesDB::instance();
  eng::Store* store = world().store;
  if (!db || !store) return {};
  const LookModel model(*db);
  // Undo and redo have just read the working look and pass it in, which saves a second read of the
  // store.
  const LookSnapshot before = current ? *current : WorkingLook();  // the working look, and the slot on show
  LookEdit edit = model.Apply(before, what);
  // A change without effect leaves the store, the history and the drawing untouched.
  if (edit.outcome == LookEdit::Outcome::Nothing) return edit;
  const LookSnapshot keys = model.KeysToStore(edit);
  {
    // The store is written in a scope of its own, so the change is kept before the history and the
    // characters show it.
    eng::Prefs::Action action("a change of the look");
    WriteLook(*store, keys);
  }
  // Undo and redo pass step as false, since they move through existing steps; recording them would
  // add new ones.
  if (step && isLoaded) {
    // Builds the full look after the change by laying the written keys over the old one: {a:1,
    // b:2} with b written as 3 gives {a:1, b:3}. Both ends of a step are therefore complete looks.
    LookSnapshot after = before;
    for (const auto& [key, value] : keys) after[key] = value;
    lookHistory.Record(before, after);
    refreshHistoryButtons();
  }
  const LookSource worn = LookIn(edit.look, model.prefix());
  const CharacterRig::Drawing how{true, edit.backgroundFromColourList};
  const bool whole = edit.outcome == LookEdit::Outcome::Whole;
  // markParts touches just the parts it is given, so for a whole look the old marks are removed
  // everywhere first.
  if (whole) clearMarks();
  for (CharacterRig* rig : {live.get(), clone.get()}) {
    if (!rig) continue;
    if (whole) rig->Draw(*db, worn, how);
    else rig->DrawParts(*db, worn, edit.parts, how);
  }
  // Needed after each redraw, because the rig's background rule sets the tile size anew.
  fitPreviewBackground();
  markParts(edit.parts, worn);
  return edit;
}

// The list buttons of the parts follow the look: the worn item's button carries the selected
// frame, as does the worn variant's in an open colour list; every other button the normal one.
void CoordiManager::markParts(const std::vector<LookPart>& parts, const LookSource& worn) {
  for (const LookPart& part : parts) {
    const int n = part.category;
    const size_t k = static_cast<size_t>(n);
    // Position -1 stands for a single-choice category; 0 or more names one item of a group.
    const bool multi = part.position >= 0;
    // Enlarged before the references below are taken, as a resize would leave them dangling.
    // Position 5 in a list of 3 makes it 6 long.
    if (multi && SelectedItemAcc[k].size() <= static_cast<size_t>(part.position)) {
      SelectedItemAcc[k].resize(static_cast<size_t>(part.position) + 1);
      SelectedItemAccColor[k].resize(static_cast<size_t>(part.position) + 1);
    }
    // References to the stored marks, so assigning to them below updates the member lists
    // themselves.
    ButtonRef& mark = multi ? SelectedItemAcc[k][static_cast<size_t>(part.position)] : SelectedItem[k];
    ButtonRef& colourMark = multi ? SelectedItemAccColor[k][static_cast<size_t>(part.position)] : SelectedItemColor[k];
    const std::string value = worn(n, part.position);
    // A part taken off has no button, so its mark becomes null and the old frame is simply
    // removed.
    Item* b = value == "-1" ? nullptr : listButton(n, GetIndexOfMyCategory(n - 1, value));
    // The old frame comes off before the new one goes on. When both are the same button, the
    // reverse order would leave the worn item unframed.
    setFrame(mark.get(), false);
    mark = b;
    setFrame(b, true);
    ColorListMng* colours = colorList(n);
    // Skips a colour list that is empty or, for a group, shows the variants of another item than
    // this part.
    if (!colours || colours->buttonCount() == 0 || (multi && colours->itemPosition() != part.position)) continue;
    colourMark = nullptr;
    for (size_t q = 0; q < colours->buttonCount(); ++q)
      if (Item* c = colours->button(static_cast<int>(q))) {
        // Sets both states, so the variant worn before loses its frame in the same pass.
        setFrame(c, c->index == value);
        if (c->index == value) colourMark = c;
      }
  }
}

// Nothing marked: every button of every list with the normal frame.
void CoordiManager::clearMarks() {
  for (int n = 1; n <= kCategoryCount; ++n) {
    if (ItemListMng* list = itemList(n))
      for (size_t p = 0; p < list->buttonCount(); ++p) setFrame(list->button(static_cast<int>(p)), false);
    if (ColorListMng* colours = colorList(n))
      for (size_t q = 0; q < colours->buttonCount(); ++q) setFrame(colours->button(static_cast<int>(q)), false);
    const size_t k = static_cast<size_t>(n);
    SelectedItem[k] = nullptr;
    SelectedItemColor[k] = nullptr;
    // The marks are emptied but the lists keep their length, one place per item.
    for (auto& mark : SelectedItemAcc[k]) mark = nullptr;
    for (auto& mark : SelectedItemAccColor[k]) mark = nullptr;
  }
}

// Accepts a whole item as well as a variant, since callers pass either by the same reference type.
void CoordiManager::clearNewMark(int n, ClothesDB::Color& entry, Item* button) {
  ClothesDB* db = ClothesDB::instance();
  // When MarkSeen returns false the icons are left as they are.
  if (!db || !db->MarkSeen(n, entry)) return;
  if (button)
    if (eng::GameObject* mark = button->gameObject()->FindChild("NewIcon")) mark->SetActive(false);
  // Once the last new entry of a category has been seen, the tab loses its mark too. The counter
  // starts at 0 for category 1.
  if (db->categoryNewCnt[static_cast<size_t>(n - 1)] <= 0) ShowCategoryNewMark(n, false);
}

// The colour button, for catalogue item `arrayNum` when it comes in colours.
void CoordiManager::offerColors(int n, int arrayNum) {
  // Remembered even when the item has no colours, so the selection follows the last item put on.
  selectedColorArrayNum = arrayNum;
  ClothesDB* db = ClothesDB::instance();
  const auto* list = db ? &db->List(n) : nullptr;
  if (list && arrayNum >= 0 && arrayNum < static_cast<int>(list->size()) && (*list)[static_cast<size_t>(arrayNum)].color.size() > 1)
    showColourButton(n, arrayNum);
  else
    setActive(BtnColor, false);
}

// Prepares what OpenColorList needs: the item position that ColorListMng reads back, and the tab
// page to show.
void CoordiManager::showColourButton(int n, int position) {
  selectedColorArrayNum = position;
  setActive(BtnColor, true);
  currentColorTab = entryOf(ColorTabList, n);
}


// ---------------------------------------------------------------- reset and whole looks: dice, undo, redo

void CoordiManager::ResetChar() {
  // The action encloses the one inside change(), so the whole reset is handled as one.
  eng::Prefs::Action action("the look reset");
  change(LookChange::ResetAll());
  // The open colour list may belong to an item the reset has taken off, so it closes along with
  // its button.
  closeColors();
  ClosePopup();
}

void CoordiManager::RollRandomLook() {
  ClothesDB* db = ClothesDB::instance();
  if (!db || !isLoaded) return;
  // Passes true so that a roll becomes a history step and can be undone.
  ApplyLook(RandomLook(*db, world().random, randomChances), true);
}

void CoordiManager::UndoLook() {
  if (!isLoaded) return;
  const LookSnapshot now = WorkingLook();
  // The present look goes to the history, so that redo can return to it, and to change() as its
  // starting point.
  if (std::optional<LookSnapshot> back = lookHistory.Undo(now)) showWholeLook(*back, false, &now);
  // change() refreshes the buttons just when it records a step, so undo and redo have to do it
  // themselves.
  refreshHistoryButtons();
}

// Mirrors UndoLook with the history going forward.
void CoordiManager::RedoLook() {
  if (!isLoaded) return;
  const LookSnapshot now = WorkingLook();
  if (std::optional<LookSnapshot> next = lookHistory.Redo(now)) showWholeLook(*next, false, &now);
  refreshHistoryButtons();
}

void CoordiManager::ApplyLook(const LookSnapshot& look, bool step) { showWholeLook(look, step, nullptr); }

void CoordiManager::showWholeLook(const LookSnapshot& look, bool step, const LookSnapshot* current) {
  change(LookChange::Replace(look), step, current);
  // The open tab follows: its marks, its colour button; an open colour list closes.
  SelectCategory(shownCategory());
}

// Reads the store afresh on each call; without a catalogue or a store the snapshot is empty.
LookSnapshot CoordiManager::WorkingLook() const {
  ClothesDB* db = ClothesDB::instance();
  eng::Store* store = world().store;
  return db && store ? LookModel(*db).Read(*store) : LookSnapshot{};
}

// A tiled pattern in the preview covers what a picture would, not the rig's larger area: the
// mirror's window is cut to a picture's shape and nothing of the pattern shows round its frame.
void CoordiManager::fitPreviewBackground() {
  // A zero or negative size in the settings turns this fitting off.
  if (!clone || previewBackgroundSize.x <= 0 || previewBackgroundSize.y <= 0) return;
  if (eng::SpriteRenderer* bg = clone->Bg.get(); bg && bg->drawMode == eng::SpriteDrawMode::Tiled)
    bg->size = previewBackgroundSize;
}

// A button is enabled exactly when the history has a step in its direction; a button missing from
// the scene is skipped.
void CoordiManager::refreshHistoryButtons() {
  auto enable = [](const eng::Ref<eng::GameObject>& go, bool on) {
    if (auto* b = go ? go->GetComponent<eng::ui::Button>() : nullptr) b->interactable = on;
  };
  enable(BtnUndo, lookHistory.CanUndo());
  enable(BtnRedo, lookHistory.CanRedo());
}

// Finds the open tab by comparing CurrentList with the pages. Before any tab has been selected it
// answers 1.
int CoordiManager::shownCategory() const {
  for (int n = 1; n <= kCategoryCount; ++n)
    if (CurrentList && CurrentList.get() == entryOf(TabList, n)) return n;
  return 1;
}


// ---------------------------------------------------------------- colour lists and variants

void CoordiManager::OpenColorList() {
  // Swaps the item list for the colour list, then empties, fills, marks and sizes it in that
  // order.
  setActive(ScrollView, false);
  setActive(ScrollViewLine, false);
  setActive(ColorScrollView, true);
  setActive(ColorScrollViewLine, true);
  setActive(BtnColorBack, true);
  for (int n = 1; n <= kCategoryCount; ++n) {
    setActive(entryOf(ColorTabList, n), false);
    // Clears the lists of all categories, the one about to be shown included, because
    // CreateItemButtons appends to what is there.
    if (ColorListMng* list = colorList(n)) list->Clear();
  }
  if (!currentColorTab) return;
  ColorListMng* list = currentColorTab->GetComponent<ColorListMng>();
  if (!list) return;
  // Must run before the marking and sizing below: it makes the buttons and reports the height kept
  // in colorListHeight.
  list->CreateItemButtons();
  currentColorTab->SetActive(true);
  const int n = list->categoryNumber();
  // The worn variant's button is the colour mark of this list.
  if (n > 0) markParts({{n, isMulti(n) ? list->itemPosition() : -1}}, [this](int c, int p) { return WornValue(c, p); });
  if (ColorScrollContent && n > 0) ColorScrollContent->rect.sizeDelta.y = static_cast<float>(colorListHeight[static_cast<size_t>(n)]);
  scrollToTop(ColorScrollView.get());
}

// Hides the colour page without removing its buttons; those go at the next OpenColorList.
void CoordiManager::CloseColorList() {
  setActive(ScrollView, true);
  setActive(ScrollViewLine, true);
  setActive(ColorScrollView, false);
  setActive(ColorScrollViewLine, false);
  setActive(BtnColorBack, false);
  setActive(currentColorTab, false);
}

// Also withdraws the colour button, for cases where no coloured item is left to open.
void CoordiManager::closeColors() {
  CloseColorList();
  setActive(BtnColor, false);
}


// ---------------------------------------------------------------- colour unlock

void CoordiManager::ShowColorUnlockPopup() {
  // Shows the same field that UnlockColorByCoin charges, so the price on the popup and the amount
  // taken agree.
  if (txtColorUnlockCoin) txtColorUnlockCoin->text = std::to_string(colorOpenCoast);
  OpenPopup(PopupUnlockColor.get());
}

void CoordiManager::UnlockColorByCoin() {
  eng::Prefs::Action action("a colour bought with coins");  // all of it in one commit
  // Closed before the balance is checked, so that the alert for too few coins opens after the
  // purchase popup has gone.
  ClosePopup();
  Util* wallet = Util::instance();
  if (!wallet) return;
  // A balance equal to the price is enough: with a price of 50, 50 coins pass and 49 bring the
  // alert.
  if (wallet->GetCoinInfo() < colorOpenCoast) {
    ShowAlert(notEnoughCoin);
    return;
  }
  int now = wallet->SubCoin(colorOpenCoast);
  // Uses the balance returned by the deduction, so the label needs no second read.
  if (coinAmountLabel) coinAmountLabel->text = Util::convertNumber(now);
  UnlockColorItem();
}

void CoordiManager::UnlockColorByTicket() {
  eng::Prefs::Action action("a colour bought with a pass");  // all of it in one commit
  ClosePopup();
  Util* wallet = Util::instance();
  if (!wallet) return;
  // A colour costs one pass, so any balance above zero will do.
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
  if (ClothesDB* db = ClothesDB::instance()) db->UnlockColour(colorCategoryNum, colorItemIndex);
  // The catalogue keeps the ownership; the buttons in the open list just lose their lock, so the
  // list is not rebuilt.
  if (ColorListMng* list = colorList(colorCategoryNum)) list->ShowUnlocked(colorItemIndex);
}

// ---------------------------------------------------------------- navigation, sound, system

void CoordiManager::goMain() { Navigation::Go(kSceneHome); }
void CoordiManager::goShop() { Navigation::Go(kSceneShop); }

void CoordiManager::BackAction() {
  // An open camera frame takes the press for itself; the usual back behaviour runs when there was
  // none to close.
  if (RoomCamera* camera = RoomCamera::Of(world()); camera && camera->CloseFrame()) return;
  Screen::BackAction();
}

void CoordiManager::ThumbnailCapture() {
  RoomCamera* camera = RoomCamera::Of(world());
  if (!camera) {
    eng::log::error("coordi", "ThumbnailCapture: no capture in this scene");
    return;
  }
  // The look's picture could not be written (a full disk): the save button says so here, rather
  // than the slot screen finding an older picture.
  if (!camera->WriteLookThumbnail()) {
    ShowAlert(camera->ThumbnailFailedText(playLang));
    StayThisPress();
  }
}

// Changes the title alone; the popup's text stays as setLanguage set it.
void CoordiManager::ShowPhotoSaved(bool saved) {
  if (txtSaveTitle) txtSaveTitle->text = saved ? savedTitle : saveFailedTitle;
}

void CoordiManager::OpenAppSetting() {
  auto* host = world().findModule<eng::Host>();
  // The Android bridge can be absent even where a host exists, so both are tested before use.
  if (!host || !host->android) {
    eng::log::error("coordi", "OpenAppSetting: no Android bridge");
    return;
  }
  host->android->openAppSettings();
}

void CoordiManager::PlayClick() { Navigation::PlayClick(); }

void CoordiManager::ChangeSoundOptions() {
  if (SoundManager* sound = SoundManager::instance()) sound->ChangeSoundOptions();
  // Follows the switch, because the icon is chosen from the manager's new state.
  refreshSoundButton();
}

void CoordiManager::PlayFx(std::string ac) {
  if (SoundManager* sound = SoundManager::instance()) sound->PlayOneTime(ac);
}

void CoordiManager::refreshSoundButton() {
  SoundManager* sound = SoundManager::instance();
  if (!soundButtonImage || !sound) return;
  const eng::Sprite& s = sound->soundIsOn != 0 ? imgSoundOn : imgSoundOff;
  // A picture missing from the settings leaves the button as it looks now.
  if (s) soundButtonImage->sprite = s;
}

// Reads all three balances at the start; after a purchase the unlock methods update their own
// label. Colour passes use the short number format.
void CoordiManager::refreshBalances() {
  Util* wallet = Util::instance();
  if (!wallet) return;
  if (jewelAmountLabel) jewelAmountLabel->text = Util::convertNumber(wallet->GetJewelInfo());
  if (coinAmountLabel) coinAmountLabel->text = Util::convertNumber(wallet->GetCoinInfo());
  if (colorPassAmountLabel) colorPassAmountLabel->text = Util::convertNumberShort(wallet->GetColorPassInfo());
}

// ---------------------------------------------------------------- language

void CoordiManager::setLanguage() {
  // Returns the language code that the text lookups below need.
  const std::string code = ApplyLanguage(playLang);
  // Adds the screen's prefix, so "closeTitle" is looked up as "coordi.closeTitle". Labels the
  // scene does not have are skipped.
  auto set = [&](eng::Ref<eng::ui::Text>& field, const char* name) {
    if (field) field->text = Tr(code, std::string("coordi.") + name);
  };
  set(txtCloseTitle, "closeTitle");
  set(txtCloseContent, "closeContent");
  set(txtCloseOK, "closeOK");
  set(txtCloseCancel, "closeCancel");
  set(txtResetTitle, "resetTitle");
  set(txtResetContent, "resetContent");
  set(txtResetOK, "resetOK");
  set(txtResetCancel, "resetCancel");
  set(txtSaveTitle, "saveTitle");
  set(txtSaveContent, "saveContent");
  set(txtSaveOK, "saveOK");
  set(txtPermissionTitle, "permissionTitle");
  set(txtPermissionContent, "permissionContent");
  set(txtPermissionOK, "permissionOK");
  set(txtAlertTitle, "alertTitle");
  set(txtColorUnlockContent, "colorUnlockContent");
  set(txtAlertOK, "alertOK");
  // These texts are kept as strings, not put on labels, because ShowPhotoSaved and the purchase
  // alerts choose among them later.
  savedTitle = Tr(code, "coordi.saveTitle");
  saveFailedTitle = Tr(code, "coordi.saveFailedTitle");
  notEnoughCoin = Tr(code, "coordi.notEnoughCoin");
  notEnoughTicket = Tr(code, "coordi.notEnoughTicket");
  // Each alert brings its own message; until one does, the popup holds the commonest.
  if (txtAlertContent) txtAlertContent->text = notEnoughCoin;
}

// ---------------------------------------------------------------- helpers

std::string CoordiManager::WornValue(int category, int position) const {
  // Reads the working look, stored under the "Temp" prefix. A key not stored yet gives the
  // category's fallback, and an unknown category gives "-1", the value for nothing worn.
  const CategoryInfo* info = Category(category);
  if (!info) return "-1";
  return eng::Prefs::GetString(LookKey("Temp", category, position), std::string(info->fallback));
}

void CoordiManager::ShowCategoryNewMark(int category, bool on) { setActive(entryOf(CategoryNewBtns, category), on); }

// ItemBg holds the normal background at 0 and the selected one at 1. If the wanted one is missing,
// the button keeps its picture.
void CoordiManager::setFrame(Item* button, bool selected) const {
  if (!button) return;
  size_t which = selected ? 1 : 0;
  if (which >= ItemBg.size() || !ItemBg[which]) return;
  if (auto* img = button->gameObject()->GetComponent<eng::ui::Image>()) img->sprite = ItemBg[which];
}

// Looks the component up on each call. Null covers a missing page as well as a page without a
// list, and callers test for it.
ItemListMng* CoordiManager::itemList(int category) const {
  eng::GameObject* page = entryOf(TabList, category);
  return page ? page->GetComponent<ItemListMng>() : nullptr;
}

ColorListMng* CoordiManager::colorList(int category) const {
  eng::GameObject* page = entryOf(ColorTabList, category);
  return page ? page->GetComponent<ColorListMng>() : nullptr;
}

// The position counts buttons on the page, as GetIndexOfMyCategory returns it, not catalogue
// entries.
Item* CoordiManager::listButton(int category, int position) const {
  ItemListMng* list = itemList(category);
  return list ? list->button(position) : nullptr;
}

// Position -1, which GetIndexOfMyColorList gives for nothing worn, comes back as null from the
// list's range check.
Item* CoordiManager::colorButton(int category, int position) const {
  ColorListMng* list = colorList(category);
  return list ? list->button(position) : nullptr;
}


}  // namespace game

ENG_COMPONENT_NAMED(game::CoordiManager, CoordiManager)
