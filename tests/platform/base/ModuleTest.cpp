/*
 * Tests loading, finding, pinning and freeing modules with a real shared object built beside the
 * test program, and also the reported Windows version. Names ending in .dll lead to .so files on
 * disk, and a loaded library reports its host path. The fixture supplies a platform root into
 * which tests copy the module under other names, and TearDown resets the settings that would
 * outlast a test. Loads are counted, so a module is freed as often as it was loaded.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ModuleEntry.h"
#include "platform/WinError.h"
#include "platform/WinModule.h"
#include "platform/WinModuleEx.h"
#include "platform/WinVersion.h"
#include "support/ScopedPlatformRoot.h"

namespace {

// The test module, built beside this program as PlatformTestModule.so.
constexpr const wchar_t* kTestModule = L"PlatformTestModule.dll";

// A null module asks for the program's own file. The length leaves out the terminator, and a
// failure gives an empty string.
std::wstring FileName(HMODULE module) {
  wchar_t buffer[1024];
  const DWORD length = GetModuleFileNameW(module, buffer, 1024);
  return std::wstring(buffer, length);
}

// The link names the file of the running process, so the result depends neither on the current
// folder nor on SetProgramPath. The tests take the built module from here.
std::filesystem::path ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

class ModuleTest : public testing::Test {
 protected:
  // The library folder and the program path are not tied to the fixture object. Without this
  // reset, a later test would search a folder of an earlier one or see the wrong program name.
  void TearDown() override {
    SetDllDirectoryW(nullptr);
    platform::SetProgramPath(L"");
  }

  // Takes a host path, not a Windows one. The parent folders are made first because ofstream does
  // not create them, and binary mode with a counted string lets zero bytes through.
  void WriteFile(const std::string& hostPath, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    std::ofstream(hostPath, std::ios::binary) << bytes;
  }

  testsupport::ScopedPlatformRoot root_;
};

TEST_F(ModuleTest, LoadsByBareNameAndFindsItsExports) {
  const HMODULE module = LoadLibraryW(kTestModule);
  ASSERT_NE(module, nullptr) << GetLastError();

  const auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "PlatformTestModuleAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  // The module names itself with the same handle.
  const auto self = reinterpret_cast<HMODULE (*)()>(GetProcAddress(module, "PlatformTestModuleSelf"));
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self(), module);

  EXPECT_EQ(GetProcAddress(module, "Missing"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  // A function of a dependency is not the module's own export.
  EXPECT_EQ(GetProcAddress(module, "malloc"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  // A name pointer with a small number as its value is the Windows way to ask for an export by
  // ordinal; here such a request must give null.
  EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(1)), nullptr);

  EXPECT_EQ(FileName(module), (ProgramFolder() / "PlatformTestModule.so").wstring());
  // The look-up ignores case and does without the extension, and it adds no load: two frees are
  // still enough below.
  EXPECT_EQ(GetModuleHandleW(L"platformtestmodule"), module);
  EXPECT_EQ(LoadLibraryW(L"PlatformTestModule.so"), module);  // a second load of the same module
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(module));
  // The two loads are used up by the two frees above, so the handle no longer stands for a loaded
  // module.
  EXPECT_FALSE(FreeLibrary(module));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(ModuleTest, AnsiNamesLoadTheSameModule) {
  const HMODULE module = LoadLibraryW(kTestModule);
  ASSERT_NE(module, nullptr) << GetLastError();
  // The narrow name reaches the module already loaded, so the handle is the same but the count is
  // now two, hence the two frees.
  EXPECT_EQ(LoadLibraryA("PlatformTestModule.dll"), module);
  FreeLibrary(module);
  FreeLibrary(module);

  // A null name is a bad parameter, while a name that cannot be decoded is treated as a module
  // that was not found.
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(LoadLibraryA("Platform\xffTestModule.dll"), nullptr);  // no UTF-8
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

// An absent file gives ERROR_MOD_NOT_FOUND, one that exists but cannot be loaded
// ERROR_BAD_EXE_FORMAT. The table holds only names, so the files can be written after it, as long
// as that happens before the loop. The ELF literal is split after \x7F because the following E
// would be read as another hex digit.
TEST_F(ModuleTest, MissingAndForeignFiles) {
  struct Case {
    const wchar_t* name;
    DWORD error;
  } const cases[] = {
      {L"NoSuchModule.dll", ERROR_MOD_NOT_FOUND},
      {L"C:\\libs\\NoSuchModule.dll", ERROR_MOD_NOT_FOUND},
      {L"C:\\libs\\Elf32.dll", ERROR_BAD_EXE_FORMAT},
      {L"C:\\libs\\Text.dll", ERROR_BAD_EXE_FORMAT},
      {L"C:\\libs\\", ERROR_MOD_NOT_FOUND},
  };
  // An ELF header of the 32-bit class, and a file that is no ELF file at all.
  WriteFile(root_.Path() + "/c/libs/Elf32.so", std::string("\x7F" "ELF\x01\x01\x01", 7) + std::string(32, '\0'));
  // Stored under its .dll name, unlike the ELF file, so a .dll path must also find a file that
  // really has this extension.
  WriteFile(root_.Path() + "/c/libs/Text.dll", "MZ this is not a shared object");
  for (const Case& c : cases) {
    EXPECT_EQ(LoadLibraryW(c.name), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  EXPECT_EQ(LoadLibraryExW(kTestModule, nullptr, 0x2), nullptr);  // as a data file: not supported
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(ModuleTest, DllDirectoryIsSearchedAfterTheProgramsFolder) {
  std::filesystem::create_directories(root_.Path() + "/c/plugins");
  std::filesystem::copy_file(ProgramFolder() / "PlatformTestModule.so", root_.Path() + "/c/plugins/Copied.so");
  // The copy lies in a folder that is not searched yet. This load has to fail first, or the later
  // success would say nothing about SetDllDirectoryW.
  EXPECT_EQ(LoadLibraryW(L"Copied.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

  ASSERT_TRUE(SetDllDirectoryW(L"C:\\plugins"));
  const HMODULE copied = LoadLibraryW(L"Copied.dll");
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(FileName(copied), std::filesystem::path(root_.Path() + "/c/plugins/Copied.so").wstring());
  EXPECT_TRUE(FreeLibrary(copied));
}

// A module that pins itself from its own detach, as one does that could not
// end a thread still running its code: it stays mapped with its per-thread
// values, and comes back whole: a later load sets it up again, so that its
// next last free detaches it again. The test names the module's entry for
// it. Without a pin the module is only looked up.
std::atomic<int> pinnedSetUps{0};
// The counters are not reset anywhere, so the numbers the test expects are totals since the
// process started.
std::atomic<int> pinnedDetaches{0};
// Raised by the callback the test hands to the module. It has to stay 0 across both detaches,
// since the pin keeps the module's values.
std::atomic<int> pinnedValuesDeleted{0};
// PinFromDetach takes no arguments, so the test leaves an address inside the module here before
// the first free.
FARPROC pinnedAnswer = nullptr;

// Not run for the load that came before SetModuleEntry: the test expects a total of 1 after two
// further loads.
void SetUpAgain() { ++pinnedSetUps; }

// Runs inside the FreeLibrary that drops the last load, and pins the module while it is still
// mapped. With the FROM_ADDRESS flag the name parameter is read as an address, hence the cast. It
// runs again at the second detach, when the module is already pinned.
void PinFromDetach() {
  ++pinnedDetaches;
  HMODULE pinned = nullptr;
  EXPECT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                                 reinterpret_cast<LPCWSTR>(pinnedAnswer), &pinned));
  EXPECT_EQ(pinned, platform::ModuleFromAddress(reinterpret_cast<const void*>(pinnedAnswer)));
}

TEST_F(ModuleTest, AModulePinnedFromItsDetachStaysWithItsValuesAndComesBackWhole) {
  // A copy of its own: a pinned module stays for the life of the process.
  std::filesystem::create_directories(root_.Path() + "/c/plugins");
  std::filesystem::copy_file(ProgramFolder() / "PlatformTestModule.so", root_.Path() + "/c/plugins/Pinned.so");
  const HMODULE module = LoadLibraryW(L"C:\\plugins\\Pinned.dll");
  ASSERT_NE(module, nullptr) << GetLastError();
  pinnedAnswer = GetProcAddress(module, "PlatformTestModuleAnswer");
  const auto keep = reinterpret_cast<BOOL (*)(void (*)(int), int)>(
      GetProcAddress(module, "PlatformTestModuleKeepForThread"));
  ASSERT_NE(pinnedAnswer, nullptr);
  ASSERT_NE(keep, nullptr);
  // Makes the module hold a callback for this thread; the checks for 0 further down show that it
  // was not called by either detach.
  ASSERT_TRUE(keep([](int) { ++pinnedValuesDeleted; }, 1));

  HMODULE found = nullptr;
  // With UNCHANGED_REFCOUNT this only looks the module up. The count stays at one, so the single
  // FreeLibrary below is the last one and starts the detach.
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(pinnedAnswer), &found));
  EXPECT_EQ(found, module);
  // Has to come before the free, which is what calls PinFromDetach.
  platform::SetModuleEntry(module, &SetUpAgain, &PinFromDetach);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(pinnedDetaches, 1);
  EXPECT_EQ(pinnedValuesDeleted, 0);
  // The module has no load left at this point and is held only by the pin. Without it, this call
  // would jump into code that is no longer mapped.
  EXPECT_EQ(reinterpret_cast<int (*)()>(pinnedAnswer)(), 42);
  EXPECT_EQ(GetModuleHandleW(L"Pinned.dll"), module);

  // The first load sets it up, once; the last free detaches it.
  EXPECT_EQ(LoadLibraryW(L"C:\\plugins\\Pinned.dll"), module);
  // Only the first of the two loads runs SetUpAgain; this one just raises the count to two. So the
  // next free leaves the detach total at 1, and the one after it brings it to 2.
  EXPECT_EQ(LoadLibraryW(L"C:\\plugins\\Pinned.dll"), module);
  EXPECT_EQ(pinnedSetUps, 1);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(pinnedDetaches, 1);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(pinnedDetaches, 2);
  EXPECT_EQ(pinnedValuesDeleted, 0);
  EXPECT_EQ(GetModuleHandleW(L"Pinned.dll"), module);
}

// A form is accepted only if it pins or leaves the count alone. The loop adds FROM_ADDRESS to each
// row, so the first two rows both ask for a handle that would count as a new load. Pinning
// together with an unchanged count is refused, and so is the unknown flag 0x8.
TEST_F(ModuleTest, GetModuleHandleExTakesOnlyFormsThatAddNoLoad) {
  // The address of a function in this program, which must lead to the program's own handle.
  const LPCWSTR inProgram = reinterpret_cast<LPCWSTR>(&ProgramFolder);
  struct Case {
    DWORD flags;
    DWORD error;
  } const refused[] = {
      {0, ERROR_INVALID_PARAMETER},
      {GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, ERROR_INVALID_PARAMETER},
      {GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, ERROR_INVALID_PARAMETER},
      {GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT | 0x8, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : refused) {
    HMODULE module = GetModuleHandleW(nullptr);
    EXPECT_FALSE(GetModuleHandleExW(c.flags | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, inProgram, &module)) << c.flags;
    EXPECT_EQ(GetLastError(), c.error) << c.flags;
  }
  EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  HMODULE module = nullptr;
  EXPECT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr, &module));
  EXPECT_EQ(module, GetModuleHandleW(nullptr));
  // The program is never unloaded; pinning it changes nothing.
  module = nullptr;
  EXPECT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN, inProgram, &module));
  EXPECT_EQ(module, GetModuleHandleW(nullptr));
  // An address no module holds.
  int onTheStack = 0;
  EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                  reinterpret_cast<LPCWSTR>(&onTheStack), &module));
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  // The variable held the program's handle before the call, so this shows that a failed look-up
  // clears it.
  EXPECT_EQ(module, nullptr);
  EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, L"NotLoaded.dll", &module));
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST_F(ModuleTest, ProgramFileAndItsStandIn) {
  const HMODULE program = GetModuleHandleW(nullptr);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(FileName(nullptr), std::filesystem::read_symlink("/proc/self/exe").wstring());
  EXPECT_EQ(FileName(program), FileName(nullptr));

  // Changes only the reported name: the handle stays the same, and looking up the new file name,
  // in whatever case, still gives it.
  platform::SetProgramPath(L"C:\\Windows\\System32\\winlogon.exe");
  EXPECT_EQ(FileName(nullptr), L"C:\\Windows\\System32\\winlogon.exe");
  EXPECT_EQ(GetModuleHandleW(L"WINLOGON.EXE"), program);

  wchar_t small[5];
  SetLastError(ERROR_SUCCESS);
  // A path that does not fit is cut to four characters and a terminator, and the result equals the
  // buffer size. A caller therefore has to compare the result with the size; a check for 0 would
  // miss it.
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
  EXPECT_STREQ(small, L"C:\\W");
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

  // The stand-in's folder is the program's folder of the library search.
  std::filesystem::create_directories(root_.Path() + "/c/Windows/System32");
  std::filesystem::copy_file(ProgramFolder() / "PlatformTestModule.so",
                             root_.Path() + "/c/Windows/System32/msgina.so");
  // Found by bare name because C:\Windows\System32, the folder of the path set above, is mapped
  // below the test's root, where the copy lies.
  const HMODULE gina = LoadLibraryW(L"msgina.dll");
  EXPECT_NE(gina, nullptr);
  EXPECT_TRUE(FreeLibrary(gina));
  EXPECT_EQ(GetModuleHandleW(L"NotLoaded.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(Version, DefaultIsSixOneAndTestsCanSetAnother) {
  OSVERSIONINFOEXW info{};
  // The size must be set before the call, because it tells the function whether it got the plain
  // or the extended structure.
  info.dwOSVersionInfoSize = sizeof(info);
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwMajorVersion, 6u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_STREQ(info.szCSDVersion, L"Service Pack 1");
  EXPECT_EQ(info.wServicePackMajor, 1);

  platform::SetWindowsVersion({5, 1, 2600, 3, L"Service Pack 3"});
  OSVERSIONINFOW plain{};
  plain.dwOSVersionInfoSize = sizeof(plain);
  ASSERT_TRUE(GetVersionExW(&plain));
  EXPECT_EQ(plain.dwMajorVersion, 5u);
  EXPECT_EQ(plain.dwBuildNumber, 2600u);
  // The set version stays in force until this call, so the tests that follow see the default
  // again.
  platform::ResetWindowsVersion();

  // Twelve bytes cannot hold even the plain structure, so the call must fail.
  plain.dwOSVersionInfoSize = 12;
  EXPECT_FALSE(GetVersionExW(&plain));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace
