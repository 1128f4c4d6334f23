// Writes the stream host's full blocks of snapshots on a thread of its own, so that the
// program makes the next block while the last one goes out.
#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "platform/stream/stream_host.h"

// One block at a time, in the order given: a block is taken only once the one before it is
// written. The thread starts with the first block, so a run that never fills one (a lookup
// or two) starts none, and it takes no signal: they stay the main thread's. A failed write
// is held and ends the program from the next hand-over or settle, on the main thread, as the
// write itself would have ended it there.
class BackgroundWriter : public StreamHost::Behind {
 public:
  explicit BackgroundWriter(StreamHost::WriteText write);
  // Waits for a block still being written, then ends the thread; a failure then is let go.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Swaps the block with the writer's own, empty, storage, so both keep their capacity.
  void writeBehind(std::string& block) override;
  void settle() override;

 private:
  // Waits until no block is being written; then rethrows the failure of the last, if any.
  void settle(std::unique_lock<std::mutex>& lock);
  void run();

  StreamHost::WriteText write_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string block_;  // the block being written, while `writing_`
  bool writing_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};
