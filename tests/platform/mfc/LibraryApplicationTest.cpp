// The library form of the application object, in a test module loaded and
// unloaded with dlopen and dlclose as a host loads a library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/WinModule.h"
#include "platform/mfc/WinApp.h"
#include "support/DiagnosticCapture.h"
#include "support/ScopedPlatformRoot.h"

namespace {

using Lines = std::vector<std::string>;

// The state of the loaded module, found through its marker export.
AFX_MODULE_STATE* StateOf(void* module) {
  void* marker = dlsym(module, "MfcTestModuleMarker");
  EXPECT_NE(marker, nullptr);
  return AfxModuleStateOf(platform::ModuleFromAddress(marker));
}

TEST(LibraryApplicationTest, InitInstanceFollowsTheModulesStaticsAndExitInstanceComesBeforeTheirEnd) {
  testsupport::DiagnosticCapture capture;
  void* module = dlopen(MFC_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  EXPECT_EQ(capture.debugOutput, (Lines{"InitInstance sees 3 statics in its own state\n"}));
  AFX_MODULE_STATE* state = StateOf(module);
  EXPECT_NE(state->m_pCurrentWinApp, nullptr);
  EXPECT_FALSE(state->m_applicationFault);
  EXPECT_NE(AfxGetModuleState(), state) << "the loader's thread is back in the program's state";

  ASSERT_EQ(dlclose(module), 0);
  EXPECT_EQ(capture.debugOutput, (Lines{"InitInstance sees 3 statics in its own state\n",
                                        "ExitInstance sees 3 statics in its own state\n"}));
  EXPECT_EQ(state->m_pCurrentWinApp, nullptr);
}

TEST(LibraryApplicationTest, ExceptionsAtLoadAndUnloadAreCaughtLoggedAndKept) {
  testsupport::DiagnosticCapture capture;
  void* module = dlopen(MFC_THROWING_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  EXPECT_EQ(capture.debugOutput, (Lines{"CWinApp::InitInstance failed: refused at load\n"}));
  AFX_MODULE_STATE* state = StateOf(module);
  ASSERT_TRUE(state->m_applicationFault);
  EXPECT_THROW(std::rethrow_exception(state->m_applicationFault), std::runtime_error);

  ASSERT_EQ(dlclose(module), 0);
  EXPECT_EQ(capture.debugOutput.back(), "CWinApp::ExitInstance failed: refused at unload\n");
}

// A module whose ExitInstance gives up a thread, and so pins the module,
// stays mapped and is not made anew when it is loaded again: the load runs
// its InitInstance again, and its next unload its ExitInstance.
TEST(LibraryApplicationTest, AModuleThatStayedMappedAfterItsExitInstanceComesBackWithItsApplication) {
  testsupport::ScopedPlatformRoot root;
  // A copy of its own: a pinned module stays for the life of the process.
  std::filesystem::create_directories(root.Path() + "/c/plugins");
  std::filesystem::copy_file(MFC_TEST_MODULE, root.Path() + "/c/plugins/Staying.so");
  testsupport::DiagnosticCapture capture;
  const HMODULE module = LoadLibraryW(L"C:\\plugins\\Staying.dll");
  ASSERT_NE(module, nullptr);
  const auto pinAtExit =
      reinterpret_cast<void (*)()>(GetProcAddress(module, "MfcTestModulePinAtExit"));
  ASSERT_NE(pinAtExit, nullptr);
  pinAtExit();
  const std::string init = "InitInstance sees 3 statics in its own state\n";
  const std::string exit = "ExitInstance sees 3 statics in its own state\n";

  ASSERT_TRUE(FreeLibrary(module));
  EXPECT_EQ(capture.debugOutput, (Lines{init, exit}));
  ASSERT_EQ(GetModuleHandleW(L"Staying.dll"), module);

  ASSERT_EQ(LoadLibraryW(L"C:\\plugins\\Staying.dll"), module);
  EXPECT_EQ(capture.debugOutput, (Lines{init, exit, init}));
  EXPECT_NE(AfxModuleStateOf(module)->m_pCurrentWinApp, nullptr);
  ASSERT_TRUE(FreeLibrary(module));
  EXPECT_EQ(capture.debugOutput, (Lines{init, exit, init, exit}));
}

}  // namespace
