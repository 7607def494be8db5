// Window procedures' painting helpers that several User32 tests share.
#pragma once

#include "platform/GdiDrawing.h"
#include "platform/WinUser.h"

// Fills the window's client area with the colour through the context.
inline void FillClient(HWND window, HDC context, COLORREF color) {
  RECT client{};
  GetClientRect(window, &client);
  const HBRUSH brush = CreateSolidBrush(color);
  FillRect(context, &client, brush);
  DeleteObject(brush);
}
