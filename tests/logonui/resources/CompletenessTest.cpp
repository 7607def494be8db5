// Every resource number the pages use exists in both languages: the dialog
// templates with the controls each page attaches to, the strings, the
// bitmaps of the style provider and the pages, and the RTF help texts.
#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

#include "logonui/ResourceTables.h"
#include "logonui/resources/RegisteredResources.h"
#include "platform/WinError.h"

namespace logonuitest {
namespace {

struct TemplateControls {
  WORD number;
  std::vector<int> controls;
};

const std::vector<TemplateControls> kTemplates = {
    {101, {1, 2, 1041, 1043, 1011, 1044, 1045, 1046, 1057}},
    {103, {1026, 1029}},
    {107, {1, 2, 8, 1003, 1050, 1004, 1005, 1008}},
    {108, {1, 2, 8, 1003, 1005, 1007, 1008, 1022, 1023}},
    {118, {1, 2, 8, 1003, 1016}},
    {119, {1, 2, 1041, 1043, 1011, 1044, 1045, 1046, 1057}},
    {120, {1, 2, 8, 1003, 1016}},
    {143, {1, 2, 8, 1003, 1016, 1019}},
    {144, {1, 2, 8, 1003, 1005, 1006, 1008, 1020}},
    {155, {1, 2, 8, 9, 10, 1003, 1021}},
    {164, {1, 2, 8, 1003, 1005, 1006, 1007, 1008, 1057}},
    {181, {1, 2, 8, 1003, 1048, 1057}},
    {182, {1, 2, 8, 1003, 1048, 1057}},
    {183, {1, 2, 8, 1003, 1048, 1057}},
    {212, {1, 2, 8, 1003, 1051}},
    {218, {1, 2, 8, 1003, 1048, 1053}},
    {219, {1, 2, 8, 1003, 1057, 1066, 1067, 1068, 1054, 1056, 1061, 1058, 1062, 1059, 1060}},
    {221, {1, 2, 8, 1003, 1048, 1057}},
    {229, {1, 2, 8, 1003, 1064}},
    {237, {1029, 1074}},
    {241, {1, 2, 8, 1003, 1051, 1022, 1023, 1024, 1025, 1026, 1076}},
    {249, {1, 2, 8, 1003, 1057, 1066, 1067, 1068, 1054, 1056, 1061, 1058}},
};

const std::vector<UINT> kStrings = {
    // Message catalogue.
    111, 112, 114, 115, 116, 117, 118, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130,
    131, 132, 133, 134, 136, 137, 138, 142, 151, 152, 153, 154, 157, 160, 163, 168, 169, 170,
    171, 172, 173, 174, 175, 176, 177, 182, 183, 184, 217, 218, 221, 222, 223, 224,
    // Capture pages.
    119, 139, 140, 141, 178, 225,
    // Profile manager, account, password, face list, liveness and welcome pages.
    135, 143, 144, 145, 146, 147, 148, 149, 150, 155, 156, 159, 161, 162, 164, 165, 166, 167,
    180, 181, 185, 186, 210, 211,
};

const std::vector<WORD> kBitmaps = {
    // Skins.
    133, 160, 184, 190,
    // Command, help, back, next, start, face list and tile buttons.
    126, 127, 125, 157, 213, 216, 140, 141, 139, 155, 143, 144, 142, 156, 203, 170, 171, 169,
    168, 207, 208, 206, 205,
    // Option buttons, check boxes, level buttons, the wrap window's check box.
    147, 148, 149, 150, 151, 152, 153, 154, 230, 231, 232, 233, 234, 235, 239, 240,
    // Message pictures, the help page's separator, the quality bars' frames.
    178, 179, 180, 247, 165, 166, 167,
};

const std::vector<WORD> kRtfTexts = {224, 225, 226, 227, 242, 243, 244, 245, 246, 248};

class CompletenessTest : public testing::TestWithParam<Language> {
 protected:
  RegisteredResources resources_{GetParam()};
};

TEST_P(CompletenessTest, EveryTemplateHasTheControlsItsPageAttaches) {
  for (const TemplateControls& expected : kTemplates) {
    const platform::DialogTemplate* dialog = resources_.Dialog(expected.number);
    ASSERT_NE(dialog, nullptr) << "template " << expected.number;
    for (const int id : expected.controls) {
      EXPECT_NE(FindControl(*dialog, id), nullptr) << "template " << expected.number << " control " << id;
    }
  }
}

TEST_P(CompletenessTest, EveryStringBitmapAndHelpTextExists) {
  for (const UINT id : kStrings) {
    const auto text = resources_.String(id);
    ASSERT_TRUE(text.has_value()) << "string " << id;
    EXPECT_FALSE(text->empty()) << "string " << id;
  }
  for (const WORD number : kBitmaps) EXPECT_FALSE(resources_.Bitmap(number).empty()) << "bitmap " << number;
  for (const WORD number : kRtfTexts) EXPECT_FALSE(resources_.Rtf(number).empty()) << "RTF " << number;
}

// A number that no resource has is reported as Win32 does, and the pages
// then show "Resource %u not found." (the catalogue's text for it).
TEST_P(CompletenessTest, AMissingNumberIsNotFound) {
  wchar_t buffer[64];
  SetLastError(0);
  EXPECT_EQ(LoadStringW(resources_.Module(), 9999, buffer, 64), 0);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(FindResourceW(resources_.Module(), MAKEINTRESOURCEW(9999), RT_DIALOG), nullptr);
  EXPECT_EQ(FindResourceW(resources_.Module(), MAKEINTRESOURCEW(9999), RT_BITMAP), nullptr);
  EXPECT_EQ(FindResourceW(resources_.Module(), MAKEINTRESOURCEW(9999), L"RTF"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, CompletenessTest,
                         testing::Values(Language::kEnglish, Language::kGerman),
                         [](const auto& info) { return NameOf(info.param); });

std::set<std::wstring> Placeholders(std::wstring_view text) {
  std::set<std::wstring> found;
  for (std::size_t start = text.find(L'%'); start != std::wstring_view::npos;) {
    const std::size_t end = text.find_first_not_of(L"0123456789", start + 1);
    if (end != std::wstring_view::npos && end > start + 1 && text[end] == L'%') {
      found.emplace(text.substr(start, end - start + 1));
      start = text.find(L'%', end + 1);
    } else {
      start = text.find(L'%', start + 1);
    }
  }
  return found;
}

// A German text that lost or gained a placeholder would drop a value or show
// an empty one when the page formats it.
TEST(LanguageVariantsTest, EachStringKeepsItsPlaceholdersInBothLanguages) {
  const RegisteredResources english(Language::kEnglish);
  const RegisteredResources german(Language::kGerman);
  for (const UINT id : kStrings) {
    const auto englishText = english.String(id);
    const auto germanText = german.String(id);
    ASSERT_TRUE(englishText && germanText) << "string " << id;
    EXPECT_EQ(Placeholders(*englishText), Placeholders(*germanText)) << "string " << id;
  }
  // The ones the pages fill in, so that the comparison above has teeth.
  EXPECT_EQ(Placeholders(*german.String(174)), (std::set<std::wstring>{L"%1%", L"%2%", L"%3%"}));
  EXPECT_EQ(Placeholders(*german.String(178)), (std::set<std::wstring>{L"%1%"}));
}

// The module carries the one table that GLIMRA_UI_LANGUAGE chose.
TEST(LanguageVariantsTest, TheModuleTableIsTheChosenLanguage) {
  const Language chosen =
      std::string_view(GLIMRA_UI_LANGUAGE_CHOSEN) == "de" ? Language::kGerman : Language::kEnglish;
  EXPECT_EQ(&logonui::ModuleResourceTable(), &TableOf(chosen));
}

}  // namespace
}  // namespace logonuitest
