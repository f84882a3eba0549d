#pragma once
// Scenes by name. A scene is content/scenes/<Name>.json.
//
// LoadScene(name) applies at the end of the frame (phase 6). LoadSceneAsync(name) prepares the
// scene over several frames (its file read and parsed, then whatever the preparers queued, such
// as decoding its pictures) and reports real progress; with allowSceneActivation false it holds
// at 0.9; once allowed it activates at the end of a frame. Either way, sceneLoaded fires once when
// the new scene is active. Persistent objects survive; everything else is destroyed.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Signal.hpp"

namespace eng {

class World;
class GameObject;

struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  std::string sceneName;
  std::string error;  // set when the scene could not be loaded
};

class SceneManager {
 public:
  using Preparer = std::function<void(const nlohmann::json& scene, std::vector<std::function<void()>>& tasks)>;
  // A task that may wait on work elsewhere (a picture decoding on a worker): false means "not yet,
  // ask again next frame"; with `block` it waits instead (headless runs, whose frames must not
  // depend on the machine's speed).
  using PollingTask = std::function<bool(bool block)>;
  using PollingPreparer = std::function<void(const nlohmann::json& scene, std::vector<PollingTask>& tasks)>;

  explicit SceneManager(World& world) : world_(world) {}

  void LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Loads at once (start-up, tools and tests); false with a logged error when it fails.
  bool LoadSceneNow(const std::string& name);

  const std::string& activeSceneName() const { return active_; }
  bool isLoading() const { return !pendingPlain_.empty() || async_ != nullptr; }
  std::filesystem::path scenePath(const std::string& name) const;

  Signal<const std::string&> sceneLoaded;

  // Adds work to every background load (the render module decodes a scene's pictures).
  void addPreparer(Preparer p) {
    preparers_.push_back([p = std::move(p)](const nlohmann::json& scene, std::vector<PollingTask>& tasks) {
      std::vector<std::function<void()>> plain;
      p(scene, plain);
      for (auto& t : plain) tasks.push_back([t = std::move(t)](bool) { t(); return true; });
    });
  }
  void addPollingPreparer(PollingPreparer p) { preparers_.push_back(std::move(p)); }
  // Time one frame may spend preparing a background load...
  double prepareBudgetSeconds = 0.008;
  // ...or, when set, how many preparation tasks a frame runs: headless runs count tasks, so a
  // script sees the same frames on a fast machine and under a sanitizer.
  int prepareTasksPerFrame = 0;

  // Called by the frame's flush (phase 6).
  void flush();

 private:
  struct AsyncJob {
    std::shared_ptr<AsyncOperation> op;
    bool parsed = false;
    nlohmann::json doc;
    std::vector<PollingTask> tasks;
    size_t done = 0;
  };
  bool activate(const std::string& name, const nlohmann::json& doc);
  bool readScene(const std::string& name, nlohmann::json& doc, std::string& error) const;
  void stepAsync();

  World& world_;
  std::string active_;
  std::string pendingPlain_;
  std::unique_ptr<AsyncJob> async_;
  std::vector<PollingPreparer> preparers_;
};

}  // namespace eng
