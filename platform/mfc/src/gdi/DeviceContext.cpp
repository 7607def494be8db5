/*
 * Wraps a device context handle and its drawing calls. The owned_ flag says whether the handle is
 * deleted with the object: one made by CreateCompatibleDC is, an attached one is not. CPaintDC and
 * CClientDC attach a window's context and give it back in their own destructors, leaving the base
 * nothing to end.
 */
#include "platform/mfc/DeviceContext.h"

#include <utility>

#include "platform/mfc/Wnd.h"

CDC::~CDC() { DeleteDC(); }

BOOL CDC::Attach(HDC dc) {
  if (m_hDC != nullptr || dc == nullptr) return FALSE;
  m_hDC = dc;
  owned_ = false;
  return TRUE;
}

HDC CDC::Detach() {
  owned_ = false;
  return std::exchange(m_hDC, nullptr);
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  if (m_hDC != nullptr) return FALSE;
  m_hDC = ::CreateCompatibleDC(dc == nullptr ? nullptr : dc->m_hDC);
  owned_ = m_hDC != nullptr;
  return owned_;
}

BOOL CDC::DeleteDC() {
  if (!owned_) return FALSE;
  // Detach clears the handle and owned_ before the deletion, so a second call finds nothing to
  // delete.
  return ::DeleteDC(Detach());
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
  const HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(m_hDC, rect, brush);
  ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
  // FillRect leaves out the right and bottom edges: x 10 and width 5 paint columns 10 to 14.
  const RECT rect{x, y, x + width, y + height};
  FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight) {
  Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft,
             bottomRight);
}

void CDC::Draw3dRect(int x, int y, int width, int height, COLORREF topLeft,
                     COLORREF bottomRight) {
  // The top and left edges stop one pixel short, so the corners where the colours meet belong to
  // bottomRight. In a 10 by 5 rectangle at 0, 0 the top covers columns 0 to 8 and the right edge
  // takes column 9.
  FillSolidRect(x, y, width - 1, 1, topLeft);
  FillSolidRect(x, y, 1, height - 1, topLeft);
  FillSolidRect(x + width - 1, y, 1, height, bottomRight);
  FillSolidRect(x, y + height - 1, width, 1, bottomRight);
}

CPoint CDC::MoveTo(int x, int y) {
  POINT previous{};
  ::MoveToEx(m_hDC, x, y, &previous);
  return previous;
}

BOOL CDC::TextOut(int x, int y, std::wstring_view text) {
  return ::TextOutW(m_hDC, x, y, text.data(), static_cast<int>(text.size()));
}

int CDC::DrawText(std::wstring_view text, LPRECT rect, UINT format) {
  return ::DrawTextW(m_hDC, text.data(), static_cast<int>(text.size()), rect, format);
}

CSize CDC::GetTextExtent(std::wstring_view text) const {
  SIZE size{};
  ::GetTextExtentPoint32W(m_hDC, text.data(), static_cast<int>(text.size()), &size);
  return size;
}

CPaintDC::CPaintDC(CWnd* window) : window_(window->m_hWnd) {
  Attach(::BeginPaint(window_, &m_ps));
}

// EndPaint needs the same window and m_ps that BeginPaint had; Detach then just forgets the
// handle.
CPaintDC::~CPaintDC() {
  ::EndPaint(window_, &m_ps);
  Detach();
}

CClientDC::CClientDC(CWnd* window) : window_(window->m_hWnd) { Attach(::GetDC(window_)); }

CClientDC::~CClientDC() { ::ReleaseDC(window_, Detach()); }
