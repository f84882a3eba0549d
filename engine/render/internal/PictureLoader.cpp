/*
 * Decodes picture files off the drawing path, on worker threads or, when there are none, in time
 * slices through runQueued(), which can pass jobs to an outside decoder. submit() queues a job,
 * and whoever first sets its `claimed` flag decodes it, so a frame that needs the picture at once
 * can take it through FinishPictureJob() while it still waits in the queue. The mutex guards the
 * queue and the away list; `done` publishes the result.
 */
#include "engine/render/internal/PictureLoader.hpp"

#include <chrono>

#include "engine/platform/ContentFiles.hpp"
#include "engine/platform/ImageCodec.hpp"
#include "engine/render/PictureWorkers.hpp"

namespace eng {

namespace {
void run(PictureJob& job) {
  std::vector<uint8_t> bytes;
  if (!job.cancelled && readWholeFile(job.file, bytes, &job.error)) job.result = job.renderer->decodePicture(bytes, &job.error);
  // Set on failure and cancellation too, since a thread in FinishPictureJob() may be waiting on
  // it; the result must be written before.
  job.done = true;
  job.done.notify_all();
}
}  // namespace

bool FinishPictureJob(PictureJob& job) {
  if (job.done) return true;
  if (job.away) return false;
  if (!job.claimed.load() && !ContentReady(job.file)) return false;
  if (!job.claimed.exchange(true)) {
    // With `cancelled` left on, run() would skip the decode and finish the job without a picture.
    job.cancelled = false;
    run(job);
    return true;
  }
  // Another thread claimed it first: sleeps until run() sets `done`.
  job.done.wait(false);
  return true;
}

PictureLoader::~PictureLoader() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (auto& j : queue_) j->cancelled = true;
    queue_.clear();
    for (auto& j : away_) outside_->cancel(j->ticket);
    away_.clear();
  }
  // The lock is released before joining, because a waking worker needs it to see `stopping_`.
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

std::shared_ptr<PictureJob> PictureLoader::submit(const std::filesystem::path& file, const Renderer& renderer) {
  auto job = std::make_shared<PictureJob>();
  job->file = file;
  job->renderer = &renderer;
  {
    std::lock_guard lock(mutex_);
    if (workers_.empty() && threads_ > 0)
      for (int i = 0; i < threads_; ++i) workers_.emplace_back([this] { work(); });
    if (!(threads_ == 0 && ContentReady(file) && handOff(job))) queue_.push_back(job);
  }
  wake_.notify_one();
  return job;
}

// Call with mutex_ held, as it adds to away_. A zero ticket means the job was not taken and stays
// with the caller.
bool PictureLoader::handOff(const std::shared_ptr<PictureJob>& job) {
  if (!outside_ || !outside_->suits(*job->renderer)) return false;
  job->ticket = outside_->start(job->file);
  if (!job->ticket) return false;
  job->away = true;
  job->claimed = true;
  away_.push_back(job);
  return true;
}

void PictureLoader::runQueued(double budgetSeconds) {
  if (threads_ > 0) return;  // the workers take them
  std::lock_guard lock(mutex_);
  using clock = std::chrono::steady_clock;
  const auto until = clock::now() + std::chrono::duration<double>(budgetSeconds);
  bool ranOne = false;
  // Finished pictures first: they are what a held screen waits for. Taking one is a copy.
  for (size_t i = 0; i < away_.size();) {
    if (ranOne && clock::now() >= until) return;
    std::shared_ptr<PictureJob> job = away_[i];
    // Two owners are away_ and the local `job`; a third would be someone still wanting the
    // picture.
    if (job->cancelled || job.use_count() == 2) {  // nobody else wants it any more
      outside_->cancel(job->ticket);
      away_.erase(away_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    DecodedPicture picture;
    PictureWorkers::State state = outside_->take(job->ticket, picture);
    if (state == PictureWorkers::State::Busy) {
      ++i;
      continue;
    }
    away_.erase(away_.begin() + static_cast<std::ptrdiff_t>(i));
    job->away = false;
    job->ticket = 0;
    ranOne = true;
    if (state == PictureWorkers::State::Done && picture.valid() && picture.width <= ImageCodec::kMaxSide &&
        picture.height <= ImageCodec::kMaxSide) {
      job->result = std::move(picture);
      job->done = true;
      job->done.notify_all();
    } else {
      run(*job);  // this program's decoder says what is wrong with it, as everywhere else
    }
  }
  for (size_t i = 0; i < queue_.size();) {
    // The budget is checked only after one picture has finished, so even a budget of 0 makes
    // progress on each call.
    if (ranOne && clock::now() >= until) return;
    std::shared_ptr<PictureJob> job = queue_[i];
    if (job->claimed || job->cancelled) {  // done by a frame that needed it at once, or dropped
      queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!ContentReady(job->file)) {  // still on its way: the ones behind it may be here
      ++i;
      continue;
    }
    queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
    if (handOff(job)) continue;
    job->claimed = true;
    run(*job);
    ranOne = true;
  }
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
    // False when FinishPictureJob() claimed the job while it was queued; it is then simply dropped
    // here.
    if (!job->claimed.exchange(true)) run(*job);
  }
}

}  // namespace eng
