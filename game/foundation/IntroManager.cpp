/*
 * When the splash starts, this picks the language, fills the popup texts in it and hands over to
 * the ad service's cold start. Without that service it schedules the title scene itself.
 */
#include "game/foundation/IntroManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/World.hpp"
#include "game/foundation/Language.hpp"
#include "game/services/AdManager.hpp"

namespace game {

namespace {
struct NetworkTexts {
  const char* title;
  const char* content;
  const char* ok;
};
const NetworkTexts kKorean{"알 림", "인터넷 연결을 확인 하세요.", "확인"};
const NetworkTexts kJapanese{"お知らせ", "インターネット接続を確認してください。", "OK"};
const NetworkTexts kEnglish{"NOTIFICATION", "Check your Internet connection.", "OK"};
constexpr const char* kTitleScene = "Intro";
}  // namespace

void IntroManager::Describe(eng::TypeBuilder<IntroManager>& t) {
  t.field("txtNetworkTitle", &IntroManager::txtNetworkTitle);
  t.field("txtNetworkContent", &IntroManager::txtNetworkContent);
  t.field("txtNetworkOK", &IntroManager::txtNetworkOK);
}

void IntroManager::Start() {
  playLang = ChooseLanguage(DeviceMapping::KoreanJapaneseEnglish);
  setLanguage();
  if (auto* ads = AdManager::instance()) {
    // ColdStart takes over the way to the title, so returning here keeps the fallback load below
    // from being scheduled as well.
    ads->ColdStart();
    return;
  }
  // Without the service the splash would stay for ever; the title still comes after the usual wait.
  eng::log::error("IntroManager", "no ad service in the splash: the title follows without the start-up");
  Invoke([this] { world().scenes().LoadScene(kTitleScene); }, 5.0f);
}

void IntroManager::setLanguage() {
  // ApplyLanguage also changes playLang: with "fr" it saves "fr", finds no match in this list and
  // returns "en", so the popup is in English.
  std::string shown = ApplyLanguage(playLang, {"kr", "jp", "en"});
  const NetworkTexts& t = shown == "kr" ? kKorean : shown == "jp" ? kJapanese : kEnglish;
  if (txtNetworkTitle) txtNetworkTitle->text = t.title;
  if (txtNetworkContent) txtNetworkContent->text = t.content;
  if (txtNetworkOK) txtNetworkOK->text = t.ok;
}

}  // namespace game

ENG_COMPONENT_NAMED(game::IntroManager, IntroManager)
