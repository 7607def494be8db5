/*
 * Shows a popup that stands in for a skinned parent and routes painting between it and its
 * children. While a host lives, the process's resource handle is the module held by the host, and
 * the destructor puts the earlier handle back, so overlapping hosts must end in reverse order.
 * Repaint drives the parent and then its direct children; a control that asks for its background
 * lands in OnPaintBackground, which counts the request and fills the given device context.
 */
#include "logonui/controls/SkinHost.h"

#include "controls/TransparencyMessages.h"
#include "platform/Clock.h"
#include "platform/mfc/ModuleState.h"

namespace logonuitest {

BEGIN_MESSAGE_MAP(SkinHost, CWnd)
ON_MESSAGE(zandrel::kPaintBackgroundMessage, OnPaintBackground)
END_MESSAGE_MAP()

SkinHost::SkinHost(int width, int height) : previousResources_(AfxGetResourceHandle()) {
  // Mouse tracking and message pumping run on time the test moves.
  platform::UseVirtualClock();
  AfxSetResourceHandle(resources_.Module());
  CreateEx(0, nullptr, L"Skin", WS_POPUP | WS_VISIBLE, RECT{100, 100, 100 + width, 100 + height},
           nullptr, 0);
}

SkinHost::~SkinHost() {
  // Done here, while the members and this class's message handlers still exist for messages sent
  // during destruction.
  DestroyWindow();
  AfxSetResourceHandle(previousResources_);
}

HWND SkinHost::AddChild(LPCWSTR className, LPCWSTR text, DWORD style, RECT area, int id) {
  return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, area.left, area.top,
                         area.right - area.left, area.bottom - area.top, m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

void SkinHost::Repaint() {
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  ::UpdateWindow(m_hWnd);
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    ::InvalidateRect(child, nullptr, TRUE);
    ::UpdateWindow(child);
  }
}

LRESULT SkinHost::OnPaintBackground(WPARAM dc, LPARAM control) {
  ++backgroundRequests;
  // The area is in the control's own coordinates, which suffices because a flat colour needs no
  // offset into the parent.
  RECT area{};
  ::GetClientRect(reinterpret_cast<HWND>(control), &area);
  HBRUSH brush = CreateSolidBrush(kSkin);
  ::FillRect(reinterpret_cast<HDC>(dc), &area, brush);
  DeleteObject(brush);
  return 0;
}

}  // namespace logonuitest
