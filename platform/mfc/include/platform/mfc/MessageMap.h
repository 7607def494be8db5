// Message maps: each class that handles messages has a table of rows, one
// per message (or command or notification) it handles, written with the
// ON_* macros between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP. A row holds a
// small adapter that unpacks the message and calls an ordinary member
// function of the class. Lookups search the class's own rows first and
// then its base's, so a derived class's row wins.
#pragma once

#include "platform/CommCtrl.h"
#include "platform/WinUser.h"
#include "platform/WinUserControls.h"
#include "platform/mfc/RuntimeClass.h"

class CCmdTarget;

// A message as it reaches a row.
struct AfxMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Calls the handler; false when the handler declined (the _EX rows), so the
// message goes on as if no row had matched.
using AfxRowHandler = bool (*)(CCmdTarget& target, const AfxMessage& message, LRESULT& result);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  // The notification code of WM_COMMAND and WM_NOTIFY rows, 0 otherwise.
  UINT nCode;
  // The range of control ids of WM_COMMAND and WM_NOTIFY rows (0 to 0 for
  // reflected ones, which the control itself handles).
  UINT nID;
  UINT nLastID;
  AfxRowHandler pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// A notification that the parent hands back to its child control arrives
// at the child as this offset plus the parent's message.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;
// The one key under which the WM_CTLCOLOR* messages are looked up.
inline constexpr UINT WM_CTLCOLOR = 0x0019;

class AFX_API CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  // The first row of this object's maps that takes the message, or null.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(const AfxMessage& message) const;

 protected:
  virtual const AFX_MSGMAP* GetMessageMap() const;
  static const AFX_MSGMAP* GetThisMessageMap();
};

#define DECLARE_MESSAGE_MAP()                       \
 protected:                                         \
  static const AFX_MSGMAP* GetThisMessageMap();     \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                 \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                            \
    using ThisClass [[maybe_unused]] = theClass;                               \
    using TheBaseClass = baseClass;                                            \
    static constexpr AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                   \
  {0, 0, 0, 0, nullptr}};                                                   \
  static constexpr AFX_MSGMAP map{&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                              \
  }

// The adapter of a row: `call` is an expression of `self` (the object as
// the map's class), `m` (the message) and `result`.
#define AFX_ROW_(message, code, id, lastId, call)                                        \
  {message, code, id, lastId,                                                            \
   [](CCmdTarget& target, [[maybe_unused]] const AfxMessage& m,                          \
      [[maybe_unused]] LRESULT& result) -> bool {                                        \
     [[maybe_unused]] ThisClass& self = static_cast<ThisClass&>(target);                 \
     call;                                                                               \
     return true;                                                                        \
   }},

// Any message, handled by LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(message, fn) AFX_ROW_(message, 0, 0, 0, result = self.fn(m.wParam, m.lParam))
// WM_COMMAND from a control or menu id: void fn().
#define ON_COMMAND(id, fn) AFX_ROW_(WM_COMMAND, 0, id, id, self.fn())
// WM_COMMAND with a notification code from control `id`: void fn().
#define ON_CONTROL(code, id, fn) AFX_ROW_(WM_COMMAND, code, id, id, self.fn())
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
// A control's own notification, handed back by its parent: void fn().
#define ON_CONTROL_REFLECT(code, fn) AFX_ROW_(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, self.fn())
// The same with BOOL fn(): FALSE lets the parent see the notification too.
#define ON_CONTROL_REFLECT_EX(code, fn)                                                 \
  {WM_REFLECT_BASE + WM_COMMAND, code, 0, 0,                                            \
   [](CCmdTarget& target, const AfxMessage&, LRESULT& result) -> bool {                 \
     result = static_cast<ThisClass&>(target).fn() ? 1 : 0;                             \
     return result != 0;                                                                \
   }},

#define ON_WM_CREATE() \
  AFX_ROW_(WM_CREATE, 0, 0, 0, result = self.OnCreate(reinterpret_cast<CREATESTRUCTW*>(m.lParam)))
#define ON_WM_DESTROY() AFX_ROW_(WM_DESTROY, 0, 0, 0, self.OnDestroy())
#define ON_WM_CLOSE() AFX_ROW_(WM_CLOSE, 0, 0, 0, self.OnClose())
#define ON_WM_PAINT() AFX_ROW_(WM_PAINT, 0, 0, 0, self.OnPaint())
#define ON_WM_ERASEBKGND()                                                             \
  AFX_ROW_(WM_ERASEBKGND, 0, 0, 0,                                                     \
           CDCHandle dc(reinterpret_cast<HDC>(m.wParam));                              \
           result = self.OnEraseBkgnd(&dc))
#define ON_WM_SIZE() \
  AFX_ROW_(WM_SIZE, 0, 0, 0, self.OnSize(static_cast<UINT>(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam)))
#define ON_WM_TIMER() AFX_ROW_(WM_TIMER, 0, 0, 0, self.OnTimer(static_cast<UINT_PTR>(m.wParam)))
#define ON_WM_SHOWWINDOW() \
  AFX_ROW_(WM_SHOWWINDOW, 0, 0, 0, self.OnShowWindow(static_cast<BOOL>(m.wParam), static_cast<UINT>(m.lParam)))
#define ON_WM_SETFOCUS() \
  AFX_ROW_(WM_SETFOCUS, 0, 0, 0, self.OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(m.wParam))))
#define ON_WM_KILLFOCUS() \
  AFX_ROW_(WM_KILLFOCUS, 0, 0, 0, self.OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(m.wParam))))
#define AFX_MOUSE_ROW_(message, fn) \
  AFX_ROW_(message, 0, 0, 0, self.fn(static_cast<UINT>(m.wParam), CPoint(m.lParam)))
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ROW_(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ROW_(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ROW_(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_NCHITTEST() AFX_ROW_(WM_NCHITTEST, 0, 0, 0, result = self.OnNcHitTest(CPoint(m.lParam)))
// WM_CTLCOLOR* of a child: HBRUSH OnCtlColor(CDC*, CWnd* child, UINT kind),
// the kind being CTLCOLOR_EDIT and so on.
#define ON_WM_CTLCOLOR()                                                               \
  AFX_ROW_(WM_CTLCOLOR, 0, 0, 0,                                                       \
           CDCHandle dc(reinterpret_cast<HDC>(m.wParam));                              \
           result = reinterpret_cast<LRESULT>(                                         \
               self.OnCtlColor(&dc, CWnd::FromHandle(reinterpret_cast<HWND>(m.lParam)), \
                               m.message - WM_CTLCOLORMSGBOX)))
// The control's own colours: HBRUSH CtlColor(CDC*, UINT kind); a null brush
// lets the parent choose.
#define ON_WM_CTLCOLOR_REFLECT()                                                       \
  {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0,                                             \
   [](CCmdTarget& target, const AfxMessage& m, LRESULT& result) -> bool {              \
     CDCHandle dc(reinterpret_cast<HDC>(m.wParam));                                    \
     result = reinterpret_cast<LRESULT>(                                               \
         static_cast<ThisClass&>(target).CtlColor(&dc, m.message - WM_REFLECT_BASE - WM_CTLCOLORMSGBOX)); \
     return result != 0;                                                               \
   }},
// WM_NOTIFY from control `id`: void fn(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, fn) \
  AFX_ROW_(WM_NOTIFY, code, id, id, self.fn(reinterpret_cast<NMHDR*>(m.lParam), &result))
// A common control's own notification, handed back by its parent.
#define ON_NOTIFY_REFLECT(code, fn) \
  AFX_ROW_(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, self.fn(reinterpret_cast<NMHDR*>(m.lParam), &result))
// The owner's side of owner drawing: void OnDrawItem(int id, LPDRAWITEMSTRUCT).
#define ON_WM_DRAWITEM()                                              \
  AFX_ROW_(WM_DRAWITEM, 0, 0, 0,                                      \
           self.OnDrawItem(static_cast<int>(m.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(m.lParam)); \
           result = TRUE)
#define ON_WM_MEASUREITEM()                                           \
  AFX_ROW_(WM_MEASUREITEM, 0, 0, 0,                                   \
           self.OnMeasureItem(static_cast<int>(m.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(m.lParam)); \
           result = TRUE)
// The control draws and measures itself: void DrawItem(LPDRAWITEMSTRUCT),
// void MeasureItem(LPMEASUREITEMSTRUCT).
#define ON_WM_DRAWITEM_REFLECT()                                                     \
  AFX_ROW_(WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0,                                   \
           self.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(m.lParam)); result = TRUE)
#define ON_WM_MEASUREITEM_REFLECT()                                                  \
  AFX_ROW_(WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0,                                \
           self.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(m.lParam)); result = TRUE)
