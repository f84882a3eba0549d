#pragma once
// The root of the catalogue prefab ("Catalogue"): names the screen's objects by path and hands
// them to ClothesDB while its scene lives, so the service's screen fields point into the scene
// that hosts it (the home screen). Its object stays active; the popups under it are hidden.
#include "engine/core/Reflect.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

class CatalogueScreen : public eng::Behaviour, public CatalogueLayout {
 public:
  static void Describe(eng::TypeBuilder<CatalogueScreen>& t) { DescribeLayout(t); }

 protected:
  void Awake() override;   // the fields, at once: the host screen may open the popup in its Start
  void Start() override;   // the buttons
  void OnDestroy() override;
};

}  // namespace game
