// The job screen in the player's language: its mini-game cards, their counters of today's
// plays and the timed-job board beside them.
#include "game/jobs/Work1Manager.hpp"

#include <gtest/gtest.h>

#include "engine/ui/Text.hpp"
#include "support/ScreenWorld.hpp"

namespace {

std::string textAt(test_support::ScreenWorld& w, const std::string& path) {
  eng::GameObject* go = w.world.Find(path);
  auto* t = go ? go->GetComponentInChildren<eng::ui::Text>(true) : nullptr;
  return t ? t->text : "(no text at " + path + ")";
}

}  // namespace

TEST(JobScreenTexts, TheCardsAndTheirCountersSpeakTheStoredLanguage) {
  struct Case {
    const char* language;
    const char* work;        // a mini-game card's start button
    const char* today;       // its plays today against the cap
    const char* cafe;        // the board's first card
    const char* shiftToday;  // the board's counter once a shift starts
  } cases[] = {
      {"en", "Part-Time Job", "TODAY : 0/5", "Coffee Shop", "TODAY : 0/1"},
      {"jp", "バイトする", "今日 : 0/5", "カフェ", "今日 : 0/1"},
      {"de", "Arbeiten", "HEUTE: 0/5", "Café", "HEUTE: 0/1"},
  };
  const std::string games = "Canvas/SafeArea/Pages/Games/", board = "Canvas/SafeArea/Pages/Board/";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    test_support::ScreenWorld w;
    w.store.SetString("Language", c.language);
    ASSERT_TRUE(w.load("Work 1"));
    EXPECT_EQ(textAt(w, games + "BakeryCard/Work"), c.work);
    EXPECT_EQ(textAt(w, games + "ModelCard/Today"), c.today);
    ASSERT_TRUE(w.click("Canvas/SafeArea/TabBoard"));
    EXPECT_EQ(textAt(w, board + "CafeCard/Title"), c.cafe);
    EXPECT_EQ(textAt(w, board + "CafeCard/Work"), c.work);
    ASSERT_TRUE(w.click(board + "CafeCard/Work"));
    EXPECT_EQ(textAt(w, board + "CafeCard/Today"), c.shiftToday);
  }
}
