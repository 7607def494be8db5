// The progress of a long run on standard error, so that a user sees it
// advance: on a terminal one line that redraws itself (items done, total,
// a bar and the time left), elsewhere (a pipe, a log file) a line per item,
// at most one a second besides the first and the last. Steps may come from
// several threads.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

namespace commandline {

class Progress {
 public:
  using Clock = std::chrono::steady_clock;

  // Where the progress goes and the time it reads.
  struct Output {
    std::FILE* stream;
    // One line that redraws itself, rather than a line per item shown.
    bool terminal;
    std::function<Clock::time_point()> now;
  };

  // `what` names the items and where they are from ("set DB1_B: prints").
  // On standard error, drawn as on a terminal when it is one, on the
  // steady clock.
  Progress(std::string what, std::size_t total);
  Progress(std::string what, std::size_t total, Output output);
  // Ends the terminal's line when the run stopped short of its total.
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // One more item done.
  void Step();

 private:
  void Show(Clock::time_point now);

  std::mutex mutex_;
  const std::string what_;
  const std::size_t total_;
  const Output output_;
  const Clock::time_point start_;
  Clock::time_point shown_;
  std::size_t done_ = 0;
  bool lineOpen_ = false;
};

// "1:05" or "2:03:09".
std::string DurationText(std::chrono::seconds duration);

}  // namespace commandline
