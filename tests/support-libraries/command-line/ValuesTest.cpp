// Option values read as numbers: both bounds of a range taken and a value
// just past either refused with the range in words, reals read only as a
// user writes them, and lists of a fixed count.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "commandline/Values.h"

namespace {

using commandline::ParseNumber;
using commandline::ParseNumberList;
using commandline::RealText;

// The number read, as text, or what is wrong with the text.
std::string Outcome(const std::function<std::string()>& read) {
  try {
    return read();
  } catch (const std::invalid_argument& wrong) {
    return wrong.what();
  }
}

std::string WholeFrom1To100(const std::string& text) {
  return Outcome([&] { return std::to_string(ParseNumber<int>(text, 1, 100)); });
}

std::string RealFrom0To100(const std::string& text) {
  return Outcome([&] { return RealText(ParseNumber<double>(text, 0.0, 100.0)); });
}

struct Reading {
  std::string (*read)(const std::string& text);
  std::string text;
  std::string outcome;
};

void ExpectOutcomes(std::initializer_list<Reading> readings) {
  for (const Reading& reading : readings) {
    EXPECT_EQ(reading.read(reading.text), reading.outcome) << reading.text;
  }
}

TEST(ParseNumberTest, TakesBothBoundsAndRefusesJustPastEitherWithTheRangeInWords) {
  ExpectOutcomes({
      {WholeFrom1To100, "1", "1"},
      {WholeFrom1To100, "100", "100"},
      {WholeFrom1To100, "0", "'0' is out of range (a whole number from 1 to 100)"},
      {WholeFrom1To100, "101", "'101' is out of range (a whole number from 1 to 100)"},
      {RealFrom0To100, "0", "0"},
      {RealFrom0To100, "100", "100"},
      {RealFrom0To100, "-0.001", "'-0.001' is out of range (a number from 0 to 100)"},
      {RealFrom0To100, "100.001", "'100.001' is out of range (a number from 0 to 100)"},
  });
}

// What strtod or sscanf would have taken: white space, a plus sign,
// hexadecimal, NaN, infinity and a magnitude past the double's.
TEST(ParseNumberTest, RefusesRealsWrittenOtherwiseThanAUserWritesThem) {
  ExpectOutcomes({
      {RealFrom0To100, " 0.5", "' 0.5' is not a number"},
      {RealFrom0To100, "0.5 ", "'0.5 ' is not a number"},
      {RealFrom0To100, "+0.5", "'+0.5' is not a number"},
      {RealFrom0To100, "0x1p-1", "'0x1p-1' is not a number"},
      {RealFrom0To100, "0,5", "'0,5' is not a number"},
      {RealFrom0To100, "", "'' is not a number"},
      {RealFrom0To100, "nan", "'nan' is not a number"},
      {RealFrom0To100, "inf", "'inf' is out of range (a number from 0 to 100)"},
      {RealFrom0To100, "1e999", "'1e999' is out of range (a number from 0 to 100)"},
      {RealFrom0To100, "5e-1", "0.5"},
  });
}

// A float option declared with the float's own bounds still ends where the
// float's finite values do.
TEST(ParseNumberTest, AFloatWithItsOwnBoundsRefusesWhatNoFloatHolds) {
  constexpr float kLowest = std::numeric_limits<float>::lowest();
  constexpr float kLargest = std::numeric_limits<float>::max();
  EXPECT_EQ(ParseNumber<float>("3e38", kLowest, kLargest), 3e38f);
  for (const char* text : {"1e300", "-1e300"}) {
    EXPECT_EQ(Outcome([&] { return RealText(ParseNumber<float>(text, kLowest, kLargest)); }),
              "'" + std::string(text) +
                  "' is out of range (a number from -3.40282346638529e+38 to 3.40282346638529e+38)");
  }
}

TEST(ParseNumberListTest, TakesExactlyItsCountEachWithinTheRange) {
  const auto eyes = [](const std::string& text) {
    return Outcome([&] {
      std::string read;
      for (const double value : ParseNumberList(text, 0.0, 10.0, 4, "X1,Y1,X2,Y2")) read += RealText(value) + ";";
      return read;
    });
  };
  EXPECT_EQ(eyes("1,2.5,3,10"), "1;2.5;3;10;");
  EXPECT_EQ(eyes("1,2,3"), "'1,2,3' is not four numbers X1,Y1,X2,Y2");
  EXPECT_EQ(eyes("1,2,3,4,5"), "'1,2,3,4,5' is not four numbers X1,Y1,X2,Y2");
  EXPECT_EQ(eyes("1,2,,4"), "'' is not a number");
  EXPECT_EQ(eyes("1,2,3,11"), "'11' is out of range (a number from 0 to 10)");
}

}  // namespace
