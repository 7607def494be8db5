/*
 * Tests the Win32 resource calls over constant tables that are registered per module, with no
 * loaded binary behind them. SetUp registers kTable for the null module and TearDown removes it,
 * together with whatever a test put under kOtherModule. A lookup goes from FindResourceW to a
 * handle, and from there through LoadResource and LockResource to the table's own data, while
 * LoadStringW takes its text straight from the string entries.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/DialogTemplate.h"
#include "platform/WinError.h"
#include "platform/WinResources.h"

namespace {

using platform::DialogControl;
using platform::DialogTemplate;
using platform::ModuleResources;
using platform::ResourceEntry;
using platform::StringEntry;

// A table as a generator writes it: constant data, initialised without code
// (constinit refuses anything else).
constexpr std::array<DialogControl, 2> kLogonControls{{
    {L"Edit", 1502, 7, 10, 100, 12, 0x50010080, 0, L""},
    {L"Button", 1, 7, 30, 50, 14, 0x50010001, 0, L"OK"},
}};
// Must have static storage, because kResources below takes its address in a constant expression.
constinit const DialogTemplate kLogonDialog{
    0x90C800C0, 0, 0, 0, 355, 200, L"Log On", L"MS Shell Dlg", 8, kLogonControls};
constexpr std::array<unsigned char, 5> kHelpText{'{', '\\', 'r', 't', '}'};
constexpr std::array<ResourceEntry, 2> kResources{{
    {kResourceTypeDialog, 1500, &kLogonDialog, sizeof(DialogTemplate)},
    {L"RTF", 224, kHelpText.data(), kHelpText.size()},
}};
constexpr std::array<StringEntry, 2> kStrings{{
    {161, L"LogOn with face"},
    {218, L"Resource text"},
}};
constinit const ModuleResources kTable{kStrings, kResources};

// A handle for a second module; registration needs no loaded object behind it.
const HMODULE kOtherModule = reinterpret_cast<HMODULE>(0x7000'0000);

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::RegisterModuleResources(nullptr, kTable)); }
  void TearDown() override {
    platform::UnregisterModuleResources(nullptr);
    // Most tests register nothing for this module. The call then merely returns false, so its
    // result is not checked.
    platform::UnregisterModuleResources(kOtherModule);
  }
};

TEST_F(ResourcesTest, FindsATemplateByNumberAndHandsOutTheRecord) {
  const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1500), RT_DIALOG);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(SizeofResource(nullptr, found), sizeof(DialogTemplate));
  const auto* dialog =
      static_cast<const DialogTemplate*>(LockResource(LoadResource(nullptr, found)));
  // The address itself is compared: callers get the registered record and not a copy.
  ASSERT_EQ(dialog, &kLogonDialog);
  EXPECT_EQ(dialog->controls[0].id, 1502);
  EXPECT_EQ(dialog->fontFace, L"MS Shell Dlg");
}

TEST_F(ResourcesTest, TextTypesCompareWithoutCaseAndNumbersNeverMatchTexts) {
  const HRSRC help = FindResourceW(nullptr, MAKEINTRESOURCEW(224), L"rtf");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(SizeofResource(nullptr, help), kHelpText.size());
  EXPECT_EQ(LockResource(LoadResource(nullptr, help)), kHelpText.data());

  // Clears the last error, so that the code checked below can only come from this lookup.
  SetLastError(0);
  // The digits are a text name and the entry has the number 1500. The type exists, so the error
  // concerns the name.
  EXPECT_EQ(FindResourceW(nullptr, L"1500", RT_DIALOG), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST_F(ResourcesTest, MissingTypesAndNamesHaveTheirOwnErrors) {
  struct Case {
    HMODULE module;
    LPCWSTR name;
    LPCWSTR type;
    DWORD error;
  };
  const Case cases[] = {
      {nullptr, MAKEINTRESOURCEW(1501), RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
      {nullptr, MAKEINTRESOURCEW(1500), RT_BITMAP, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {kOtherModule, MAKEINTRESOURCEW(1500), RT_DIALOG, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {nullptr, nullptr, RT_DIALOG, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(FindResourceW(c.module, c.name, c.type), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST_F(ResourcesTest, EachModuleHasItsOwnTable) {
  // Static, so that the entries outlive the test body; TearDown unregisters the table after the
  // body has ended.
  static constexpr std::array<StringEntry, 1> kOtherStrings{{{161, L"Other"}}};
  ASSERT_TRUE(platform::RegisterModuleResources(kOtherModule, ModuleResources{kOtherStrings, {}}));
  wchar_t text[32];
  ASSERT_EQ(LoadStringW(kOtherModule, 161, text, 32), 5);
  EXPECT_STREQ(text, L"Other");
  // The count leaves out the terminator: "LogOn with face" has 15 characters. The same number 161
  // gives another text in the other module.
  ASSERT_EQ(LoadStringW(nullptr, 161, text, 32), 15);
  EXPECT_STREQ(text, L"LogOn with face");

  // A handle found in one module names nothing in another.
  const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1500), RT_DIALOG);
  SetLastError(0);
  EXPECT_EQ(LoadResource(kOtherModule, found), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
  EXPECT_EQ(SizeofResource(kOtherModule, found), 0u);
  // A pointer that did not come from FindResourceW, here a local buffer, must be recognised as no
  // handle.
  EXPECT_EQ(LoadResource(nullptr, reinterpret_cast<HRSRC>(text)), nullptr);
}

TEST_F(ResourcesTest, LoadStringCutsToTheBufferOrLendsTheText) {
  wchar_t text[6];
  // Six units hold five characters and the terminator, so the text is cut to "LogOn" and the
  // shortened length is returned.
  EXPECT_EQ(LoadStringW(nullptr, 161, text, 6), 5);
  EXPECT_STREQ(text, L"LogOn");

  const wchar_t* lent = nullptr;
  // With a size of 0 the buffer argument is taken as the address of a pointer, which receives the
  // stored text. The returned length, 13, marks its end.
  EXPECT_EQ(LoadStringW(nullptr, 218, reinterpret_cast<LPWSTR>(&lent), 0), 13);
  EXPECT_EQ(std::wstring(lent, 13), L"Resource text");

  SetLastError(0);
  EXPECT_EQ(LoadStringW(nullptr, 999, text, 6), 0);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(LoadStringW(nullptr, 161, nullptr, 6), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(ResourcesTest, RefusesATableALookupCouldNotTrust) {
  // The types differ only in case, so the two entries would answer the same lookup.
  static constexpr std::array<ResourceEntry, 2> kRepeated{{
      {L"RTF", 224, kHelpText.data(), kHelpText.size()},
      {L"Rtf", 224, kHelpText.data(), kHelpText.size()},
  }};
  // Claims to be a dialog but has 5 bytes, too few for a DialogTemplate record.
  static constexpr std::array<ResourceEntry, 1> kShortDialog{
      {{kResourceTypeDialog, 1, kHelpText.data(), 5}}};
  static constexpr std::array<ResourceEntry, 1> kNoData{{{kResourceTypeBitmap, 1, nullptr, 0}}};
  static constexpr std::array<StringEntry, 2> kRepeatedStrings{{{1, L"a"}, {1, L"b"}}};
  const ModuleResources tables[] = {
      {{}, kRepeated},
      {{}, kShortDialog},
      {{}, kNoData},
      {kRepeatedStrings, {}},
  };
  for (const ModuleResources& table : tables) {
    SetLastError(0);
    EXPECT_FALSE(platform::RegisterModuleResources(kOtherModule, table));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  SetLastError(0);
  // Having nothing to unregister proves that none of the refused tables was kept.
  EXPECT_FALSE(platform::UnregisterModuleResources(kOtherModule));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
}

}  // namespace
