/*
 * Draws the title's character from stored choices and serves the buttons, popups and words around
 * it. Start takes the layers from the rig, fills the balance labels, reads the slot and sets the
 * language; it then leaves `isLoaded` false, so the next LateUpdate loads the sprite lists and
 * draws the slot once. The lists must come first, because stored names are turned into positions
 * in them. Apart from that, LateUpdate keeps trying to put on the scene's fixed accessories until
 * the clothes catalogue is loaded. The operations mostly pass on to navigation, sound and host
 * helpers.
 */
#include "game/hub/GameManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Host.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Graphics.hpp"
#include "game/dressing/LookModel.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/Util.hpp"
#include "game/hub/MainManager.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/hub/internal/HubSupport.hpp"
#include "game/services/SoundManager.hpp"
#include "game/wardrobe/Categories.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

namespace {
// The picture's own name, without its folder: what the name lists and name keys hold.
std::string shortName(const eng::Sprite& s) {
  // "coordi_list/eye/12" gives "12"; a name without a slash is kept whole.
  const std::string& full = s.name();
  size_t slash = full.rfind('/');
  return slash == std::string::npos ? full : full.substr(slash + 1);
}

// Names are pushed in the order of the images, so one index serves both lists. Sorting or
// filtering one alone would make a stored name show another picture.
void loadFolder(const char* folder, std::vector<eng::Sprite>& images, std::vector<std::string>* names) {
  images = eng::Resources::LoadAllSprites(folder);
  if (!names) return;
  names->clear();
  for (const eng::Sprite& s : images) names->push_back(shortName(s));
}
}  // namespace

// The drawing layers, the body objects and the sprite lists are not bound here: Start takes the
// first two from the rig, and LoadCodiImages fills the lists.
void GameManager::Describe(eng::TypeBuilder<GameManager>& t) {
  DescribeScreen(t);
  t.field("IntroUI", &GameManager::IntroUI).field("CurrencyUI", &GameManager::CurrencyUI).field("CodiTab", &GameManager::CodiTab);
  t.field("rig", &GameManager::rig);
  t.field("BgImageNames", &GameManager::BgImageNames);
  t.field("keyArtAccessories", &GameManager::keyArtAccessories);
  t.field("PopupExit", &GameManager::PopupExit).field("PopupAll", &GameManager::PopupAll);
  t.field("PopupPermission1", &GameManager::PopupPermission1);
  t.field("txtCloseTitle", &GameManager::txtCloseTitle).field("txtCloseContent", &GameManager::txtCloseContent);
  t.field("txtCloseOK", &GameManager::txtCloseOK).field("txtCloseCancel", &GameManager::txtCloseCancel);
  t.field("txtResetTitle", &GameManager::txtResetTitle).field("txtResetContent", &GameManager::txtResetContent);
  t.field("txtResetOK", &GameManager::txtResetOK).field("txtResetCancel", &GameManager::txtResetCancel);
  t.field("txtSaveTitle", &GameManager::txtSaveTitle).field("txtSaveContent", &GameManager::txtSaveContent);
  t.field("txtSaveOK", &GameManager::txtSaveOK);
  t.field("txtPermissionTitle", &GameManager::txtPermissionTitle);
  t.field("txtPermissionContent", &GameManager::txtPermissionContent);
  t.field("txtPermissionOK", &GameManager::txtPermissionOK);
  t.field("txtAlertTitle", &GameManager::txtAlertTitle).field("txtAlertContent", &GameManager::txtAlertContent);
  t.field("txtAlertOK", &GameManager::txtAlertOK);
  t.field("txtNetworkTitle", &GameManager::txtNetworkTitle).field("txtNetworkContent", &GameManager::txtNetworkContent);
  t.field("txtNetworkOK", &GameManager::txtNetworkOK);
  t.field("coinAmountLabel", &GameManager::coinAmountLabel).field("jewelAmountLabel", &GameManager::jewelAmountLabel);
  t.op("intoGame", &GameManager::intoGame).op("goMain", &GameManager::goMain);
  t.op("OpenAppSetting", &GameManager::OpenAppSetting);
  t.op("OpenLink1", &GameManager::OpenLink1).op("OpenLink2", &GameManager::OpenLink2);
  t.op("OpenLink3", &GameManager::OpenLink3).op("OpenLink4", &GameManager::OpenLink4);
  t.op("ChangeSoundOptions", &GameManager::ChangeSoundOptions).op("PlayClick", &GameManager::PlayClick);
  t.op("PlayFx", &GameManager::PlayFx);
  t.op("OpenPopup2", &GameManager::OpenPopup2).op("ClosePopup2", &GameManager::ClosePopup2);
  t.op("CloseAll", &GameManager::CloseAll);
}

// ---------------------------------------------------------------- lifecycle

void GameManager::Awake() {
  // A second copy removes its whole game object, not just this component, and leaves before it
  // changes the input setting.
  if (instance() != this) {
    world().Destroy(gameObject());
    return;
  }
  eng::Input::setMultiTouchEnabled(false);
}

void GameManager::Start() {
  // The preview is drawn on the rig's layers (made when the rig woke).
  if (CharacterRig* r = rig.get()) {
    // Without a rig these references stay empty, and the drawing methods skip an empty layer.
    HairBack = r->HairBack, TopBack = r->TopBack, Mouth = r->Mouth, Eye = r->Eye, Eyebrow = r->Eyebrow;
    HairFront = r->HairFront, Shoes = r->Shoes, Pants = r->Pants, Onepiece = r->Onepiece, TopFront = r->TopFront;
    // The preview's single accessory is drawn on the rig's AccF_Front layer, which is why the
    // scene's fixed accessories have to stay off group F.
    AccFront = r->AccF_Front, Bg = r->Bg, Bg11 = r->Bg11;
    // Kept as game objects rather than renderers, because a one-piece switches the body parts off
    // as a whole.
    if (r->BodyUpper) BodyUpper = r->BodyUpper->gameObject();
    if (r->BodyLower) BodyLower = r->BodyLower->gameObject();
    BgImageDefault = r->BgImageDefault;
  }
  Util* util = Util::instance();
  if (util) {
    // The labels are filled once, here; a balance that changes later does not reach them through
    // this class.
    SetText(coinAmountLabel, Util::convertNumber(util->GetCoinInfo()));
    SetText(jewelAmountLabel, Util::convertNumber(util->GetJewelInfo()));
  }
  if (world().scenes().activeSceneName() == "Intro") {
    if (auto* sound = SoundManager::instance()) sound->SetSoundSettings();
    // Set to 1 at each start of the "Intro" scene, whatever the key held before, and saved at
    // once.
    eng::Prefs::SetInt("CharSlot0", 1);
    eng::Prefs::Save();
    if (IntroUI) IntroUI->SetActive(true);
  }
  // currentSlot holds text ("Temp", "3"): an integer read of it gives the default, slot 0.
  SlotNum = eng::Prefs::GetInt("currentSlot", 0);
  // Off until showBackground() decides; position 22 is the one that turns it on.
  if (Bg11) Bg11->SetActive(false);
  // Must be set before setLanguage(), which reads `playLang` to choose the words.
  playLang = ChooseLanguage(DeviceMapping::KoreanEnglish);
  setLanguage();
  // Asks the next LateUpdate to load the lists and draw the slot.
  isLoaded = false;
}

bool GameManager::CloseByBackKey() {
  if (MainManager::instance()) return true;  // one press, one exit popup
  return Screen::CloseByBackKey();
}

void GameManager::LateUpdate() {
  // Tried again each frame, because the catalogue may load later than this scene; dressKeyArt()
  // sets the flag once it can do its work.
  if (!keyArtDressed) dressKeyArt();
  if (isLoaded) return;
  isLoaded = true;
  // Loading comes before drawing: with empty lists each name would resolve to position 0 and each
  // position would be out of reach.
  LoadCodiImages();
  setItemState(SlotNum);
  const std::string& scene = world().scenes().activeSceneName();
  eng::log::info("GameManager", "씬 이름이 뭐냐고 : ", scene);
  if (scene == "Intro") {
    if (CurrencyUI) CurrencyUI->SetActive(false);
    if (CodiTab) CodiTab->SetActive(false);
  }
}

// ---------------------------------------------------------------- drawing the preview

void GameManager::LoadCodiImages() {
  loadFolder("coordi_list/hair/front", HairFrontImages, &HairFrontFileNumbers);
  loadFolder("coordi_list/hair/back", HairBackImages, &HairBackFileNumbers);
  loadFolder("coordi_list/eyebrow", EyebrowImages, &EyebrowFileNumbers);
  loadFolder("coordi_list/eye", EyeImages, &EyeFileNumbers);
  loadFolder("coordi_list/mouth", MouthImages, &MouthFileNumbers);
  loadFolder("coordi_list/top/front", TopFrontImages, &TopFrontFileNumbers);
  loadFolder("coordi_list/top/back", TopBackImages, &TopBackFileNumbers);
  loadFolder("coordi_list/pants", PantsImages, &PantsFileNumbers);
  loadFolder("coordi_list/onepiece", OnepieceImages, &OnepieceFileNumbers);
  loadFolder("coordi_list/shoes", ShoesImages, &ShoesFileNumbers);
  loadFolder("coordi_list/acc", AccFrontImages, &AccFileNumbers);
  // Background names come from the icons in this folder, while the pictures come from
  // BgImageNames. The two must be in the same order: a stored name found at icon 5 shows
  // BgImageNames[5].
  loadFolder("item_list/bg", BgIcons, &BgFileNumbers);
  // Cleared first, so that a second load does not append the pictures again and shift the
  // positions.
  BgImages.clear();
  for (const std::string& name : BgImageNames) BgImages.push_back(eng::Resources::LoadSprite(name));
}

// Just the lists a stored name is looked up in. The back lists are missing because a back picture
// is found from its front one, in getBackImageNum().
const std::vector<std::string>* GameManager::namesOf(int category) const {
  switch (category) {
    case 1: return &HairFrontFileNumbers;
    case 2: return &EyebrowFileNumbers;
    case 3: return &EyeFileNumbers;
    case 4: return &MouthFileNumbers;
    case 5: return &TopFrontFileNumbers;
    case 6: return &PantsFileNumbers;
    case 7: return &OnepieceFileNumbers;
    case 8: return &ShoesFileNumbers;
    case 14: return &AccFileNumbers;
    case 16: return &BgFileNumbers;
    default: return nullptr;
  }
}

// The search runs to the end instead of stopping at a match: in {"1", "2", "2"} the name "2" gives
// 2. An unknown category has no list and gives 0 as well.
int GameManager::getImageNum(int category, const std::string& uniqueName) const {
  const std::vector<std::string>* names = namesOf(category);
  int found = 0;
  if (names)
    for (size_t i = 0; i < names->size(); ++i)
      if ((*names)[i] == uniqueName) found = static_cast<int>(i);  // a name that occurs twice: the later one
  return found;
}

// A back picture is tied to its front by name, not by position, since not every front needs one:
// front "7" looks for "7_1". Categories other than hair and top have no back list and go straight
// to kNotFound.
int GameManager::getBackImageNum(int category, const std::string& uniqueName) const {
  const std::vector<std::string>* names = category == 1 ? &HairBackFileNumbers : category == 5 ? &TopBackFileNumbers : nullptr;
  if (names)
    for (size_t i = 0; i < names->size(); ++i)
      if ((*names)[i] == uniqueName + "_1") return static_cast<int>(i);
  return kNotFound;
}

// The position of a category: its name key decides when it holds a name, else its integer key.
int GameManager::positionOf(int n, const char* key, int def) const {
  // For slot 0 and "Hair" the name key is "0_HairFileName" and the integer key "0_Hair".
  const std::string slot = std::to_string(n) + "_" + key;
  std::string name = eng::Prefs::GetString(slot + "FileName", "");
  if (!name.empty()) {
    // The spellings are parts of stored keys, so changing one loses the names already saved under
    // it. The numbers are the ones namesOf() switches on.
    static const std::pair<const char*, int> kCategory[] = {{"Hair", 1}, {"Eyebrow", 2}, {"Eye", 3}, {"Mouth", 4},
                                                            {"Top", 5},  {"Pants", 6},   {"Onepiece", 7},
                                                            {"Shoes", 8}, {"Acc", 14},   {"Bg", 16}};
    for (auto& [k, c] : kCategory)
      if (std::string_view(k) == key) return getImageNum(c, name);
  }
  // Reached when no name is stored, or when the key is not in the table. `def` lets the caller
  // tell "nothing chosen" (-1) from the first picture (0).
  return eng::Prefs::GetInt(slot, def);
}

void GameManager::show(const eng::Ref<eng::SpriteRenderer>& layer, const std::vector<eng::Sprite>& images, int position) const {
  // A layer the rig did not supply is skipped without a log line; the warning below is for
  // positions that miss.
  if (!layer) return;
  if (position < 0 || position >= static_cast<int>(images.size())) {
    // A stored position the lists do not reach draws nothing rather than a wrong picture.
    eng::log::warn("GameManager", "no preview sprite at position ", position, " for ", layer->gameObject()->name);
    layer->sprite = eng::Sprite();
    return;
  }
  layer->sprite = images[static_cast<size_t>(position)];
}

// The order matters: fronts before their backs, which are looked up from the front's sprite, and
// the one-piece after top and pants, which it clears. Hair, face, top and pants fall back to
// position 0, so a slot with no keys still gets a dressed character; one-piece, shoes and
// accessory fall back to -1 and are left out.
void GameManager::setItemState(int n) {
  int hair = positionOf(n, "Hair", 0);
  show(HairFront, HairFrontImages, hair);
  if (HairFront) {
    // Asks the sprite just put on the layer for its name, so this works the same whether the
    // position came from a name or an integer key. With no partner in the back list, the back
    // layer is left as it was.
    int back = getBackImageNum(1, shortName(HairFront->sprite));
    if (back != kNotFound) show(HairBack, HairBackImages, back);
  }
  show(Eyebrow, EyebrowImages, positionOf(n, "Eyebrow", 0));
  show(Eye, EyeImages, positionOf(n, "Eye", 0));
  show(Mouth, MouthImages, positionOf(n, "Mouth", 0));

  show(TopFront, TopFrontImages, positionOf(n, "Top", 0));
  if (TopFront) {
    int back = getBackImageNum(5, shortName(TopFront->sprite));
    if (back != kNotFound) show(TopBack, TopBackImages, back);
  }
  show(Pants, PantsImages, positionOf(n, "Pants", 0));

  int onepiece = positionOf(n, "Onepiece", -1);
  if (onepiece != -1) {
    show(Onepiece, OnepieceImages, onepiece);
    // Top and pants were drawn above without knowing about the one-piece, so their sprites are
    // emptied again; otherwise they would show together with it.
    for (auto* layer : {&TopFront, &TopBack, &Pants})
      if (*layer) (*layer)->sprite = eng::Sprite();
    if (BodyUpper) BodyUpper->SetActive(false);
    if (BodyLower) BodyLower->SetActive(false);
  }
  // With -1 the layer is not touched at all; passing it to show() would log a warning for
  // something that is simply not worn.
  if (int shoes = positionOf(n, "Shoes", -1); shoes != -1) show(Shoes, ShoesImages, shoes);
  if (int acc = positionOf(n, "Acc", -1); acc != -1) show(AccFront, AccFrontImages, acc);

  showBackground(positionOf(n, "Bg", 0));
}

// Picks among four cases: 22, below 1, a position within BgImages, and anything beyond. The first
// entry of BgImages is never drawn, as 0 is taken by the plain colour: a list of 10 names serves
// positions 1 to 9.
void GameManager::showBackground(int b) {
  if (!Bg) return;
  eng::SpriteRenderer& bg = *Bg;
  // Tested before the list, so 22 never shows a picture from BgImages, however long that is. It
  // returns early and leaves the background's size as it is.
  if (b == 22) {
    bg.sprite = BgImageDefault;
    bg.color = eng::Color::white();
    if (Bg11) Bg11->SetActive(true);
    return;
  }
  if (Bg11) Bg11->SetActive(false);
  if (b < 1) {
    bg.sprite = BgImageDefault;
    // The default sprite is tinted here, so the picture cases must set white again, or a colour
    // from an earlier call would stay on them.
    bg.color = GetBgColor(b);  // position 0 is the blush default, a negative one white
  } else if (b < static_cast<int>(BgImages.size())) {
    bg.sprite = BgImages[static_cast<size_t>(b)];
    bg.color = eng::Color::white();
  } else {
    eng::log::warn("GameManager", "no preview background at position ", b);
    bg.sprite = BgImageDefault;
    bg.color = eng::Color::white();
  }
  // The renderer's size is set again after the sprite, so plain colour, picture and fallback all
  // cover the same area.
  bg.size = {16.66f, 21.420002f};
}

void GameManager::dressKeyArt() {
  ClothesDB* db = ClothesDB::instance();
  CharacterRig* r = rig.get();
  // Returns with keyArtDressed still false, which makes LateUpdate call again next frame.
  if (!r || !db || !db->isLoaded) return;
  // Set before the entries are read, so an entry that cannot be found is logged once and not in
  // every frame.
  keyArtDressed = true;
  // The accessory layers have to exist before DrawParts() below can use them.
  r->BuildAccessoryLayers(*db);
  std::vector<std::pair<LookPart, std::string>> worn;
  for (const std::string& entry : keyArtAccessories) {
    const size_t space = entry.find(' ');
    // "accA 101_1" splits at the first space into code "accA" and index "101_1". An entry without
    // a space gets no category, keeps position -1 and ends in the warning below.
    const CategoryInfo* c = space == std::string::npos ? nullptr : CategoryByCode(std::string_view(entry).substr(0, space));
    const std::string index = space == std::string::npos ? "" : entry.substr(space + 1);
    // Categories that are not multi-select are turned down here, so a scene entry cannot replace a
    // garment the stored keys decide.
    const auto* list = c && c->multiSelect ? &db->List(c->number) : nullptr;
    int position = -1;
    // Both sides are compared through ItemNumber(), not as text, and the last match wins. The
    // position is the place in the catalogue's list.
    if (list)
      for (size_t i = 0; i < list->size(); ++i)
        if (ItemNumber((*list)[i].index) == ItemNumber(index)) position = static_cast<int>(i);
    if (position < 0) {
      eng::log::warn("GameManager", "no accessory for the title: ", entry);
      continue;
    }
    // Keeps the index as the scene wrote it next to the position found, because the lookup below
    // answers with that text.
    worn.push_back({{c->number, position}, index});
  }
  std::vector<LookPart> parts;
  for (const auto& w : worn) parts.push_back(w.first);
  // Tells the rig which index is worn at a category and position, and "-1" for a pair that is not
  // in `worn`. It refers to `worn` instead of copying it, so that list must live as long as the
  // lookup is used.
  const LookSource look = [&worn](int category, int position) -> std::string {
    for (const auto& w : worn)
      if (w.first.category == category && w.first.position == position) return w.second;
    return "-1";
  };
  r->DrawParts(*db, look, parts, CharacterRig::Drawing{false, false});
}

// ---------------------------------------------------------------- operations

void GameManager::intoGame() { Navigation::Go(kSceneHome); }

void GameManager::goMain() { Navigation::Go(kSceneHome); }

void GameManager::OpenAppSetting() {
  eng::Host* host = hub::HostOf();
  // Does nothing on a host without the Android part.
  if (host && host->android) host->android->openAppSettings();
}

// 0 means there is no Android host to ask, so callers can compare levels without a check of their
// own.
int GameManager::GetSDKLevel() {
  eng::Host* host = hub::HostOf();
  return host && host->android ? host->android->sdkLevel() : 0;
}

// The links count from 1, the sibling apps from 0.
void GameManager::OpenLink1() { hub::OpenSiblingApp(0); }
void GameManager::OpenLink2() { hub::OpenSiblingApp(1); }
void GameManager::OpenLink3() { hub::OpenSiblingApp(2); }
void GameManager::OpenLink4() { hub::OpenSiblingApp(3); }

void GameManager::ChangeSoundOptions() {
  if (auto* sound = SoundManager::instance()) sound->ChangeSoundOptions();
}

void GameManager::PlayClick() { Navigation::PlayClick(); }

void GameManager::PlayFx(std::string ac) { hub::PlayEffect(ac); }

// The second layer sounds like the first.
void GameManager::OpenPopup2(eng::GameObject* popup) {
  // Remembered so that ClosePopup2() knows what to hide. It is kept apart from the screen's own
  // popup, so closing the second layer leaves the first one open.
  CurrentPopup2 = popup;
  isOpenPopup2 = true;
  if (popup) popup->SetActive(true);
  if (auto* sound = SoundManager::instance()) sound->PlayOneTime(sound->PopupOpenAC);
}

void GameManager::ClosePopup2() {
  // Hidden before the reference is cleared, as nothing else here remembers which popup it was.
  // With none open the call still plays the click and resets the flag.
  if (CurrentPopup2) CurrentPopup2->SetActive(false);
  Navigation::PlayClick();
  CurrentPopup2 = nullptr;
  isOpenPopup2 = false;
}

void GameManager::CloseAll() {
  // The preview lives with the title scene; the dressing room has its own way back to its layout.
  if (world().scenes().activeSceneName() == "Intro" && PopupAll) PopupAll->SetActive(false);
}

// ---------------------------------------------------------------- language

void GameManager::setLanguage() {
  // The texts follow the code ApplyLanguage() returns, not `playLang` itself.
  const std::string code = ApplyLanguage(playLang);
  // Pairs each widget with its text key. The table holds pointers to the members, so a new text
  // needs a member, its field in Describe() and a row here.
  const std::pair<eng::Ref<eng::ui::Text>*, const char*> texts[] = {
      {&txtCloseTitle, "preview.closeTitle"},
      {&txtCloseContent, "preview.closeContent"},
      {&txtCloseOK, "preview.closeOK"},
      {&txtCloseCancel, "preview.closeCancel"},
      {&txtResetTitle, "preview.resetTitle"},
      {&txtResetContent, "preview.resetContent"},
      {&txtResetOK, "preview.resetOK"},
      {&txtResetCancel, "preview.resetCancel"},
      {&txtSaveTitle, "preview.saveTitle"},
      {&txtSaveContent, "preview.saveContent"},
      {&txtSaveOK, "preview.saveOK"},
      {&txtPermissionTitle, "preview.permissionTitle"},
      {&txtPermissionContent, "preview.permissionContent"},
      {&txtPermissionOK, "preview.permissionOK"},
      {&txtAlertTitle, "preview.alertTitle"},
      {&txtAlertContent, "preview.alertContent"},
      {&txtAlertOK, "preview.alertOK"},
      {&txtNetworkTitle, "network.title"},
      {&txtNetworkContent, "network.content"},
      {&txtNetworkOK, "network.ok"},
  };
  // SetText() skips a widget the scene did not fill, so a layout may carry just some of these
  // popups.
  for (auto& [widget, key] : texts) SetText(*widget, Tr(code, key));
}

}  // namespace game

ENG_COMPONENT_NAMED(game::GameManager, GameManager)
