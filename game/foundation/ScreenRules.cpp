#include "game/foundation/ScreenRules.hpp"

namespace game {

namespace {
constexpr PopupSounds kBoth{true, true};
constexpr PopupSounds kClickOnly{false, true};
constexpr PopupSounds kSilent{false, false};

// The popup sounds come from the screens as they were designed: the hub and dressing screens
// chime on open and click on close, the lucky draw only clicks, the rest stay quiet.
constexpr ScreenRules kRules[] = {
    {ScreenKind::Title, kSceneIntro, BackRow::ExitPopup, kBoth, nullptr},
    {ScreenKind::Home, kSceneHome, BackRow::ExitPopup, kBoth, kSceneHome},
    {ScreenKind::DressingRoom, kSceneCoordi, BackRow::GoHome, kBoth, kSceneCoordi},
    {ScreenKind::Slots, kSceneSlots, BackRow::SlotBack, kBoth, nullptr},
    {ScreenKind::Shop, kSceneShop, BackRow::ShopBack, kSilent, nullptr},
    {ScreenKind::LuckyDraw, kSceneLuckyDraw, BackRow::BackPopup, kClickOnly, kSceneLuckyDraw},
    {ScreenKind::Story, kSceneStory, BackRow::GoHome, kBoth, nullptr},
    {ScreenKind::Jobs, kSceneWork1, BackRow::GoHome, kSilent, kSceneWork1},
    {ScreenKind::HintGame, kSceneMiniGame1, BackRow::QuitPopup, kSilent, nullptr},
    {ScreenKind::MemoryQuiz, kSceneMemoryTest, BackRow::QuitPopup, kSilent, nullptr},
    {ScreenKind::CardGame, kSceneMatchingGame, BackRow::QuitPopup, kSilent, nullptr},
};
}  // namespace

const ScreenRules& RulesOf(ScreenKind kind) {
  for (const auto& r : kRules)
    if (r.kind == kind) return r;
  return kRules[0];
}

bool ScreenOfScene(std::string_view scene, ScreenKind& out) {
  for (const auto& r : kRules)
    if (scene == r.scene) {
      out = r.kind;
      return true;
    }
  return false;
}

}  // namespace game
