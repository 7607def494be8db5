#include "logonui/pages/manager/WizardPagesTest.h"

#include <algorithm>
#include <cstdint>

#include "platform/WinGdi.h"
#include "platform/WinUser.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace logonuitest {

bool ControlEnabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }

bool ControlChecked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

bool MadeFrom(HWND page, WORD number) {
  return page != nullptr && platform::TemplateOfDialog(page) == ResourceDialog(number);
}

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

void SelectNextItem(HWND page, int id) {
  SetFocus(GetDlgItem(page, id));
  platform::ui::Press(VK_DOWN);
}

zandrel::SharedBitmap SolidPicture(int width, int height, COLORREF colour) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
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
  std::fill(row, row + static_cast<std::size_t>(width) * static_cast<std::size_t>(height), pixel);
  return zandrel::SharedBitmap(bitmap);
}

void SavePageScreenshot(const std::string& name, Language language) {
  platform::ui::SaveScreenshot("logonui",
                               name + (language == Language::kEnglish ? "_en" : "_de"));
}

}  // namespace logonuitest
