/*
 * Counts finished items and decides at each step whether enough time has passed to show the count
 * again. Step holds the mutex while it counts and prints, so lines from several threads do not
 * mix.
 */
#include "commandline/Progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace commandline {

namespace {

constexpr int kBarWidth = 24;
constexpr auto kTerminalPause = std::chrono::milliseconds(100);
constexpr auto kLinePause = std::chrono::seconds(1);

}  // namespace

std::string DurationText(std::chrono::seconds duration) {
  const long long total = duration.count();
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  }
  return text;
}

Progress::Progress(std::string what, std::size_t total)
    : Progress(std::move(what), total, {stderr, isatty(STDERR_FILENO) == 1, [] { return Clock::now(); }}) {}

// The members are initialised in the order the class declares them: the start time calls the clock
// in `output_`, which must therefore come first.
Progress::Progress(std::string what, std::size_t total, Output output)
    : what_(std::move(what)), total_(total), output_(std::move(output)), start_(output_.now()), shown_(start_) {}

Progress::~Progress() {
  if (lineOpen_) std::fputc('\n', output_.stream);
}

void Progress::Step() {
  const std::lock_guard<std::mutex> lock(mutex_);
  ++done_;
  const Clock::time_point now = output_.now();
  const bool last = done_ >= total_;
  if (done_ == 1 || last || now - shown_ >= (output_.terminal ? kTerminalPause : kLinePause)) Show(now);
}

// Expects the mutex held and at least one item done, since it divides by the count.
void Progress::Show(Clock::time_point now) {
  shown_ = now;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const std::size_t left = done_ < total_ ? total_ - done_ : 0;
  // Assumes the remaining items take the average time so far: 10 of 40 done in 5 seconds gives 5 /
  // 10 * 30, so 15 seconds left. The added half rounds to the nearest second.
  const auto remaining = std::chrono::seconds(static_cast<long long>(elapsed / done_ * left + 0.5));
  const std::string time = left == 0 ? "done in " + DurationText(std::chrono::seconds(static_cast<long long>(elapsed + 0.5)))
                                     : DurationText(remaining) + " left";
  if (!output_.terminal) {
    std::fprintf(output_.stream, "%s: %zu of %zu, %s\n", what_.c_str(), done_, total_, time.c_str());
    return;
  }
  // With 10 of 40 done, 24 * 10 / 40 fills 6 places. The minimum keeps the bar within its width
  // when there are more steps than the total.
  const int filled = total_ == 0 ? kBarWidth : static_cast<int>(kBarWidth * std::min(done_, total_) / total_);
  // Returns to the line's start and erases it, so a shorter text leaves no remains.
  std::fprintf(output_.stream, "\r\033[K%s: %zu of %zu [%s%s] %s", what_.c_str(), done_, total_,
               std::string(filled, '#').c_str(), std::string(kBarWidth - filled, '.').c_str(), time.c_str());
  lineOpen_ = left != 0;
  if (!lineOpen_) std::fputc('\n', output_.stream);
  std::fflush(output_.stream);
}

}  // namespace commandline
