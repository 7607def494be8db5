// NISTCOM lists: the exact texts the encoders write, the list operations and
// the reading of texts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "formats/nistcom/NistCom.h"

namespace {

using nraster::CoderStatus;
using nraster::FetList;

// Checks NISTCOM lists from both sides: the builders' results are compared as whole texts, while
// lists read from text are compared entry by entry. TextOf turns a list into its text and records
// a failure if that does not work, and EntriesOf copies the entries for comparison. Each test
// starts from a list of its own, so none depends on the order in which they run.
std::string TextOf(const FetList& list) {
  std::string text;
  EXPECT_EQ(nraster::FetListToText(list, text), CoderStatus::kOk);
  return text;
}

TEST(NistCom, LosslessGrayText) {
  FetList list;
  const int factors[] = {1};
  // The same factors serve as the horizontal and the vertical ones. The 9 after NIST_COM counts
  // all the lines, its own included.
  ASSERT_EQ(nraster::NistComBuildJpegl(list, 500, 400, 8, 500, factors, factors, 4),
            CoderStatus::kOk);
  EXPECT_EQ(TextOf(list),
            "NIST_COM 9\nPIX_WIDTH 500\nPIX_HEIGHT 400\nPIX_DEPTH 8\nPPI 500\nLOSSY 0\n"
            "COLORSPACE GRAY\nCOMPRESSION JPEGL\nJPEGL_PREDICT 4");
}

TEST(NistCom, LosslessColourText) {
  FetList list;
  const int factors[] = {1, 1, 1};
  // With three components the text has NUM_COMPONENTS, HV_FACTORS and INTERLEAVE in place of
  // COLORSPACE, which brings the count to 11. An unknown resolution is written as -1, not left
  // out.
  ASSERT_EQ(nraster::NistComBuildJpegl(list, 3, 2, 24, -1, factors, factors, 7), CoderStatus::kOk);
  EXPECT_EQ(TextOf(list),
            "NIST_COM 11\nPIX_WIDTH 3\nPIX_HEIGHT 2\nPIX_DEPTH 24\nPPI -1\nLOSSY 0\n"
            "NUM_COMPONENTS 3\nHV_FACTORS 1,1:1,1:1,1\nINTERLEAVE 0\nCOMPRESSION JPEGL\n"
            "JPEGL_PREDICT 7");
}

TEST(NistCom, WsqText) {
  FetList list;
  // The depth of 8 and the gray colour space are not arguments here; the builder supplies them.
  // The bit rate is written with six decimals.
  ASSERT_EQ(nraster::NistComBuildWsq(list, 416, 416, 500, 0.75), CoderStatus::kOk);
  EXPECT_EQ(TextOf(list),
            "NIST_COM 9\nPIX_WIDTH 416\nPIX_HEIGHT 416\nPIX_DEPTH 8\nPPI 500\nLOSSY 1\n"
            "COLORSPACE GRAY\nCOMPRESSION WSQ\nWSQ_BITRATE 0.750000");
}

TEST(NistCom, CommonEntries) {
  FetList list;
  // These six lines also open the longer texts above, where the count grows with the entries
  // added.
  ASSERT_EQ(nraster::NistComBuild(list, 10, 20, 8, -1, true), CoderStatus::kOk);
  EXPECT_EQ(TextOf(list), "NIST_COM 6\nPIX_WIDTH 10\nPIX_HEIGHT 20\nPIX_DEPTH 8\nPPI -1\nLOSSY 1");
}

TEST(FetList, SetReplacesInPlaceOrAppends) {
  FetList list;
  ASSERT_EQ(nraster::FetListSet("A", "1", list), CoderStatus::kOk);
  ASSERT_EQ(nraster::FetListSet("B", "2", list), CoderStatus::kOk);
  ASSERT_EQ(nraster::FetListSet("A", "3", list), CoderStatus::kOk);
  // Names differ by case, so "a" becomes a third entry and leaves "A" alone. An entry without a
  // value is written as its name and one blank.
  ASSERT_EQ(nraster::FetListSet("a", std::nullopt, list), CoderStatus::kOk);
  EXPECT_EQ(TextOf(list), "A 3\nB 2\na ");
  // Setting no value clears the old one but keeps the entry in its place, so there are still
  // three.
  ASSERT_EQ(nraster::FetListSet("A", std::nullopt, list), CoderStatus::kOk);
  ASSERT_EQ(list.Entries().size(), 3u);
  EXPECT_FALSE(list.Entries()[0].value.has_value());
}

TEST(FetList, ReadsPpiAndLossy) {
  FetList list;
  std::optional<std::string_view> value;
  // An empty list has neither entry. The resolution's getter reports that as a status, the lossy
  // one as false.
  EXPECT_EQ(nraster::FetListGetPpi(list, value), CoderStatus::kNotFound);
  EXPECT_FALSE(nraster::FetListGetLossy(list, value));
  ASSERT_EQ(nraster::NistComBuild(list, 10, 20, 8, 500, false), CoderStatus::kOk);
  ASSERT_EQ(nraster::FetListGetPpi(list, value), CoderStatus::kOk);
  EXPECT_EQ(value, "500");
  ASSERT_TRUE(nraster::FetListGetLossy(list, value));
  EXPECT_EQ(value, "0");
}

std::vector<std::pair<std::string, std::optional<std::string>>> EntriesOf(const FetList& list) {
  std::vector<std::pair<std::string, std::optional<std::string>>> entries;
  for (const FetList::Entry& entry : list.Entries()) entries.emplace_back(entry.name, entry.value);
  return entries;
}

TEST(FetList, ReadsTexts) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, std::optional<std::string>>> entries;
  };
  // Blanks between name and value are dropped, but those at the end of a value stay, as in "x y ".
  // Empty lines and blanks before a later name are skipped, and a repeated name keeps its last
  // value.
  const Case cases[] = {
      {"PPI   500\n\nLOSSY 1", {{"PPI", "500"}, {"LOSSY", "1"}}},
      {"A\t x y \n\t B 2\n", {{"A", "x y "}, {"B", "2"}}},
      {"A 1\nA 2", {{"A", "2"}}},
      // A key alone on its line has no value and leaves the next line alone.
      {"LOSSY\nPPI 500", {{"LOSSY", std::nullopt}, {"PPI", "500"}}},
      {"KEY ", {{"KEY", std::nullopt}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    FetList list;
    ASSERT_EQ(nraster::FetListFromText(c.text, list), CoderStatus::kOk) << c.text;
    EXPECT_EQ(EntriesOf(list), c.entries) << c.text;
  }
}

TEST(FetList, TextThatStartsWithABlankIsRefused) {
  FetList list;
  // The old entry is there to show that a refused text leaves the list empty, not unchanged.
  ASSERT_EQ(nraster::FetListSet("OLD", "1", list), CoderStatus::kOk);
  EXPECT_EQ(nraster::FetListFromText(" PPI 500", list), CoderStatus::kCorruptData);
  EXPECT_TRUE(list.Entries().empty());
}

TEST(FetList, TextRoundTrip) {
  FetList built;
  const int factors[] = {1, 2};
  ASSERT_EQ(nraster::NistComBuildJpegl(built, 640, 480, 16, 96, factors, factors, 1),
            CoderStatus::kOk);
  FetList read;
  ASSERT_EQ(nraster::FetListFromText(TextOf(built), read), CoderStatus::kOk);
  // Entries are compared in order, so a round trip that moved one would fail too.
  EXPECT_EQ(EntriesOf(read), EntriesOf(built));
}

}  // namespace
