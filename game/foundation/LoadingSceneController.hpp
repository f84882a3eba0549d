#pragma once
// The loading screen: a full-screen overlay that fades in over the screen being left, loads
// the next scene in the background while it shows the progress ("Loading...\n0%" up to
// "Loading...\n99%", in the player's language), and fades out once the new scene is on. A
// process-wide service: made from the prefab "CanvasLoadingUI" on first use and reused for
// every later load.
//
// Index: fields; the accessor; lifecycle; loading; fading; the loaded notification.
#include <string>

#include "engine/core/Service.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class LoadingSceneController : public eng::Service<LoadingSceneController> {
 public:
  static constexpr const char* kPrefab = "CanvasLoadingUI";

  // --- fields
  eng::Ref<eng::ui::CanvasGroup> canvasGroup;
  eng::Ref<eng::ui::Text> progressTxt;
  std::string loadSceneName;

  static void Describe(eng::TypeBuilder<LoadingSceneController>& t);

  // The registered overlay, else one found in the scene, else a new one from the prefab
  // (null, with an error line, when the prefab cannot be read).
  static LoadingSceneController* Instance();
  // True while an overlay is fading in, loading or fading out: screens ignore the back key then.
  static bool Busy();

  // --- operations
  void LoadScnee(const std::string& sceneName);
  eng::Routine Fade(bool isFadeIn);
  void OnSceneLoaded(const std::string& scene);

  // The progress text for a background load at `progress` (0 to 1), as the overlay shows it.
  static std::string ProgressText(float progress);
  // The same for a whole percentage.
  static std::string PercentText(int percent);

 protected:
  void OnDestroy() override;

 private:
  eng::Routine LoadSceneProcess();
  eng::Routine FadeOutOverNewScreen();
  void unsubscribe();
  int subscription_ = 0;
  bool busy_ = false;
};

}  // namespace game
