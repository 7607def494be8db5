/*
 * Checks the text rules that the settings rest on: how values become booleans, how maps are looked
 * up and merged, and how paths are split and joined. Most tests run a table of inputs and print
 * the input on a mismatch, because the line number is the same for each row.
 */
#include <gtest/gtest.h>

#include <locale>
#include <string>

#include "unmanaged/settings/PathText.h"
#include "unmanaged/settings/SettingsMap.h"

namespace {

using namespace zandrel;

// A word has to match as a whole, so "yes please" is false, while a number needs only a prefix: "
// -7 apples" gives -7 and "1e0" gives 1. Digits are read as decimal, so "0x10" stops at the x with
// 0.
TEST(ParseBoolTest, WordsInAnyCaseOrALeadingNumberThatIsNotZero) {
  const struct {
    const wchar_t* text;
    bool value;
  } cases[] = {
      {L"true", true},   {L"TRUE", true},   {L"On", true},     {L"Yes", true},
      {L"yes", true},    {L"2", true},      {L" -7 apples", true}, {L"1e0", true},
      {L"false", false}, {L"0", false},     {L"", false},      {L"off", false},
      {L"no", false},    {L"00", false},    {L"yes please", false}, {L"0x10", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseBool(c.text), c.value) << testing::PrintToString(c.text);
  }
}

TEST(SettingsTest, AbsentKeysGiveTheDefaultAndCountAsTrue) {
  const SettingsMap settings{{L"R\\LogLevel", L"debug"}, {L"R\\LogClearOnStart", L"0"}};
  EXPECT_EQ(Settings::Get(settings, L"R\\LogLevel", L"error"), L"debug");
  EXPECT_EQ(Settings::Get(settings, L"R\\loglevel", L"error"), L"error");  // keys compare exactly
  EXPECT_FALSE(Settings::GetBool(settings, L"R\\LogClearOnStart"));
  // An absent key is true, although a key present with empty text would be false.
  EXPECT_TRUE(Settings::GetBool(settings, L"R\\Absent"));
  EXPECT_EQ(SettingPath(L"R", L"AppName"), L"R\\AppName");
}

TEST(SettingsTest, MergingLetsTheSourceWin) {
  SettingsMap destination{{L"a", L"1"}, {L"k", L"old"}};
  MergeSettings(destination, {{L"k", L"new"}, {L"z", L"26"}});
  EXPECT_EQ(destination, (SettingsMap{{L"a", L"1"}, {L"k", L"new"}, {L"z", L"26"}}));
}

TEST(SettingsTest, ToLowerUsesTheLocaleGiven) {
  std::wstring text = L"LogLevel OFF";
  ToLower(text, std::locale::classic());
  EXPECT_EQ(text, L"loglevel off");
}

// In "C:\dir\x:y" the separator at index 6 beats the colon at index 1. In "dir\x:y" the colon at
// index 5 beats the separator at 3. A colon stays with the directory; a separator is dropped.
TEST(PathTextTest, SplitPathTakesTheLaterOfTheLastSeparatorAndTheFirstColon) {
  const struct {
    const wchar_t* path;
    const wchar_t* directory;
    const wchar_t* fileName;
  } cases[] = {
      {L"C:\\dir\\a.dll", L"C:\\dir", L"a.dll"},
      {L"C:a.dll", L"C:", L"a.dll"},
      {L"a.dll", L"", L"a.dll"},
      {L"dir\\", L"dir", L""},
      {L"C:\\dir\\x:y", L"C:\\dir", L"x:y"},
      {L"dir\\x:y", L"dir\\x:", L"y"},
      {L"/usr/lib/glimra.so", L"/usr/lib", L"glimra.so"},
      {L"", L"", L""},
  };
  for (const auto& c : cases) {
    const SplitPathResult split = SplitPath(c.path);
    EXPECT_EQ(split.directory, c.directory) << testing::PrintToString(c.path);
    EXPECT_EQ(split.fileName, c.fileName) << testing::PrintToString(c.path);
  }
}

// A folder trimmed to nothing is treated like an empty one: no separator is put before the name.
TEST(PathTextTest, JoinPathDropsTrailingSeparatorsOfTheFolder) {
  const struct {
    const wchar_t* folder;
    const wchar_t* joined;
  } cases[] = {
      {L"C:\\Logs", L"C:\\Logs\\A.log"},
      {L"C:\\Logs\\", L"C:\\Logs\\A.log"},
      {L"C:\\Logs/\\", L"C:\\Logs\\A.log"},
      {L"\\", L"\\\\A.log"},  // a folder of one character stays
      {L"\\\\", L"A.log"},
      {L"", L"A.log"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JoinPath(c.folder, L"A.log"), c.joined) << testing::PrintToString(c.folder);
  }
}

}  // namespace
