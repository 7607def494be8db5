/*
 * Checks the list of throw sites that each thread keeps. Push stores a path and a line in a block
 * that grows when it is full, FormatEntries turns the entries into text lines, and Clear empties
 * the list without shrinking it. Most tests use a trace of their own; the last two work on the
 * current thread's trace and therefore clear it before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/FaultSeams.h"
#include "unmanaged/exceptions/ThrowSiteTrace.h"

namespace {

using zandrel::ThrowSiteTrace;

std::vector<std::string> Lines(const ThrowSiteTrace& trace) {
  std::vector<std::string> lines;
  trace.FormatEntries(lines);
  return lines;
}

TEST(ThrowSiteTraceTest, KeepsThe255FirstCharactersOfALongPath) {
  // Of the 300 characters only the path loses its tail; the line number after it is still shown.
  const std::string path(300, 'p');
  ThrowSiteTrace trace;

  trace.Push(path.c_str(), 7);

  EXPECT_EQ(Lines(trace), std::vector<std::string>{"    " + path.substr(0, 255) + " (7)\n"});
}

TEST(ThrowSiteTraceTest, GrowsByABlockAndKeepsEarlierEntries) {
  ThrowSiteTrace trace;
  ASSERT_EQ(trace.Capacity(), ThrowSiteTrace::kBlockEntries);

  // Each push has a different line number, since equal neighbours would be shown once and the line
  // count would fall short. The block holds 1024 entries, so push 1025 is the one that adds a
  // second block.
  for (int line = 1; line <= 1025; ++line) trace.Push("Site.cpp", line);

  EXPECT_EQ(trace.Capacity(), 2048u);
  const std::vector<std::string> lines = Lines(trace);
  ASSERT_EQ(lines.size(), 1025u);
  EXPECT_EQ(lines.front(), "    Site.cpp (1)\n");
  EXPECT_EQ(lines[1023], "    Site.cpp (1024)\n");
  EXPECT_EQ(lines.back(), "    Site.cpp (1025)\n");
}

TEST(ThrowSiteTraceTest, DropsTheEntryWhenTheBlockCannotGrow) {
  ThrowSiteTrace trace;
  for (int line = 1; line <= 1024; ++line) trace.Push("Site.cpp", line);

  // The block is full, so the next push has to grow it and meets the armed fault. That entry is
  // lost, while the 1024 earlier ones and the capacity stay as they were. The push after it grows
  // the block normally.
  platform::ArmFaultSeam(platform::FaultSeam::kThrowSiteTraceGrowth, {.hit = 1});
  trace.Push("Dropped.cpp", 1);

  EXPECT_EQ(trace.Count(), 1024u);
  EXPECT_EQ(trace.Capacity(), 1024u);
  trace.Push("Kept.cpp", 2);
  EXPECT_EQ(trace.Count(), 1025u);
  EXPECT_EQ(Lines(trace).back(), "    Kept.cpp (2)\n");
}

TEST(ThrowSiteTraceTest, ShowsConsecutiveEqualSitesOnce) {
  ThrowSiteTrace trace;
  // The first pair is spelled out to give the list its element type; the braced items after it
  // convert to that type.
  for (auto [path, line] : {std::pair{"Retry.cpp", 40},
                            {"Retry.cpp", 40},
                            {"Retry.cpp", 40},
                            {"Caller.cpp", 9},
                            {"Retry.cpp", 40},
                            {"Retry.cpp", -1}}) {
    trace.Push(path, line);
  }

  // Only neighbours are merged: the Retry.cpp site comes back after Caller.cpp, and line -1 makes
  // a different site.
  EXPECT_EQ(Lines(trace),
            (std::vector<std::string>{"    Retry.cpp (40)\n", "    Caller.cpp (9)\n",
                                      "    Retry.cpp (40)\n", "    Retry.cpp (-1)\n"}));
}

TEST(ThrowSiteTraceTest, ClearingKeepsTheBlock) {
  ThrowSiteTrace trace;
  for (int line = 1; line <= 1025; ++line) trace.Push("Site.cpp", line);

  trace.Clear();

  EXPECT_EQ(trace.Count(), 0u);
  EXPECT_EQ(trace.Capacity(), 2048u);
}

class CurrentThreadTraceTest : public ::testing::Test {
 protected:
  void SetUp() override { zandrel::ClearThrowSiteTrace(); }
  void TearDown() override { zandrel::ClearThrowSiteTrace(); }
};

// LeakSanitizer fails the run when the other thread's trace outlives it.
TEST_F(CurrentThreadTraceTest, EachThreadHasItsOwnTraceFreedWhenTheThreadEnds) {
  // Pushing here first means that both traces exist at the same time, so their addresses have to
  // differ.
  zandrel::PushThrowSite("Main.cpp", 1);
  std::uint32_t otherCount = 99;
  const ThrowSiteTrace* otherTrace = nullptr;

  std::thread other([&] {
    otherTrace = ThrowSiteTrace::ForCurrentThread();
    zandrel::PushThrowSite("Other.cpp", 2);
    otherCount = otherTrace->Count();
  });
  // The captured variables may be read only after the join. By then the other trace is gone, so
  // its pointer is compared but not followed, and its count was copied inside the thread.
  other.join();

  EXPECT_EQ(otherCount, 1u);
  EXPECT_NE(otherTrace, ThrowSiteTrace::ForCurrentThread());
  EXPECT_EQ(ThrowSiteTrace::ForCurrentThread()->Count(), 1u);
}

TEST_F(CurrentThreadTraceTest, StackSectionListsTheEntriesOrSaysNotAvailable) {
  EXPECT_EQ(ThrowSiteTrace::Format(), "[Exception.Stack] : not available\n");

  zandrel::PushThrowSite("Thrower.cpp", 12);
  zandrel::PushThrowSite("Caller.cpp", 30);

  EXPECT_EQ(ThrowSiteTrace::Format(),
            "[Exception.Stack] :\n    Thrower.cpp (12)\n    Caller.cpp (30)\n");
}

}  // namespace
