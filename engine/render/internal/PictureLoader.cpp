/*
 * Hands picture files to worker threads that read and decode them, each job run by whichever
 * thread first flips its claimed flag. submit queues a job and wakes one worker; FinishPictureJob
 * lets a waiting caller run a still unclaimed job itself. The result and error are written before
 * done is set, so read them only after it.
 */
#include "engine/render/internal/PictureLoader.hpp"

#include "engine/platform/ImageCodec.hpp"

namespace eng {

namespace {
void run(PictureJob& job) {
  std::vector<uint8_t> bytes;
  if (!job.cancelled && readWholeFile(job.file, bytes, &job.error)) job.result = job.renderer->decodePicture(bytes, &job.error);
  job.done = true;
  job.done.notify_all();
}
}  // namespace

void FinishPictureJob(PictureJob& job) {
  if (!job.claimed.exchange(true)) {
    // A loader being destroyed marks its queued jobs cancelled; clearing the mark lets the caller
    // still get the picture.
    job.cancelled = false;
    run(job);
    return;
  }
  job.done.wait(false);
}

PictureLoader::~PictureLoader() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (auto& j : queue_) j->cancelled = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

std::shared_ptr<PictureJob> PictureLoader::submit(const std::filesystem::path& file, const Renderer& renderer) {
  auto job = std::make_shared<PictureJob>();
  job->file = file;
  job->renderer = &renderer;
  {
    std::lock_guard lock(mutex_);
    // Threads start with the first job, so an unused loader has none.
    if (workers_.empty())
      for (int i = 0; i < threads_; ++i) workers_.emplace_back([this] { work(); });
    queue_.push_back(job);
  }
  wake_.notify_one();
  return job;
}

void PictureLoader::work() {
  const Renderer* used = nullptr;
  for (;;) {
    std::shared_ptr<PictureJob> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) {
        if (used) used->endDecodingThread();
        return;
      }
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    used = job->renderer;
    if (!job->claimed.exchange(true)) run(*job);
  }
}

}  // namespace eng
