// The one deleter of the shared GDI holders: nothing for no handle,
// DeleteObject's result for a live one, and the thread's error for a handle
// that is gone.
#include <gtest/gtest.h>

#include "controller/GdiHolders.h"
#include "platform/WinError.h"
#include "platform/WinGdi.h"

namespace logonuitest {
namespace {

TEST(GdiHoldersTest, DeletingReportsWhatDeleteObjectDid) {
  EXPECT_EQ(zandrel::DeleteGdiObject(nullptr), 0u);
  const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_NE(zandrel::DeleteGdiObject(brush), 0u);
  SetLastError(0);
  const std::uint32_t gone = zandrel::DeleteGdiObject(brush);
  EXPECT_NE(gone, 0u);
  EXPECT_EQ(gone, GetLastError());

  // The last copy of a shared holder deletes its handle.
  const HBRUSH shared = CreateSolidBrush(RGB(4, 5, 6));
  {
    const auto first = zandrel::ShareGdiObject(shared);
    const auto second = first;
  }
  LOGBRUSH after{};
  EXPECT_EQ(GetObjectW(shared, sizeof(after), &after), 0);
}

}  // namespace
}  // namespace logonuitest
