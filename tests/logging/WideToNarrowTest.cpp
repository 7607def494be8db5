/*
 * Checks the conversion of wide text to UTF-8, including input that has no result.
 */
#include <gtest/gtest.h>

#include <string>

#include "logging/WideToNarrow.h"

using logging::WideToNarrow;

TEST(WideToNarrow, ConvertsToUtf8OnFirstUse) {
  WideToNarrow text(L"Gr\u00FC\u00DFe \U0001F600");
  // Counts bytes: five for "Gr", "e" and the space and "e" once only, two each for the two umlaut
  // letters, four for the emoji.
  EXPECT_EQ(text.size(), 12u);
  EXPECT_EQ(std::string(text.data()),
            "Gr\xC3\xBC\xC3\x9F"
            "e \xF0\x9F\x98\x80");
  EXPECT_EQ(text.c_str(), text.data());  // converted once, then reused
}

TEST(WideToNarrow, EmptyNullAndUnconvertibleTextsGiveNull) {
  // A surrogate without its partner has no UTF-8 form, so the "a" before it is given up too.
  const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), L'\0'};
  for (const wchar_t* wide :
       {static_cast<const wchar_t*>(L""), static_cast<const wchar_t*>(nullptr), lone}) {
    WideToNarrow text(wide);
    EXPECT_EQ(text.data(), nullptr);
    EXPECT_EQ(text.size(), 0u);
  }
}
