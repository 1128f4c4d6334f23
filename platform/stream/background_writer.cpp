// The thread that writes the stream host's blocks, and the hand-over to it.
#include "platform/stream/background_writer.h"

#include <signal.h>

#include <utility>

BackgroundWriter::BackgroundWriter(StreamHost::WriteText write) : write_(std::move(write)) {}

BackgroundWriter::~BackgroundWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BackgroundWriter::writeBehind(std::string& block) {
  std::unique_lock lock(mutex_);
  settle(lock);
  // The storage handed back holds a full block too, so that filling it allocates nothing.
  if (block_.capacity() < block.capacity()) block_.reserve(block.capacity());
  std::swap(block_, block);
  block.clear();
  writing_ = true;
  lock.unlock();
  changed_.notify_all();
  if (thread_.joinable()) return;
  // The thread inherits the signal mask in force when it is made: every signal blocked.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  thread_ = std::thread(&BackgroundWriter::run, this);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void BackgroundWriter::settle() {
  std::unique_lock lock(mutex_);
  settle(lock);
}

void BackgroundWriter::settle(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !writing_; });
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

// A block is written outside the lock, so that the hand-over of the next one only waits
// for it when it comes before the write is done.
void BackgroundWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return writing_ || stopping_; });
    if (!writing_) return;
    lock.unlock();
    std::exception_ptr failure;
    try {
      write_(block_);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    block_.clear();
    failure_ = failure;
    writing_ = false;
    changed_.notify_all();
  }
}
