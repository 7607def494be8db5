/*
 * Checks the two ways in which a registry path is cut. Parse cuts at the first separator, turns
 * the root name into its predefined key and throws when the root is unknown or no sub-key follows.
 * SplitValuePath cuts at the last separator, to part a value name from its key, and leaves the
 * root unchecked.
 */
#include <gtest/gtest.h>

#include <string>

#include "unmanaged/registry/WinRegistry.h"
#include "unmanaged/text/TextConversions.h"
#include "unmanaged/WrapperFailureTest.h"

namespace {

using namespace zandrel;

class WinRegistryPathTest : public testsupport::WrapperFailureTest {};

TEST_F(WinRegistryPathTest, EveryRootNameGivesItsKeyAndTheRestIsTheSubKey) {
  // The sub-key is passed on as it stands: the S-1-5-18 row keeps its trailing separator.
  const struct {
    const wchar_t* path;
    HKEY root;
    const wchar_t* subKey;
  } cases[] = {
      {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\zandrel\\Glimra", HKEY_LOCAL_MACHINE,
       L"SOFTWARE\\zandrel\\Glimra"},
      {L"HKEY_CURRENT_USER\\SOFTWARE", HKEY_CURRENT_USER, L"SOFTWARE"},
      {L"HKEY_CLASSES_ROOT\\.set", HKEY_CLASSES_ROOT, L".set"},
      {L"HKEY_USERS\\S-1-5-18\\", HKEY_USERS, L"S-1-5-18\\"},
      {L"HKEY_CURRENT_CONFIG\\System", HKEY_CURRENT_CONFIG, L"System"},
  };
  for (const auto& c : cases) {
    const WinRegistry::KeyLocation location = WinRegistry::Parse(c.path);
    EXPECT_EQ(location.root, c.root) << testing::PrintToString(c.path);
    EXPECT_EQ(location.subKey, c.subKey);
  }
}

TEST_F(WinRegistryPathTest, APathWithoutSubKeyOrWithAnUnknownRootIsNotFound) {
  // The root names are matched exactly, case included.
  for (const std::wstring path : {L"HKEY_LOCAL_MACHINE", L"HKEY_LOCAL_MACHINE\\", L"HKLM\\SOFTWARE",
                                  L"hkey_local_machine\\SOFTWARE", L"\\SOFTWARE", L""}) {
    // A root name alone is refused with or without the separator after it, and abbreviations such
    // as HKLM are not expanded. The message repeats the whole path, not just the part that failed.
    SCOPED_TRACE(testing::PrintToString(path));
    ExpectFailure(
        [&] { WinRegistry::Parse(path); },
        {"zandrel::WinRegistry::Parse", "WinRegistryPath.cpp", "ObjectNotFoundException",
         "MsgId = Exception::WindowsRegistryKeyNotFound, ${NotFoundObject} = " + ToNarrow(path),
         2});
  }
}

TEST(WinRegistrySplitValuePathTest, TheLastSeparatorEndsTheKeyPath) {
  // When nothing follows the last separator, the key path keeps that separator. A path without a
  // separator is all key path. Even an empty path is accepted here, although Parse would refuse
  // it.
  const struct {
    const wchar_t* path;
    const wchar_t* keyPath;
    const wchar_t* valueName;
  } cases[] = {
      {L"HKEY_CURRENT_USER\\SOFTWARE\\zandrel\\Glimra\\DisableStartUp",
       L"HKEY_CURRENT_USER\\SOFTWARE\\zandrel\\Glimra", L"DisableStartUp"},
      // Without a value name the path names the key's default value.
      {L"HKEY_CURRENT_USER\\SOFTWARE\\zandrel\\", L"HKEY_CURRENT_USER\\SOFTWARE\\zandrel\\", L""},
      {L"HKEY_CURRENT_USER", L"HKEY_CURRENT_USER", L""},
      {L"\\Name", L"", L"Name"},
      {L"", L"", L""},
  };
  for (const auto& c : cases) {
    const WinRegistry::ValueLocation location = WinRegistry::SplitValuePath(c.path);
    EXPECT_EQ(location.keyPath, c.keyPath) << testing::PrintToString(c.path);
    EXPECT_EQ(location.valueName, c.valueName) << testing::PrintToString(c.path);
  }
}

}  // namespace
