/*
 * Loads scenes by name, either in one go or in steps over several frames, and swaps them into the
 * world. Both ways read the file with readScene and end in activate, which builds the new objects
 * before it touches the old scene. LoadScene and LoadSceneAsync only record a request; flush
 * carries it out, a plain load before a background one. One background load exists at a time, and
 * a newer request ends the older one with an error.
 */
#include "engine/core/SceneManager.hpp"

#include <chrono>

#include "engine/content/SceneFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/World.hpp"

namespace eng {

std::filesystem::path SceneManager::scenePath(const std::string& name) const {
  return ContentFile(world_, "scenes/" + name + ".json");  // a content folder of a few scenes plays the rest too
}

bool SceneManager::readScene(const std::string& name, nlohmann::json& doc, std::string& error) const {
  // The name becomes part of a path in scenePath, where a slash or ".." would lead to another
  // folder.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    error = "scene: not a scene name: '" + name + "'";
    return false;
  }
  try {
    doc = ReadJsonFile(scenePath(name).string(), name + ".json");
    return true;
  } catch (const SceneError& e) {
    error = std::string("scene: ") + e.what();
    return false;
  }
}

bool SceneManager::activate(const std::string& name, const nlohmann::json& doc) {
  std::vector<std::unique_ptr<GameObject>> roots;
  try {
    // The new roots stay outside the world until swapScene, so a scene that fails to build has
    // disturbed nothing.
    roots = BuildObjects(world_, doc, name + ".json");
  } catch (const SceneError& e) {
    log::error("scene", e.what());
    return false;  // the scene on screen stays
  }
  // Set before the swap so that callbacks run during it already read the new name.
  active_ = name;
  world_.swapScene(std::move(roots));
  log::info("scene", "loaded ", name);
  sceneLoaded.emit(name);
  return true;
}

void SceneManager::LoadScene(const std::string& name) {
  if (async_) {
    // Marking the replaced load as done with an error lets a caller polling isDone stop waiting.
    async_->op->error = "replaced by a load of " + name;
    async_->op->isDone = true;
    async_.reset();
  }
  pendingPlain_ = name;
  if (!world_.deferring()) flush();
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  nlohmann::json doc;
  std::string error;
  if (!readScene(name, doc, error)) {
    // Drops the leading "scene: " (7 characters) that readScene puts on each error, as the log
    // call names the channel itself.
    log::error("scene", error.substr(7));
    return false;
  }
  return activate(name, doc);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  if (async_) {
    async_->op->error = "replaced by a load of " + name;
    async_->op->isDone = true;
  }
  async_ = std::make_unique<AsyncJob>();
  async_->op = op;
  return op;
}

void SceneManager::flush() {
  if (!pendingPlain_.empty()) {
    std::string name = std::move(pendingPlain_);
    // Emptied before the load, so a LoadScene made by a callback of the new scene is kept as a
    // fresh request.
    pendingPlain_.clear();
    LoadSceneNow(name);
    return;
  }
  if (async_) stepAsync();
}

void SceneManager::stepAsync() {
  using clock = std::chrono::steady_clock;
  AsyncJob& job = *async_;
  // Taken before the file is read, so a slow read uses up the budget and leaves room for a single
  // task in that frame.
  auto start = clock::now();
  if (!job.parsed) {
    std::string error;
    if (!readScene(job.op->sceneName, job.doc, error)) {
      log::error("scene", error.substr(7));
      job.op->error = error;
      job.op->isDone = true;
      async_.reset();
      return;
    }
    // Preparers run once, right after parsing, and only queue tasks; the loop below runs those
    // over this and later frames.
    for (auto& p : preparers_) p(job.doc, job.tasks);
    job.parsed = true;
  }
  // Prepare within the frame's budget, at least one task a frame.
  int ran = 0;
  while (job.done < job.tasks.size()) {
    if (!job.tasks[job.done](prepareTasksPerFrame > 0)) break;  // waiting on a worker: next frame
    ++job.done;
    ++ran;
    if (prepareTasksPerFrame > 0) {
      if (ran >= prepareTasksPerFrame) break;
    } else if (std::chrono::duration<double>(clock::now() - start).count() >= prepareBudgetSeconds) {
      break;
    }
  }
  // Reading the file counts as one step; activation is the last tenth.
  // Exactly 0.9 once everything is prepared: 0.9f * n / n may round below it, and a loader
  // waiting for 0.9 would then wait for ever.
  job.op->progress = job.done >= job.tasks.size()
                         ? 0.9f
                         : 0.9f * static_cast<float>(1 + job.done) / static_cast<float>(1 + job.tasks.size());
  if (job.done < job.tasks.size() || !job.op->allowSceneActivation) return;
  auto op = job.op;
  auto doc = std::move(job.doc);
  // The job is released before activation, so a sceneLoaded listener can start another background
  // load. op and doc were taken out first because the job owns them.
  async_.reset();
  if (activate(op->sceneName, doc)) {
    op->progress = 1.0f;
  } else {
    op->error = "the scene could not be built";
  }
  // Set last, so whoever sees isDone finds the scene active or the error filled in.
  op->isDone = true;
}

}  // namespace eng
