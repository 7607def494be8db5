/*
 * Builds page contents in memory: account records numbered from 1, and a bitmap whose pixels are
 * written directly into its DIB section.
 */
#include "fakepages/SamplePageData.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace fakepages {

std::vector<zandrel::LogonAccount> SampleAccounts(int count) {
  std::vector<zandrel::LogonAccount> accounts;
  for (int i = 1; i <= count; ++i) {
    zandrel::LogonAccount account;
    account.sid = L"S-1-5-21-7-" + std::to_wstring(1000 + i);
    account.userName = L"user" + std::to_wstring(i);
    account.displayName = L"User " + std::to_wstring(i);
    accounts.push_back(account);
  }
  return accounts;
}

zandrel::SharedBitmap SolidPicture(int width, int height, COLORREF colour) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, with its first row at the top.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // COLORREF keeps red lowest; a 32-bit DIB pixel keeps blue lowest.
  const std::uint32_t pixel =
      ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
  auto* const row = static_cast<std::uint32_t*>(bits);
  // Four-byte pixels leave no padding between rows, so one run of width * height values covers the
  // picture. RGB(0x11, 0x22, 0x33) is stored as 0x00112233.
  std::fill(row, row + static_cast<std::size_t>(width) * static_cast<std::size_t>(height), pixel);
  return zandrel::SharedBitmap(bitmap);
}

}  // namespace fakepages
