#include "game/foundation/LoadingSceneController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/SceneFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Graphics.hpp"
#include "game/foundation/TextTable.hpp"

namespace game {

void LoadingSceneController::Describe(eng::TypeBuilder<LoadingSceneController>& t) {
  t.field("canvasGroup", &LoadingSceneController::canvasGroup);
  t.field("progressTxt", &LoadingSceneController::progressTxt);
  t.field("loadSceneName", &LoadingSceneController::loadSceneName);
  t.op("LoadScnee", &LoadingSceneController::LoadScnee);
}

// ---------------------------------------------------------------- the accessor

LoadingSceneController* LoadingSceneController::Instance() {
  eng::World* w = eng::World::currentOrNull();
  if (!w) return nullptr;
  if (auto* c = w->registeredService(typeid(LoadingSceneController))) return static_cast<LoadingSceneController*>(c);
  if (auto* found = w->FindObjectOfType<LoadingSceneController>(true)) {
    w->registerService(typeid(LoadingSceneController), found);
    return found;
  }
  eng::GameObject* prefab = eng::LoadPrefab(*w, kPrefab);
  if (!prefab) {
    eng::log::error("LoadingSceneController", "no loading overlay: the prefab ", kPrefab, " cannot be read");
    return nullptr;
  }
  // The copy wakes at once, registers itself and asks to survive scene loads.
  eng::GameObject* overlay = eng::Instantiate(prefab);
  overlay->name = kPrefab;
  auto* made = overlay->GetComponent<LoadingSceneController>();
  if (!made) {
    eng::log::error("LoadingSceneController", "the prefab ", kPrefab, " has no LoadingSceneController");
    eng::Destroy(overlay);
    return nullptr;
  }
  overlay->SetActive(false);  // shown by the first load
  return made;
}

bool LoadingSceneController::Busy() {
  eng::World* w = eng::World::currentOrNull();
  // Looks up the registered overlay instead of calling Instance(), so that merely asking does not
  // create one.
  auto* c = w ? static_cast<LoadingSceneController*>(w->registeredService(typeid(LoadingSceneController))) : nullptr;
  return c && c->busy_;
}

void LoadingSceneController::OnDestroy() { unsubscribe(); }

// ---------------------------------------------------------------- loading

void LoadingSceneController::LoadScnee(const std::string& sceneName) {
  // An earlier load may still be running. Its coroutines are stopped and its connection dropped
  // first, because the connect below overwrites subscription_ and the old connection could then no
  // longer be released.
  StopAllCoroutines();
  unsubscribe();
  gameObject()->SetActive(true);
  busy_ = true;
  eng::Ref<LoadingSceneController> self = this;
  subscription_ = world().scenes().sceneLoaded.connect([self](const std::string& scene) {
    if (self) self->OnSceneLoaded(scene);
  });
  loadSceneName = sceneName;
  StartCoroutine(LoadSceneProcess());
}

std::string LoadingSceneController::ProgressText(float progress) {
  float rounded = std::round(progress * 100.0f) / 100.0f;  // two decimals
  return PercentText(static_cast<int>(std::lround(rounded * 100.0f)));
}

// "Loading...\n42%" in the language texts are drawn in.
std::string LoadingSceneController::PercentText(int percent) {
  return FormatText(Tr("loading.progress"), {std::to_string(percent)});
}

eng::Routine LoadingSceneController::LoadSceneProcess() {
  if (progressTxt) progressTxt->text = PercentText(0);
  co_await Fade(true);

  auto op = world().scenes().LoadSceneAsync(loadSceneName);
  op->allowSceneActivation = false;
  while (!op->isDone) {
    co_await eng::NextFrame{};
    if (op->progress < 0.9f) {
      if (progressTxt) progressTxt->text = ProgressText(op->progress);
    } else {
      if (progressTxt) progressTxt->text = PercentText(99);
      op->allowSceneActivation = true;
      co_return;
    }
  }
  // Done without reaching 0.9: the scene could not be read, or another load replaced this
  // one. The screen underneath stays, so the overlay must not keep covering it.
  eng::log::error("LoadingSceneController", "the scene '", loadSceneName, "' did not load: ", op->error);
  unsubscribe();
  StartCoroutine(Fade(false));
}

// ---------------------------------------------------------------- fading

eng::Routine LoadingSceneController::Fade(bool isFadeIn) {
  // Unscaled time: a paused game (time scale 0) still gets its overlay. A long frame (the one
  // a scene was put together in) counts as a short one, and frames the screen does not show
  // (held while the new screen's pictures decode) not at all: the player sees every step.
  constexpr float kLongestStep = 1.0f / 30.0f;
  const eng::Graphics& g = eng::Graphics::of(world());
  float timer = 0;
  while (timer <= 1.0f) {
    co_await eng::NextFrame{};
    if (g.holding) continue;
    timer += std::min(eng::Time::unscaledDeltaTime(), kLongestStep) * 3.0f;
    float t = std::clamp(timer, 0.0f, 1.0f);
    if (canvasGroup) canvasGroup->alpha = isFadeIn ? t : 1.0f - t;
  }
  if (!isFadeIn) {
    busy_ = false;
    gameObject()->SetActive(false);
  }
}

// ---------------------------------------------------------------- the loaded notification

void LoadingSceneController::OnSceneLoaded(const std::string& scene) {
  if (scene != loadSceneName) return;
  StartCoroutine(FadeOutOverNewScreen());
  unsubscribe();
}

// The new scene's first frame is drawn before its screen has started: the overlay stays whole
// over it, and fades once the screen has drawn its character and texts.
eng::Routine LoadingSceneController::FadeOutOverNewScreen() {
  if (canvasGroup) canvasGroup->alpha = 1;
  co_await eng::NextFrame{};
  co_await Fade(false);
}

void LoadingSceneController::unsubscribe() {
  // 0 means no connection, so this can be called whether or not a load is under way.
  if (subscription_ == 0) return;
  if (eng::World* w = eng::World::currentOrNull()) w->scenes().sceneLoaded.disconnect(subscription_);
  subscription_ = 0;
}

}  // namespace game

ENG_COMPONENT_NAMED(game::LoadingSceneController, LoadingSceneController)
