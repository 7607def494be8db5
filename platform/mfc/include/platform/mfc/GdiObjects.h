// Owners of GDI objects: each deletes its object when it ends, unless the
// object was detached (or attached from elsewhere and detached again).
#pragma once

#include "platform/GdiDrawing.h"
#include "platform/GdiRegions.h"
#include "platform/GdiText.h"
#include "platform/WinGdi.h"
#include "platform/WinUser.h"
#include "platform/mfc/RuntimeClass.h"

class AFX_API CGdiObject : public CObject {
 public:
  CGdiObject() = default;
  ~CGdiObject() override;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;

  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  // Takes ownership of `object`; FALSE when this one already owns another.
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  int GetObject(int size, LPVOID out) const { return ::GetObjectW(m_hObject, size, out); }

 protected:
  // Keeps a newly made object; FALSE (and nothing kept) when it is null.
  BOOL Keep(HGDIOBJ made);
};

class AFX_API CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color) {
    return Keep(::CreatePen(style, width, color));
  }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class AFX_API CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color) { return Keep(::CreateSolidBrush(color)); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class AFX_API CFont : public CGdiObject {
 public:
  BOOL CreateFontIndirect(const LOGFONTW* font) { return Keep(::CreateFontIndirectW(font)); }
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class AFX_API CBitmap : public CGdiObject {
 public:
  // The bitmap resource of that number in the current resource module.
  BOOL LoadBitmap(UINT resourceId);
  BOOL CreateCompatibleBitmap(HDC dc, int width, int height) {
    return Keep(::CreateCompatibleBitmap(dc, width, height));
  }
  int GetBitmap(BITMAP* out) const { return GetObject(sizeof(BITMAP), out); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class AFX_API CRgn : public CGdiObject {
 public:
  BOOL CreateRectRgn(int left, int top, int right, int bottom) {
    return Keep(::CreateRectRgn(left, top, right, bottom));
  }
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};
