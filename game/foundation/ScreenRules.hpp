#pragma once
// The screens of the game and what each one does in common: its scene name, which sounds its
// popups make, what the back key does when no popup is open, and whether it records itself
// in BeforeScene. One table, read by the shared screen behaviour (Screen).
#include <string_view>

#include "engine/render/EnumField.hpp"

namespace game {

// Scene names. "Work 1" has a space; the first scene and the save slots are named by us.
inline constexpr const char* kSceneSplash = "Splash";
inline constexpr const char* kSceneIntro = "Intro";
inline constexpr const char* kSceneHome = "Home";
inline constexpr const char* kSceneCoordi = "Coordi";
inline constexpr const char* kSceneShop = "Shop";
inline constexpr const char* kSceneLuckyDraw = "LuckyDraw";
inline constexpr const char* kSceneStory = "Story";
inline constexpr const char* kSceneMiniGame1 = "MiniGame1";
inline constexpr const char* kSceneWork1 = "Work 1";
inline constexpr const char* kSceneMatchingGame = "MatchingGame";
inline constexpr const char* kSceneMemoryTest = "MemoryTest";
inline constexpr const char* kSceneSlots = "Slots";

enum class ScreenKind { Title, Home, DressingRoom, Slots, Shop, LuckyDraw, Story, Jobs, HintGame, MemoryQuiz, CardGame };

// What the back key does while no popup is open.
enum class BackRow {
  ExitPopup,   // open the exit popup (PopupExit)
  GoHome,      // go to "Home"
  ShopBack,    // go back per BeforeScene, the shop's reading
  SlotBack,    // go back per BeforeScene, the save slots' reading (may stay)
  BackPopup,   // open the back popup (PopupBack)
  QuitPopup,   // open the quit popup (PopupQuit)
};

struct PopupSounds {
  bool openEffect = false;  // PopupOpenAC when a popup opens
  bool closeClick = false;  // the click when a popup closes
};

struct ScreenRules {
  ScreenKind kind;
  const char* scene;
  BackRow back;
  PopupSounds sounds;
  const char* beforeScene;  // what the screen writes to BeforeScene when it starts; null: nothing
};

const ScreenRules& RulesOf(ScreenKind kind);
// The screen shown by a scene; false for scenes that are not a screen (the splash).
bool ScreenOfScene(std::string_view scene, ScreenKind& out);

}  // namespace game

ENG_ENUM_FIELD(game::ScreenKind, {"Title", game::ScreenKind::Title}, {"Home", game::ScreenKind::Home},
               {"DressingRoom", game::ScreenKind::DressingRoom}, {"Slots", game::ScreenKind::Slots},
               {"Shop", game::ScreenKind::Shop}, {"LuckyDraw", game::ScreenKind::LuckyDraw},
               {"Story", game::ScreenKind::Story}, {"Jobs", game::ScreenKind::Jobs},
               {"HintGame", game::ScreenKind::HintGame}, {"MemoryQuiz", game::ScreenKind::MemoryQuiz},
               {"CardGame", game::ScreenKind::CardGame})
