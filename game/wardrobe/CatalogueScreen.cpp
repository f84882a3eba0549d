/*
 * Lends the scene's catalogue objects to ClothesDB from Awake to OnDestroy; comparing PopupAll
 * ensures that a screen builds or detaches only while its own layout is the attached one.
 */
#include "game/wardrobe/CatalogueScreen.hpp"

namespace game {

void CatalogueScreen::Awake() {
  if (ClothesDB* db = ClothesDB::instance()) db->AttachScreen(*this);
}

void CatalogueScreen::Start() {
  ClothesDB* db = ClothesDB::instance();
  if (db && db->PopupAll == PopupAll) db->BuildScreen();
}

void CatalogueScreen::OnDestroy() {
  ClothesDB* db = ClothesDB::instance();
  if (db && db->PopupAll == PopupAll) db->DetachScreen();
}

}  // namespace game

ENG_COMPONENT_NAMED(game::CatalogueScreen, CatalogueScreen)
