/*
 * Checks that system library names, in differing case and with or without the extension, lead to
 * the modules that hold the functions this test is linked with. Export look-ups must then give
 * those same function addresses, or null and an error code for a name that is absent or hidden by
 * a fault seam.
 */
#include <gtest/gtest.h>

#include "platform/FaultSeams.h"
#include "platform/GdiDrawing.h"
#include "platform/WinError.h"
#include "platform/WinModule.h"
#include "platform/WinUserLayered.h"

namespace {

TEST(SystemModuleTest, SystemNamesResolveToTheLayers) {
  const HMODULE user32 = LoadLibraryW(L"USER32.DLL");
  ASSERT_NE(user32, nullptr);
  // The address of a linked function identifies its module, so equality shows the name brought in
  // no separate library.
  EXPECT_EQ(user32, platform::ModuleFromAddress(reinterpret_cast<const void*>(&UpdateLayeredWindow)));
  EXPECT_EQ(GetModuleHandleW(L"user32.dll"), user32);
  EXPECT_EQ(GetModuleHandleW(L"User32"), user32);

  const HMODULE gdi = platform::ModuleFromAddress(reinterpret_cast<const void*>(&TransparentBlt));
  EXPECT_EQ(LoadLibraryW(L"gdi32.dll"), gdi);
  // Two library names share one handle here.
  EXPECT_EQ(LoadLibraryW(L"MSIMG32.DLL"), gdi);

  // The layers stay loaded however often they are freed.
  EXPECT_TRUE(FreeLibrary(user32));
  // One load above, two frees: the second exceeds what this test took.
  EXPECT_TRUE(FreeLibrary(user32));
  EXPECT_EQ(GetModuleHandleW(L"USER32.DLL"), user32);
}

TEST(SystemModuleTest, EntryPointsAreFoundByTheirSystemNames) {
  const HMODULE user32 = LoadLibraryW(L"USER32.DLL");
  EXPECT_EQ(GetProcAddress(user32, "UpdateLayeredWindow"), reinterpret_cast<FARPROC>(&UpdateLayeredWindow));
  EXPECT_EQ(GetProcAddress(LoadLibraryW(L"MSIMG32.DLL"), "TransparentBlt"),
            reinterpret_cast<FARPROC>(&TransparentBlt));

  // Cleared first, so the code read below comes from the failed look-up.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetProcAddress(user32, "NoSuchFunction"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
}

#if defined(GLIMRA_TEST_SEAMS)
TEST(SystemModuleTest, AHiddenEntryPointIsMissing) {
  const HMODULE user32 = LoadLibraryW(L"USER32.DLL");
  platform::ArmFaultSeam(platform::FaultSeam::kSystemExportMissing, {});
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetProcAddress(user32, "UpdateLayeredWindow"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  // Hidden once: the next look-up finds it.
  EXPECT_NE(GetProcAddress(user32, "UpdateLayeredWindow"), nullptr);
  platform::DisarmFaultSeam(platform::FaultSeam::kSystemExportMissing);
}
#endif

}  // namespace
