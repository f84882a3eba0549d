#pragma once
// Picture files read and decoded on worker threads, straight into the renderer's pixel layout;
// the frame thread only turns finished ones into textures (one copy each). Without threads (a
// browser page) they go to the page's workers, or decode on the frame thread a slice a frame.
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

class PictureWorkers;

struct PictureJob {
  std::filesystem::path file;
  const Renderer* renderer = nullptr;
  std::optional<DecodedPicture> result;  // set before `done`
  std::string error;
  std::atomic<bool> done{false};
  std::atomic<bool> claimed{false};  // a thread has taken it: only that one runs it
  std::atomic<bool> cancelled{false};
  // On decoders outside this program (only where there are no threads): nothing here can wait
  // for it; a frame looks again later.
  bool away = false;
  uint32_t ticket = 0;
};

// Runs the job here unless another thread took it, then waits until it is done. False, with the
// job left as it was, when its file has still to be fetched or it is decoding outside this
// program (nothing to wait for here).
bool FinishPictureJob(PictureJob& job);

class PictureLoader {
 public:
  // `outside`: decoders for a program without threads (they must outlive the loader).
  explicit PictureLoader(int threads = 2, PictureWorkers* outside = nullptr) : threads_(threads), outside_(outside) {}
  ~PictureLoader();
  PictureLoader(const PictureLoader&) = delete;
  PictureLoader& operator=(const PictureLoader&) = delete;

  std::shared_ptr<PictureJob> submit(const std::filesystem::path& file, const Renderer& renderer);
  // Without worker threads (a browser page), once a frame: the pictures the outside decoders
  // finished are taken, queued jobs whose files have arrived are handed to them, and the frame
  // thread decodes the rest, oldest first, until `budgetSeconds` are spent (at least one job).
  void runQueued(double budgetSeconds);
  size_t away() const { return away_.size(); }

 private:
  void work();
  // To the outside decoders; false when they cannot take it.
  bool handOff(const std::shared_ptr<PictureJob>& job);
  int threads_;
  PictureWorkers* outside_;
  std::vector<std::shared_ptr<PictureJob>> away_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<PictureJob>> queue_;
  bool stopping_ = false;
};

}  // namespace eng
