// Device contexts: CDC owns a context it created (a memory context) and
// wraps one it was handed; CPaintDC and CClientDC hold a window's context
// for their lifetime.
#pragma once

#include <string_view>

#include "platform/ScreenContext.h"
#include "platform/mfc/Geometry.h"
#include "platform/mfc/GdiObjects.h"

class CWnd;

class AFX_API CDC : public CObject {
 public:
  CDC() = default;
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;

  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const { return m_hDC; }
  // Wraps a context that someone else releases.
  BOOL Attach(HDC dc);
  HDC Detach();
  // A memory context compatible with `dc` (null: the screen), owned and
  // deleted by this object.
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();

  // The object replaced, for selecting it back.
  HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
  HGDIOBJ SelectObject(const CGdiObject* object) { return SelectObject(object->m_hObject); }
  HGDIOBJ SelectStockObject(int index) { return SelectObject(::GetStockObject(index)); }
  int SaveDC() { return ::SaveDC(m_hDC); }
  BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }

  COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
  COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }

  // The rectangle in one colour.
  void FillSolidRect(const RECT* rect, COLORREF color);
  void FillSolidRect(int x, int y, int width, int height, COLORREF color);
  // A one-pixel frame: top and left edges in one colour, bottom and right
  // in the other.
  void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight);
  void FillRect(const RECT* rect, CBrush* brush) { ::FillRect(m_hDC, rect, *brush); }
  void FrameRect(const RECT* rect, CBrush* brush) { ::FrameRect(m_hDC, rect, *brush); }
  CPoint MoveTo(int x, int y);
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }

  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
              DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, source->m_hDC, sourceX, sourceY, rop);
  }
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                  int sourceWidth, int sourceHeight, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, width, height, source->m_hDC, sourceX, sourceY,
                        sourceWidth, sourceHeight, rop);
  }
  BOOL TransparentBlt(int x, int y, int width, int height, CDC* source, int sourceX,
                      int sourceY, int sourceWidth, int sourceHeight, UINT transparent) {
    return ::TransparentBlt(m_hDC, x, y, width, height, source->m_hDC, sourceX, sourceY,
                            sourceWidth, sourceHeight, transparent);
  }

  BOOL TextOut(int x, int y, std::wstring_view text);
  int DrawText(std::wstring_view text, LPRECT rect, UINT format);
  CSize GetTextExtent(std::wstring_view text) const;

 private:
  // Whether the context was made by CreateCompatibleDC and is deleted here.
  bool owned_ = false;
};

// Wraps a context handed in with a message, for the duration of a handler.
class AFX_API CDCHandle : public CDC {
 public:
  explicit CDCHandle(HDC dc) { Attach(dc); }
  ~CDCHandle() override { Detach(); }
};

// The window's context between BeginPaint and EndPaint.
class AFX_API CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps{};

 private:
  HWND window_;
};

// The window's client-area context between GetDC and ReleaseDC.
class AFX_API CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* window);
  ~CClientDC() override;

 private:
  HWND window_;
};
