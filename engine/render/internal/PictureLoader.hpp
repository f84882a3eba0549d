#pragma once
// Picture files read and decoded on worker threads, straight into the renderer's pixel layout;
// the frame thread only turns finished ones into textures (one copy each).
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Renderer.hpp"

namespace eng {

struct PictureJob {
  std::filesystem::path file;
  const Renderer* renderer = nullptr;
  std::optional<DecodedPicture> result;  // set before `done`
  std::string error;
  std::atomic<bool> done{false};
  std::atomic<bool> claimed{false};  // a thread has taken it: only that one runs it
  std::atomic<bool> cancelled{false};
};

// Runs the job here unless another thread took it, then waits until it is done. False, with the
// job left as it was, when its file has still to be fetched (nothing to wait for here).
bool FinishPictureJob(PictureJob& job);

class PictureLoader {
 public:
  explicit PictureLoader(int threads = 2) : threads_(threads) {}
  ~PictureLoader();
  PictureLoader(const PictureLoader&) = delete;
  PictureLoader& operator=(const PictureLoader&) = delete;

  std::shared_ptr<PictureJob> submit(const std::filesystem::path& file, const Renderer& renderer);
  // Without worker threads (a browser page), the frame thread decodes the queued jobs whose
  // files are at hand, oldest first, until `budgetSeconds` are spent (at least one job).
  void runQueued(double budgetSeconds);

 private:
  void work();
  int threads_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<PictureJob>> queue_;
  bool stopping_ = false;
};

}  // namespace eng
