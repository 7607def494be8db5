/*
 * Loads a small module through WinLibrary and checks its entry points, its lifetime across copies
 * and its failures. Copies share the loaded module, which has to stay until the last of them lets
 * go. Lookups that allow a missing name return null without a trace, while required ones throw.
 */
#include <gtest/gtest.h>

#include "platform/WinModule.h"
#include "unmanaged/system/WinLibrary.h"
#include "unmanaged/WrapperFailureTest.h"

namespace {

using namespace zandrel;

// Built beside the test program as FrameworkTestModule.so.
constexpr const wchar_t* kTestModule = L"FrameworkTestModule.dll";
constexpr const char* kAnswer = "FrameworkTestModuleAnswer";

class WinLibraryTest : public testsupport::WrapperFailureTest {};

// FARPROC does not carry the real signature, so the address is cast back before the call; it must
// not be null.
int CallAnswer(FARPROC address) { return reinterpret_cast<int (*)()>(address)(); }

TEST_F(WinLibraryTest, FindsTheEntryPointsOfTheLoadedModule) {
  const WinLibrary library = WinLibrary::Create(kTestModule);
  // Calling the address proves more than a null check: 42 is what the module's own function
  // returns.
  EXPECT_EQ(CallAnswer(library.GetProc(kAnswer)), 42);
  EXPECT_EQ(CallAnswer(library.GetProc(kAnswer, false)), 42);
  EXPECT_EQ(CallAnswer(library.GetProcNoThrow(kAnswer)), 42);
}

TEST_F(WinLibraryTest, TheLastCopyFreesTheModule) {
  WinLibrary later;  // holds no module until it is given one
  EXPECT_EQ(later.GetProcNoThrow(kAnswer), nullptr);
  {
    const WinLibrary first = WinLibrary::Create(kTestModule);
    later = first;
  }
  // The first owner is gone after the block, so only the copy keeps the module loaded.
  // GetModuleHandleW adds no reference and so does not disturb the count.
  EXPECT_NE(GetModuleHandleW(kTestModule), nullptr);
  EXPECT_EQ(CallAnswer(later.GetProc(kAnswer)), 42);

  // Assigning an empty library drops the last reference.
  later = WinLibrary();
  EXPECT_EQ(GetModuleHandleW(kTestModule), nullptr);
}

TEST_F(WinLibraryTest, AMissingEntryPointIsNullWhenNotRequired) {
  const WinLibrary library = WinLibrary::Create(kTestModule);
  EXPECT_EQ(library.GetProcNoThrow("NoSuchEntryPoint"), nullptr);
  EXPECT_EQ(library.GetProc("NoSuchEntryPoint", false), nullptr);
  EXPECT_EQ(ThrowSiteTrace::ForCurrentThread()->Count(), 0u);
  EXPECT_TRUE(log_.Records().empty());
}

TEST_F(WinLibraryTest, FailuresPushOnlyTheirThrowSite) {
  const WinLibrary library = WinLibrary::Create(kTestModule);
  const testsupport::ExpectedFailure missingEntryPoint{
      "zandrel::WinLibrary::GetProc", "WinLibrary.cpp", "WinAPIException",
      "MsgId = Exception::Win32APIError::127, ${ErrorCode} = 127, ${Function} = GetProcAddress, "
      "${ErrorDescription} = The specified procedure could not be found.\r\n",
      1};
  // Leaving out the second argument must act like passing true, so both calls share one expected
  // failure.
  ExpectFailure([&] { library.GetProc("NoSuchEntryPoint"); }, missingEntryPoint);
  ExpectFailure([&] { library.GetProc("NoSuchEntryPoint", true); }, missingEntryPoint);

  ExpectFailure(
      [] { WinLibrary::Create(L"NoSuchModule.dll"); },
      {"zandrel::WinLibrary::Create", "WinLibrary.cpp", "WinAPIException",
       "MsgId = Exception::Win32APIError::126, ${ErrorCode} = 126, ${Function} = LoadLibrary, "
       "${ErrorDescription} = The specified module could not be found.\r\n",
       1});
}

}  // namespace
