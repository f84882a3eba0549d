/*
 * Gives a screen its start record, back handling and navigation buttons without a controller of
 * its own. The behaviour comes from the rules table: rules() supplies the name recorded with
 * BeforeScene at the start and the back row, which BackRowPopup turns into one of three popups
 * assigned by the scene.
 */
#include "game/foundation/PlaceholderScreen.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "game/foundation/BeforeScene.hpp"
#include "game/foundation/Navigation.hpp"

namespace game {

void PlaceholderScreen::Describe(eng::TypeBuilder<PlaceholderScreen>& t) {
  DescribeScreen(t);
  t.baseField<Screen>("screen", &Screen::screenKind);
  t.field("PopupExit", &PlaceholderScreen::PopupExit);
  t.field("PopupBack", &PlaceholderScreen::PopupBack);
  t.field("PopupQuit", &PlaceholderScreen::PopupQuit);
  t.op("goBack", &PlaceholderScreen::goBack);
  t.op("MoveSceneThroughLoading", &PlaceholderScreen::MoveSceneThroughLoading);
  t.op("goGame", &PlaceholderScreen::goGame);
  t.op("RecordHistory", &PlaceholderScreen::RecordHistory);
}

void PlaceholderScreen::Start() {
  // A screen whose rules have no beforeScene name leaves the earlier record as it was.
  if (const char* self = rules().beforeScene) BeforeScene::Record(self);
}

void PlaceholderScreen::goBack() { BackAction(); }

void PlaceholderScreen::MoveSceneThroughLoading(std::string SceneName) { Navigation::GoThroughLoading(SceneName); }

void PlaceholderScreen::goGame() { Navigation::GoDressingRoom(); }

void PlaceholderScreen::RecordHistory() { BeforeScene::Record(kSceneShop); }

eng::GameObject* PlaceholderScreen::BackRowPopup() {
  switch (rules().back) {
    case BackRow::ExitPopup: return PopupExit.get();
    case BackRow::BackPopup: return PopupBack.get();
    case BackRow::QuitPopup: return PopupQuit.get();
    // Back rows other than the three popup kinds have no popup to offer.
    default: return nullptr;
  }
}

}  // namespace game

ENG_COMPONENT_NAMED(game::PlaceholderScreen, PlaceholderScreen)
