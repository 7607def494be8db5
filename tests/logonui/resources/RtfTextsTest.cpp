// The help texts are RTF 1 documents a rich edit control can stream in whole:
// code page 1252 declared, plain ASCII with other characters escaped, and
// balanced groups (an unclosed group would swallow the rest of the text).
#include <gtest/gtest.h>

#include <string_view>

#include "logonui/resources/RegisteredResources.h"

namespace logonuitest {
namespace {

constexpr WORD kHelpTexts[] = {224, 225, 226, 227, 242, 243, 244, 245, 246, 248};

// The depth of braces after the whole text, or -1 when a '}' closes nothing
// or text follows the outermost group; escaped braces do not count.
int FinalDepth(std::string_view rtf) {
  int depth = 0;
  bool ended = false;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (ended && c != '\n' && c != ' ') return -1;
    if (c == '\\') {
      ++i;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth < 0) return -1;
      ended = depth == 0;
    }
  }
  return depth;
}

class RtfTextsTest : public testing::TestWithParam<Language> {
 protected:
  RegisteredResources resources_{GetParam()};
};

TEST_P(RtfTextsTest, EveryHelpTextIsWellFormed) {
  for (const WORD number : kHelpTexts) {
    const std::span<const std::uint8_t> bytes = resources_.Rtf(number);
    const std::string_view rtf(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EXPECT_TRUE(rtf.starts_with("{\\rtf1")) << number;
    EXPECT_NE(rtf.find("\\ansicpg1252"), std::string_view::npos) << number;
    EXPECT_NE(rtf.find("{\\b "), std::string_view::npos) << number;
    EXPECT_NE(rtf.find("\\par"), std::string_view::npos) << number;
    EXPECT_EQ(FinalDepth(rtf), 0) << number;
    for (const char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << number;
  }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, RtfTextsTest,
                         testing::Values(Language::kEnglish, Language::kGerman),
                         [](const auto& info) { return NameOf(info.param); });

TEST(RtfLanguagesTest, EachLanguageHasItsOwnTextWithUmlautsEscaped) {
  const RegisteredResources english(Language::kEnglish);
  const RegisteredResources german(Language::kGerman);
  for (const WORD number : kHelpTexts) {
    const auto a = english.Rtf(number);
    const auto b = german.Rtf(number);
    EXPECT_FALSE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << number;
  }
  const auto bytes = german.Rtf(248);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EXPECT_NE(text.find("F\\'fcr Hilfe w\\'e4hlen Sie"), std::string_view::npos);
}

}  // namespace
}  // namespace logonuitest
