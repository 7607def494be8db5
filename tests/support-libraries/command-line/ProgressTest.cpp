// The progress of a long run on a stream of its own and a clock the test
// moves: steps close together show the first item and the last only, and a
// step a pause after the last shown one shows itself; the pause is a
// second on a pipe and a tenth of one on a terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "commandline/Progress.h"

namespace {

using namespace std::chrono_literals;
using Clock = commandline::Progress::Clock;

struct Kind {
  const char* name;
  bool terminal;
  Clock::duration pause;
};

class ProgressTest : public testing::TestWithParam<Kind> {
 protected:
  ProgressTest() : stream_(open_memstream(&buffer_, &size_)) {}
  ~ProgressTest() override {
    std::fclose(stream_);
    std::free(buffer_);
  }

  commandline::Progress::Output Output() {
    return {stream_, GetParam().terminal, [this] { return now_; }};
  }

  // The counts of done items that the progress showed, in order.
  std::vector<int> Shown() {
    std::fflush(stream_);
    const std::string text(buffer_, size_);
    const std::regex count("items: ([0-9]+) of ");
    std::vector<int> shown;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), count); match != std::sregex_iterator();
         ++match) {
      shown.push_back(std::stoi((*match)[1]));
    }
    return shown;
  }

  Clock::time_point now_{};

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_;
};

TEST_P(ProgressTest, ShowsTheFirstAndLastItemAndOneAPauseAfterTheLastShown) {
  const Clock::duration pause = GetParam().pause;
  {
    commandline::Progress progress("items", 5, Output());
    // The first item; one just short of a pause after it; one a pause after
    // it; one just short of a pause after that; the last as soon.
    const std::vector<Clock::duration> steps = {Clock::duration::zero(), pause - 1ms, pause, 2 * pause - 1ms,
                                                2 * pause - 1ms};
    const Clock::time_point start = now_;
    for (const Clock::duration at : steps) {
      now_ = start + at;
      progress.Step();
    }
  }
  EXPECT_EQ(Shown(), (std::vector<int>{1, 3, 5}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProgressTest,
                         testing::Values(Kind{"pipe", false, 1s}, Kind{"terminal", true, 100ms}),
                         [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
