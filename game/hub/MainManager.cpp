/*
 * Runs the title screen: it grants the first currencies, sets the music switch, opens links and
 * leads to the home screen. Awake comes first and holds the grant back while the saved data cannot
 * be opened. Start then chooses the language, connects the music switch to SoundManager and, last,
 * tells the player of a problem with the store. The hook given to SoundManager is static, so
 * OnDestroy takes it away again.
 */
#include "game/hub/MainManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Host.hpp"
#include "engine/platform/Store.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Graphics.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/Util.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/hub/GameManager.hpp"
#include "game/hub/internal/HubSupport.hpp"
#include "game/hub/BackupButtons.hpp"
#include "game/services/SoundManager.hpp"

namespace game {

void MainManager::Describe(eng::TypeBuilder<MainManager>& t) {
  DescribeScreen(t);
  t.field("txtCloseTitle", &MainManager::txtCloseTitle).field("txtCloseContent", &MainManager::txtCloseContent);
  t.field("txtCloseOK", &MainManager::txtCloseOK).field("txtCloseCancel", &MainManager::txtCloseCancel);
  t.field("txtNetworkTitle", &MainManager::txtNetworkTitle).field("txtNetworkContent", &MainManager::txtNetworkContent);
  t.field("txtNetworkOK", &MainManager::txtNetworkOK);
  t.field("txtPermissionTitle", &MainManager::txtPermissionTitle);
  t.field("txtPermissionContent", &MainManager::txtPermissionContent);
  t.field("txtPermissionOK", &MainManager::txtPermissionOK);
  t.field("imgMusicSwitch", &MainManager::imgMusicSwitch).field("PopupExit", &MainManager::PopupExit);
  t.field("PopupStore", &MainManager::PopupStore).field("txtStoreTitle", &MainManager::txtStoreTitle);
  t.field("txtStoreContent", &MainManager::txtStoreContent).field("txtStoreOK", &MainManager::txtStoreOK);
  t.field("musicOnSprite", &MainManager::musicOnSprite).field("musicOffSprite", &MainManager::musicOffSprite);
  t.op("ChangeSoundOption", &MainManager::ChangeSoundOption);
  t.op("OpenLink", &MainManager::OpenLink);
  t.op("OpenLink1", &MainManager::OpenLink1).op("OpenLink2", &MainManager::OpenLink2);
  t.op("OpenLink3", &MainManager::OpenLink3).op("OpenLink4", &MainManager::OpenLink4);
  t.op("goHome", &MainManager::goHome);
}

// ---------------------------------------------------------------- lifecycle

void MainManager::Awake() {
  // A store that cannot be read now looks like a first start: the grant waits until it can be.
  eng::World* world = eng::World::currentOrNull();
  // Only CannotOpen holds the grant back. With another notice, or with no world or store at all,
  // the call below is still made.
  if (world && world->store && world->store->Notice().kind == eng::StoreNotice::Kind::CannotOpen) {
    eng::log::info("MainManager", "the saved progress cannot be read: no first-start grant now");
    return;
  }
  // The result only decides whether the grant is logged.
  if (Util::GrantFirstStartCurrencies()) eng::log::info("MainManager", "first start: currencies granted");
}

void MainManager::Start() {
  // playLang is needed by setLanguage and also by ShowStoreNotice at the end of Start, so it is
  // chosen first.
  playLang = ChooseLanguage(DeviceMapping::KoreanJapaneseEnglish);
  setLanguage();
  // The sound service shows the music switch on this screen's button.
  SoundManager::titleMusicSwitch = [](const std::string& sprite) {
    // The instance is looked up at each call instead of being captured, so a call without a title
    // screen does nothing.
    if (MainManager* menu = MainManager::instance()) menu->showMusicSwitch(sprite);
  };
  // Comes after the hook is set, so a picture sent during this call reaches the button.
  if (auto* sound = SoundManager::instance()) sound->SetSoundSettings();
  eng::Prefs::SetInt("CharSlot0", 1);
  eng::Prefs::Save();
  // Last, so the popup opens over a screen whose texts are already in place.
  ShowStoreNotice();
}

// One press closes one thing: this screen's own popup first, then one opened by GameManager. False
// means that nothing was open in either.
bool MainManager::CloseByBackKey() {
  if (Screen::CloseByBackKey()) return true;
  GameManager* preview = GameManager::instance();
  if (!preview || !preview->isOpenPopup) return false;
  preview->ClosePopup();
  return true;
}

// The hook is a static member and outlives this screen, so it is cleared here.
void MainManager::OnDestroy() { SoundManager::titleMusicSwitch = nullptr; }

// ---------------------------------------------------------------- operations

void MainManager::ChangeSoundOption() {
  if (auto* sound = SoundManager::instance()) sound->ChangeSoundOptions();
}

void MainManager::OpenLink(std::string url) { hub::OpenLinkIfOnline(url); }

// The link names count from 1 and the app indexes from 0, so OpenLink1 opens index 0 and OpenLink4
// index 3.
void MainManager::OpenLink1() { hub::OpenSiblingApp(0); }
void MainManager::OpenLink2() { hub::OpenSiblingApp(1); }
void MainManager::OpenLink3() { hub::OpenSiblingApp(2); }
void MainManager::OpenLink4() { hub::OpenSiblingApp(3); }

void MainManager::goHome() { Navigation::GoThroughLoading(kSceneHome); }

namespace {
// A file set aside is told once a run; a store that cannot be read at every title start.
struct StoreNoticeShown {
  // Kept in the world and not in the screen, so a title screen created later in the same run still
  // finds it.
  bool setAside = false;
};
}  // namespace

// Returns true only when the popup was opened. A missing popup is checked before anything is
// marked as shown, so the notice is not used up unseen.
bool MainManager::ShowStoreNotice() {
  eng::World* world = eng::World::currentOrNull();
  if (!world || !world->store || !PopupStore) return false;
  const eng::StoreNotice notice = world->store->Notice();
  if (notice.kind == eng::StoreNotice::Kind::None) return false;
  StoreNoticeShown& shown = world->module<StoreNoticeShown>();
  if (notice.kind == eng::StoreNotice::Kind::SetAside) {
    if (shown.setAside) return false;
    // Only a file set aside is marked; CannotOpen passes by this block and is told again.
    shown.setAside = true;
  }
  std::string content;
  if (notice.kind == eng::StoreNotice::Kind::CannotOpen) {
    content = Tr(playLang, "saveNotice.cannotOpen");
  } else {
    // With 12 keys recovered, the text for a recovery is used and the number 12 put into it; with
    // 0, the plain text for a file set aside is used.
    content = notice.recoveredKeys > 0
                  ? FormatText(Tr(playLang, "saveNotice.recovered"), {std::to_string(notice.recoveredKeys)})
                  : Tr(playLang, "saveNotice.setAside");
    // The file's name, then its folder: a player who wants it back needs both.
    content += "\n" + notice.keptAs.filename().string() + "\n" + notice.keptAs.parent_path().string();
  }
  // setLanguage does not cover these three texts, so they are filled in each time the popup opens.
  SetText(txtStoreTitle, Tr(playLang, "saveNotice.title"));
  SetText(txtStoreContent, content);
  SetText(txtStoreOK, Tr(playLang, "saveNotice.ok"));
  OpenPopup(PopupStore.get());
  return true;
}

void MainManager::showMusicSwitch(const std::string& sprite) {
  if (!imgMusicSwitch) return;
  std::string name = sprite;
  // An empty name leaves the choice to this screen: soundIsOn at 0 gives the off picture, and any
  // other value, or no SoundManager, gives the on picture.
  if (name.empty()) {
    SoundManager* sound = SoundManager::instance();
    name = (sound && sound->soundIsOn == 0) ? musicOffSprite : musicOnSprite;
  }
  imgMusicSwitch->sprite = eng::Resources::LoadSprite(name);
}

// ---------------------------------------------------------------- language

void MainManager::setLanguage() {
  const std::string code = ApplyLanguage(playLang);
  // Passing true includes hidden buttons, so their texts are already right when they are shown.
  for (BackupButtons* backups : world().FindObjectsOfType<BackupButtons>(true)) backups->SetLanguage(code);
  SetText(txtCloseTitle, Tr(code, "title.closeTitle"));
  SetText(txtCloseContent, Tr(code, "title.closeContent"));
  SetText(txtCloseOK, Tr(code, "title.closeOK"));
  SetText(txtCloseCancel, Tr(code, "title.closeCancel"));
  SetText(txtNetworkTitle, Tr(code, "network.title"));
  SetText(txtNetworkContent, Tr(code, "network.content"));
  SetText(txtNetworkOK, Tr(code, "network.ok"));
  SetText(txtPermissionTitle, Tr(code, "title.permissionTitle"));
  SetText(txtPermissionContent, Tr(code, "title.permissionContent"));
  SetText(txtPermissionOK, Tr(code, "title.permissionOK"));
}

}  // namespace game

ENG_COMPONENT_NAMED(game::MainManager, MainManager)
