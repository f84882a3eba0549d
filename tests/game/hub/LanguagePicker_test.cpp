#include "game/hub/LanguagePicker.hpp"

#include <gtest/gtest.h>

#include <map>

#include "HubWorld.hpp"
#include "engine/ui/TextSystem.hpp"
#include "game/foundation/Language.hpp"
#include "game/wardrobe/ClothesDB.hpp"
#include "support/LogCapture.hpp"

using test_support::HubWorld;

namespace {

// Every text of the screen, shown or not, by object path; but the picker's title and the
// label naming the language, which are set as they are shown, and the services' popups, which
// a start from the splash sets.
std::map<std::string, std::string> allTexts(HubWorld& w) {
  std::map<std::string, std::string> out;
  for (eng::ui::Text* t : w.world.FindObjectsOfType<eng::ui::Text>(true)) {
    const std::string path = t->gameObject()->path();
    if (path.rfind("Services/", 0) == 0 || path == "Canvas/PopupLanguage/Panel/Title/Text" ||
        t->gameObject()->GetComponent<game::LanguageLabel>())
      continue;
    out[path] = t->text;
  }
  return out;
}

// The texts a screen shows when it starts with `code` already stored.
std::map<std::string, std::string> startedIn(const std::string& scene, const std::string& code) {
  HubWorld w;
  w.store.SetString("Language", code);
  // The catalogue service read the language when the world made it, before the store had one.
  game::ClothesDB* db = game::ClothesDB::registered();
  db->playLang = code;
  db->setLanguage();
  EXPECT_TRUE(w.load(scene));
  return allTexts(w);
}

}  // namespace

TEST(LanguagePicker, EachLanguageIsStoredAndTheOpenScreenShowsWhatAStartInItWouldShow) {
  struct Screen {
    const char* scene;
    const char* opener;  // the button that shows the picker
  } screens[] = {{"Intro", "Canvas/PopupPermission1/Panel/LanguageButton"}, {"Home", "Canvas/SafeArea/Panel/SettingsButton"}};
  for (const auto& s : screens) {
    HubWorld w;
    ASSERT_TRUE(w.load(s.scene)) << s.scene;
    auto choose = [&](std::string_view code) {
      if (std::string(s.scene) == "Intro") ASSERT_TRUE(w.click("Canvas/SafeArea/SettingsButton"));
      ASSERT_TRUE(w.click(s.opener));
      ASSERT_TRUE(w.world.Find("Canvas/PopupLanguage")->activeSelf());
      ASSERT_TRUE(w.click("Canvas/PopupLanguage/Panel/Languages/" + std::string(code)));
      w.frames(1);
    };
    for (std::string_view code : game::kLanguageCodes) {
      SCOPED_TRACE(std::string(s.scene) + " " + std::string(code));
      // From a language with every text of its own, so none of its words may stay behind.
      choose(code == "kr" ? "jp" : "kr");
      choose(code);
      EXPECT_EQ(w.key("Language"), code);
      EXPECT_EQ(w.store.SavedValue("Language"), eng::StoreValue(std::string(code))) << "saved at once";
      EXPECT_EQ(eng::ui::TextSystem::language(), code) << "the fonts follow";
      EXPECT_FALSE(w.world.Find("Canvas/PopupLanguage")->activeSelf()) << "a choice closes the picker";
      EXPECT_EQ(allTexts(w), startedIn(s.scene, std::string(code)));
    }
  }
}

TEST(LanguagePicker, MarksTheStoredLanguageAndClosesAsAPopupOfItsScreen) {
  HubWorld w;
  w.store.SetString("Language", "vi");
  ASSERT_TRUE(w.load("Home"));
  ASSERT_TRUE(w.click("Canvas/SafeArea/Panel/SettingsButton"));
  auto* picker = w.world.Find("Canvas/PopupLanguage")->GetComponent<game::LanguagePicker>();
  ASSERT_NE(picker, nullptr);
  for (size_t i = 0; i < picker->buttons.size(); ++i) {
    auto* img = picker->buttons[i]->GetComponent<eng::ui::Image>();
    EXPECT_EQ(img->sprite == picker->selectedSprite, game::kLanguageCodes[i] == "vi") << game::kLanguageCodes[i];
  }
  EXPECT_EQ(w.text("Canvas/PopupLanguage/Panel/Title/Text"), "Ngôn ngữ");
  EXPECT_EQ(w.text("Canvas/PopupLanguage/Panel/Languages/th/Label"), "ไทย");
  w.back();
  EXPECT_FALSE(w.world.Find("Canvas/PopupLanguage")->activeSelf()) << "the back key closes it first";
  EXPECT_TRUE(w.world.Find("Canvas/PopupExit") && !w.world.Find("Canvas/PopupExit")->activeSelf());
  ASSERT_TRUE(w.click("Canvas/SafeArea/Panel/SettingsButton"));
  ASSERT_TRUE(w.click("Canvas/PopupLanguage/Panel/Close"));
  EXPECT_FALSE(w.world.Find("Canvas/PopupLanguage")->activeSelf());
  EXPECT_EQ(w.key("Language"), "vi");
}

TEST(LanguagePicker, AnUnknownCodeChangesNothing) {
  HubWorld w;
  w.store.SetString("Language", "de");
  ASSERT_TRUE(w.load("Intro"));
  const auto before = allTexts(w);
  test_support::LogCapture log;
  for (const char* code : {"xx", "", "zh", "EN"}) EXPECT_FALSE(game::SwitchLanguage(code)) << code;
  EXPECT_EQ(w.key("Language"), "de");
  EXPECT_EQ(allTexts(w), before);
  EXPECT_TRUE(log.has("language", "unknown language code"));
}
