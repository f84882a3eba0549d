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
#include "game/hub/GameManager.hpp"
#include "game/hub/internal/HubSupport.hpp"
#include "game/hub/internal/HubTexts.hpp"
#include "game/hub/BackupButtons.hpp"
#include "game/hub/internal/StoreNoticeTexts.hpp"
#include "game/services/SoundManager.hpp"

namespace game {

namespace {
struct MenuTexts {
  const char* closeTitle;
  const char* closeContent;
  const char* closeOK;
  const char* closeCancel;
  const char* networkTitle;
  const char* networkContent;
  const char* networkOK;
  const char* permissionTitle;  // null: the partial sets keep the authored permission texts
  const char* permissionContent;
  const char* permissionOK;
};

const MenuTexts kKorean{"나가기", "게임을 종료 하시겠습니까?", "종료하기", "계속하기", "알 림", "인터넷 연결을 확인 하세요.", "확인",
                        "필요 권한 안내", "스크린샷을 저장하기 위해\n저장소 권한이 필요합니다.", "확인"};
const MenuTexts kJapanese{"終了", "ゲームを終了しますか?", "はい", "いいえ", "お知らせ", "インターネット接続を確認してください。", "OK",
                          "必要な権限のご案内", "スクリーンショットを保存するには\nストレージの権限が必要です。", "OK"};
const MenuTexts kEnglish{"EXIT", "Are you sure you want to quit?", "Yes", "No", "NOTIFICATION", "Check your Internet connection.", "OK",
                         "Required permission information", "To save screenshots Requires storage permission.", "OK"};

// The other languages: the exit and network popups translated (the quit question and yes
// from the shared table); the permission popup keeps its authored texts.
struct PartialMenu {
  const char* code;
  const char* exit;
  const char* no;
  const char* networkTitle;
  const char* networkContent;
  const char* ok;
};
const PartialMenu kPartial[] = {
    {"es", "Salir", "No", "AVISO", "Compruebe su conexión a Internet.", "Aceptar"},
    {"fr", "Quitter", "Non", "NOTIFICATION", "Vérifiez votre connexion Internet.", "OK"},
    {"de", "Beenden", "Nein", "HINWEIS", "Überprüfen Sie Ihre Internetverbindung.", "OK"},
    {"ru", "Выход", "Нет", "УВЕДОМЛЕНИЕ", "Проверьте подключение к Интернету.", "ОК"},
    {"it", "Esci", "No", "AVVISO", "Controlla la connessione a Internet.", "OK"},
    {"cn", "退出", "取消", "通知", "请检查网络连接。", "确定"},
    {"tw", "結束", "取消", "通知", "請檢查網路連線。", "確定"},
    {"vi", "Thoát", "Không", "THÔNG BÁO", "Vui lòng kiểm tra kết nối Internet.", "OK"},
    {"th", "ออก", "ไม่", "แจ้งเตือน", "โปรดตรวจสอบการเชื่อมต่ออินเทอร์เน็ต", "ตกลง"},
};
}  // namespace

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
  if (world && world->store && world->store->Notice().kind == eng::StoreNotice::Kind::CannotOpen) {
    eng::log::info("MainManager", "the saved progress cannot be read: no first-start grant now");
    return;
  }
  if (Util::GrantFirstStartCurrencies()) eng::log::info("MainManager", "first start: currencies granted");
}

void MainManager::Start() {
  playLang = ChooseLanguage(DeviceMapping::KoreanJapaneseEnglish);
  setLanguage();
  // The sound service shows the music switch on this screen's button.
  SoundManager::titleMusicSwitch = [](const std::string& sprite) {
    if (MainManager* menu = MainManager::instance()) menu->showMusicSwitch(sprite);
  };
  if (auto* sound = SoundManager::instance()) sound->SetSoundSettings();
  eng::Prefs::SetInt("CharSlot0", 1);
  eng::Prefs::Save();
  ShowStoreNotice();
}

bool MainManager::CloseByBackKey() {
  if (Screen::CloseByBackKey()) return true;
  GameManager* preview = GameManager::instance();
  if (!preview || !preview->isOpenPopup) return false;
  preview->ClosePopup();
  return true;
}

void MainManager::OnDestroy() { SoundManager::titleMusicSwitch = nullptr; }

// ---------------------------------------------------------------- operations

void MainManager::ChangeSoundOption() {
  if (auto* sound = SoundManager::instance()) sound->ChangeSoundOptions();
}

void MainManager::OpenLink(std::string url) { hub::OpenLinkIfOnline(url); }

void MainManager::OpenLink1() { hub::OpenSiblingApp(0); }
void MainManager::OpenLink2() { hub::OpenSiblingApp(1); }
void MainManager::OpenLink3() { hub::OpenSiblingApp(2); }
void MainManager::OpenLink4() { hub::OpenSiblingApp(3); }

void MainManager::goHome() { Navigation::GoThroughLoading(kSceneHome); }

namespace {
// A file set aside is told once a run; a store that cannot be read at every title start.
struct StoreNoticeShown {
  bool setAside = false;
};
}  // namespace

bool MainManager::ShowStoreNotice() {
  eng::World* world = eng::World::currentOrNull();
  if (!world || !world->store || !PopupStore) return false;
  const eng::StoreNotice notice = world->store->Notice();
  if (notice.kind == eng::StoreNotice::Kind::None) return false;
  StoreNoticeShown& shown = world->module<StoreNoticeShown>();
  if (notice.kind == eng::StoreNotice::Kind::SetAside) {
    if (shown.setAside) return false;
    shown.setAside = true;
  }
  const hub::StoreNoticeTexts& t = hub::StoreNoticeTextsFor(playLang);
  std::string content;
  if (notice.kind == eng::StoreNotice::Kind::CannotOpen) {
    content = t.cannotOpen;
  } else {
    content = notice.recoveredKeys > 0 ? t.recovered : t.setAside;
    if (auto at = content.find("{n}"); at != std::string::npos) content.replace(at, 3, std::to_string(notice.recoveredKeys));
    // The file's name, then its folder: a player who wants it back needs both.
    content += "\n" + notice.keptAs.filename().string() + "\n" + notice.keptAs.parent_path().string();
  }
  SetText(txtStoreTitle, std::string(t.title));
  SetText(txtStoreContent, content);
  SetText(txtStoreOK, std::string(t.ok));
  OpenPopup(PopupStore.get());
  return true;
}

void MainManager::showMusicSwitch(const std::string& sprite) {
  if (!imgMusicSwitch) return;
  std::string name = sprite;
  if (name.empty()) {
    SoundManager* sound = SoundManager::instance();
    name = (sound && sound->soundIsOn == 0) ? musicOffSprite : musicOnSprite;
  }
  imgMusicSwitch->sprite = eng::Resources::LoadSprite(name);
}

// ---------------------------------------------------------------- language

void MainManager::setLanguage() {
  std::string code = ApplyLanguage(playLang, {"kr", "jp", "en", "es", "fr", "de", "ru", "it", "cn", "tw", "vi", "th"});
  for (BackupButtons* backups : world().FindObjectsOfType<BackupButtons>(true)) backups->SetLanguage(code);
  const MenuTexts* full = code == "kr" ? &kKorean : code == "jp" ? &kJapanese : code == "en" ? &kEnglish : nullptr;
  if (full) {
    SetText(txtCloseTitle, full->closeTitle);
    SetText(txtCloseContent, full->closeContent);
    SetText(txtCloseOK, full->closeOK);
    SetText(txtCloseCancel, full->closeCancel);
    SetText(txtNetworkTitle, full->networkTitle);
    SetText(txtNetworkContent, full->networkContent);
    SetText(txtNetworkOK, full->networkOK);
    SetText(txtPermissionTitle, full->permissionTitle);
    SetText(txtPermissionContent, full->permissionContent);
    SetText(txtPermissionOK, full->permissionOK);
    return;
  }
  const hub::QuitWords* quit = hub::PartialQuitWords(code);
  for (const PartialMenu& p : kPartial) {
    if (code != p.code || !quit) continue;
    SetText(txtCloseTitle, p.exit);
    SetText(txtCloseContent, std::string(quit->question));
    SetText(txtCloseOK, std::string(quit->yes));
    SetText(txtCloseCancel, p.no);
    SetText(txtNetworkTitle, p.networkTitle);
    SetText(txtNetworkContent, p.networkContent);
    SetText(txtNetworkOK, p.ok);
  }
}

}  // namespace game

ENG_COMPONENT_NAMED(game::MainManager, MainManager)
