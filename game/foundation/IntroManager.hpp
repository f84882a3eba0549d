#pragma once
// The splash screen's controller: when the splash starts it asks the ad service for its cold
// start (five start-up attempts a second apart, then the title scene) and fills the texts of
// the splash's network popup in the player's language.
#include <string>

#include "engine/core/Service.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class IntroManager : public eng::SceneInstance<IntroManager> {
 public:
  std::string playLang;
  eng::Ref<eng::ui::Text> txtNetworkTitle, txtNetworkContent, txtNetworkOK;

  static void Describe(eng::TypeBuilder<IntroManager>& t);

  void setLanguage();

 protected:
  void Start() override;
};

}  // namespace game
