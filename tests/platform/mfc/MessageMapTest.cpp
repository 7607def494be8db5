// Message maps and reflection, with a control class of the test's own: it
// notifies its parent and asks it for colours as the standard controls do.
#include <string>
#include <vector>

#include "platform/mfc/MfcTest.h"
#include "platform/mfc/Wnd.h"

namespace {

constexpr int kControlId = 1001;
// Each private message makes the control send one kind of notification to its parent, so a test
// triggers it by a message to the child.
constexpr UINT kNotifyUpdate = WM_APP + 1;
constexpr UINT kNotifyChange = WM_APP + 2;
constexpr UINT kAskColour = WM_APP + 3;
constexpr UINT kAskDrawing = WM_APP + 4;
constexpr UINT kAskMeasure = WM_APP + 5;
constexpr UINT kNotifyClick = WM_APP + 6;

// A control's procedure: on the test's private messages it notifies its
// parent as an edit control would.
LRESULT CALLBACK NotifyingControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND parent = GetParent(window);
  // WM_COMMAND carries the control id in the low word and the notification code in the high word
  // of wParam. The parent's answer is passed back to the test.
  const auto command = [&](WORD code) {
    return SendMessageW(parent, WM_COMMAND, MAKELPARAM(kControlId, code),
                        reinterpret_cast<LPARAM>(window));
  };
  switch (message) {
    case kNotifyUpdate:
      return command(EN_UPDATE);
    case kNotifyChange:
      return command(EN_CHANGE);
    case kAskColour: {
      // wParam: the colour request to send, WM_CTLCOLOREDIT when 0.
      const UINT request = wParam == 0 ? WM_CTLCOLOREDIT : static_cast<UINT>(wParam);
      // A real context is sent, so the handlers can report whether one arrived. It is released
      // after the answer, as the parent uses it during the call.
      HDC dc = GetDC(window);
      const LRESULT brush =
          SendMessageW(parent, request, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window));
      ReleaseDC(window, dc);
      return brush;
    }
    case kAskDrawing: {
      DRAWITEMSTRUCT drawing{ODT_BUTTON, kControlId, 0, ODA_DRAWENTIRE, 0, window, nullptr, {}, 0};
      return SendMessageW(parent, WM_DRAWITEM, kControlId, reinterpret_cast<LPARAM>(&drawing));
    }
    case kAskMeasure: {
      MEASUREITEMSTRUCT measuring{ODT_LISTBOX, kControlId, 0, 0, 0, 0};
      SendMessageW(parent, WM_MEASUREITEM, kControlId, reinterpret_cast<LPARAM>(&measuring));
      // The height filled in by whoever handled the request becomes the message's result, which is
      // how the test reads it.
      return measuring.itemHeight;
    }
    case kNotifyClick: {
      NMHDR header{window, kControlId, NM_CLICK};
      // The result is whatever the handler stored through its LRESULT pointer.
      return SendMessageW(parent, WM_NOTIFY, kControlId, reinterpret_cast<LPARAM>(&header));
    }
    case WM_GETDLGCODE:
      return 40;  // the value Default() must bring back from here
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

const wchar_t* ControlClass() {
  // A class name can be registered once, so the static keeps the outcome for later calls. Each
  // caller still checks it, and a failed registration shows in each test that needs the class.
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = NotifyingControl;
    windowClass.lpszClassName = L"MfcTestControl";
    return RegisterClassExW(&windowClass) != 0;
  }();
  EXPECT_TRUE(registered);
  return L"MfcTestControl";
}

// What the objects saw, in order.
std::vector<std::string> seen;

// Handles its own notifications when they are reflected back from the parent. The handlers differ
// in what they leave to the parent: OnUpdate takes the message, OnChange declines it, and CtlColor
// declines by returning a null brush.
class ReflectingControl : public CWnd {
 public:
  HBRUSH ownBrush = nullptr;
  // Keeps the handle seen in PreSubclassWindow, to show that the object is already bound by then.
  HWND boundBeforeSubclass = nullptr;
  bool ended = false;

 protected:
  void PreSubclassWindow() override { boundBeforeSubclass = m_hWnd; }
  // Only a flag is set: the tests keep this object on the stack, so it must not delete itself
  // here.
  void PostNcDestroy() override { ended = true; }
  void OnUpdate() { seen.push_back("control EN_UPDATE"); }
  // Looks at the change and lets the parent have it too.
  BOOL OnChange() {
    seen.push_back("control EN_CHANGE");
    // FALSE says that the message is not finished, so it goes on to the parent's own row.
    return FALSE;
  }
  void OnClick(NMHDR*, LRESULT* result) {
    seen.push_back("control NM_CLICK");
    *result = 9;
  }
  void MeasureItem(LPMEASUREITEMSTRUCT measuring) { measuring->itemHeight = 17; }
  HBRUSH CtlColor(CDC* dc, UINT kind) {
    // The kind is the request's distance from WM_CTLCOLORMSGBOX, so an edit control's request
    // gives 1.
    seen.push_back("control colour " + std::to_string(kind) + (dc->m_hDC ? " with dc" : ""));
    return ownBrush;
  }
  void DrawItem(LPDRAWITEMSTRUCT drawing) {
    seen.push_back("control draws " + std::to_string(drawing->CtlID));
  }
  // Default() hands the current message to the window's former procedure. Adding 2 to its 40 gives
  // 42, a value that neither side could produce alone.
  LRESULT OnGetDlgCode(WPARAM, LPARAM) { return Default() + 2; }

  DECLARE_MESSAGE_MAP()
};

// The reflecting rows name no control id, since they concern the control's own messages.
// ON_MESSAGE is an ordinary row for a message sent straight to the control.
BEGIN_MESSAGE_MAP(ReflectingControl, CWnd)
  ON_CONTROL_REFLECT(EN_UPDATE, OnUpdate)
  ON_CONTROL_REFLECT_EX(EN_CHANGE, OnChange)
  ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
  ON_WM_MEASUREITEM_REFLECT()
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_DRAWITEM_REFLECT()
  ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

class ParentBase : public CWnd {
 protected:
  void OnTimer(UINT_PTR id) { seen.push_back("base timer " + std::to_string(id)); }
  void OnClose() { seen.push_back("base close"); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ParentBase, CWnd)
  ON_WM_TIMER()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

class Parent : public ParentBase {
 public:
  CBrush brush{RGB(1, 2, 3)};

 protected:
  // This hides the base's function and does not override it, as OnTimer is not virtual here. The
  // derived map's row is what selects it.
  void OnTimer(UINT_PTR id) { seen.push_back("derived timer " + std::to_string(id)); }
  void OnChildUpdate() { seen.push_back("parent EN_UPDATE"); }
  void OnChildChange() { seen.push_back("parent EN_CHANGE"); }
  HBRUSH OnCtlColor(CDC*, CWnd* child, UINT kind) {
    seen.push_back("parent colour " + std::to_string(kind) + " for " +
                   std::to_string(child->GetDlgCtrlID()));
    // The brush converts to its handle and stays owned by this object, so the handle remains valid
    // after the return.
    return brush;
  }
  void OnDrawItem(int id, LPDRAWITEMSTRUCT) { seen.push_back("parent draws " + std::to_string(id)); }

  DECLARE_MESSAGE_MAP()
};

// The second argument links this map to the base's, where the search goes on when no row here
// matches.
BEGIN_MESSAGE_MAP(Parent, ParentBase)
  ON_WM_TIMER()
  ON_CONTROL(EN_UPDATE, kControlId, OnChildUpdate)
  ON_CONTROL(EN_CHANGE, kControlId, OnChildChange)
  ON_WM_CTLCOLOR()
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

// A row of every kind, each handler saying what it was given.
class EveryRow : public CWnd {
 protected:
  int OnCreate(CREATESTRUCTW* creation) { return Say("create " + std::to_string(creation->cx), 0); }
  void OnDestroy() { Say("destroy"); }
  void OnClose() { Say("close"); }
  void OnPaint() {
    // The paint context has to be made from the window in the handler; unlike the erase handler,
    // this one is given none.
    CPaintDC dc(this);
    Say(dc.m_hDC != nullptr ? "paint with dc" : "paint");
  }
  BOOL OnEraseBkgnd(CDC* dc) { return Say(dc->m_hDC != nullptr ? "erase with dc" : "erase", TRUE); }
  void OnSize(UINT kind, int width, int height) {
    Say("size " + std::to_string(kind) + " " + std::to_string(width) + "x" + std::to_string(height));
  }
  void OnTimer(UINT_PTR id) { Say("timer " + std::to_string(id)); }
  void OnShowWindow(BOOL show, UINT status) {
    Say("show " + std::to_string(show) + " " + std::to_string(status));
  }
  // A zero handle must arrive as a null pointer and not as an object without a window.
  void OnSetFocus(CWnd* previous) { Say(previous == nullptr ? "focus from none" : "focus"); }
  // The test sends the window's own handle, which must come back as this very object and not a
  // temporary one.
  void OnKillFocus(CWnd* next) { Say(next == this ? "focus to self" : "focus lost"); }
  void OnMouseMove(UINT keys, CPoint at) { Mouse("move", keys, at); }
  void OnLButtonDown(UINT keys, CPoint at) { Mouse("down", keys, at); }
  void OnLButtonUp(UINT keys, CPoint at) { Mouse("up", keys, at); }
  LRESULT OnNcHitTest(CPoint at) { return Say("hit " + Text(at), HTCAPTION); }
  LRESULT OnPrivate(WPARAM wParam, LPARAM lParam) {
    return Say("private " + std::to_string(wParam) + " " + std::to_string(lParam), 77);
  }
  void OnOk() { Say("command ok"); }
  void OnClicked() { Say("clicked 2001"); }
  void OnChange() { Say("change 2002"); }
  void OnClick(NMHDR* header, LRESULT* result) {
    *result = Say("notify " + std::to_string(header->idFrom), 5);
  }

  DECLARE_MESSAGE_MAP()

 private:
  static std::string Text(CPoint at) { return std::to_string(at.x) + "," + std::to_string(at.y); }
  void Mouse(const char* what, UINT keys, CPoint at) {
    Say(std::string(what) + " " + std::to_string(keys) + " " + Text(at));
  }
  // Logs and answers in one expression, so a handler can return its message's result directly.
  // Handlers with no result ignore it.
  LRESULT Say(const std::string& what, LRESULT answer = 0) {
    seen.push_back(what);
    return answer;
  }
};

BEGIN_MESSAGE_MAP(EveryRow, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_SHOWWINDOW()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_NCHITTEST()
  ON_MESSAGE(WM_APP + 9, OnPrivate)
  ON_COMMAND(IDOK, OnOk)
  ON_BN_CLICKED(2001, OnClicked)
  ON_CONTROL(EN_CHANGE, 2002, OnChange)
  ON_NOTIFY(NM_CLICK, 2003, OnClick)
END_MESSAGE_MAP()

TEST_F(MfcTest, EachRowUnpacksItsMessage) {
  EveryRow window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, L"rows", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
  // Creating the window has already run some of these handlers, so their entries are dropped.
  seen.clear();
  CREATESTRUCTW creation{};
  creation.cx = 11;
  CDC memory;
  // A memory context gives WM_ERASEBKGND a real handle to wrap.
  memory.CreateCompatibleDC(nullptr);
  // The id and code here have to match the row's 2003 and NM_CLICK.
  NMHDR header{window.m_hWnd, 2003, NM_CLICK};
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string said;
    LRESULT answer;
  };
  // Packed values are split again: MAKELPARAM(-3, 9) holds 0xFFFD in its low word, which must be
  // read as signed to give -3. A plain id such as 2001 in WM_COMMAND has a high word of 0, which
  // is BN_CLICKED. WM_CLOSE leaves the window alive because OnClose does not call the default.
  const Case cases[] = {
      {WM_CREATE, 0, reinterpret_cast<LPARAM>(&creation), "create 11", 0},
      {WM_PAINT, 0, 0, "paint with dc", 0},
      {WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory.m_hDC), 0, "erase with dc", TRUE},
      {WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 40), "size 0 30x40", 0},
      {WM_TIMER, 7, 0, "timer 7", 0},
      {WM_SHOWWINDOW, TRUE, 3, "show 1 3", 0},
      {WM_SETFOCUS, 0, 0, "focus from none", 0},
      {WM_KILLFOCUS, reinterpret_cast<WPARAM>(window.m_hWnd), 0, "focus to self", 0},
      {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-3, 9), "move 1 -3,9", 0},
      {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 5), "down 1 4,5", 0},
      {WM_LBUTTONUP, 0, MAKELPARAM(4, 6), "up 0 4,6", 0},
      {WM_NCHITTEST, 0, MAKELPARAM(5, 6), "hit 5,6", HTCAPTION},
      {WM_APP + 9, 1, 2, "private 1 2", 77},
      {WM_COMMAND, IDOK, 0, "command ok", 0},
      {WM_COMMAND, 2001, 0, "clicked 2001", 0},
      {WM_COMMAND, static_cast<WPARAM>(MAKELPARAM(2002, EN_CHANGE)), 0, "change 2002", 0},
      {WM_NOTIFY, 2003, reinterpret_cast<LPARAM>(&header), "notify 2003", 5},
      {WM_CLOSE, 0, 0, "close", 0},
      {WM_DESTROY, 0, 0, "destroy", 0},
  };
  for (const Case& each : cases) {
    seen.clear();
    EXPECT_EQ(window.SendMessage(each.message, each.wParam, each.lParam), each.answer) << each.said;
    // Exactly one entry is expected, so a message that reached two handlers would fail too.
    EXPECT_EQ(seen, std::vector<std::string>{each.said});
  }
  // Rows of another control id or code are not taken.
  seen.clear();
  // The first message has a known id with another code, the second an id that no row names.
  window.SendMessage(WM_COMMAND, static_cast<WPARAM>(MAKELPARAM(2002, EN_UPDATE)), 0);
  window.SendMessage(WM_COMMAND, 2004, 0);
  EXPECT_TRUE(seen.empty());
  window.DestroyWindow();
}

class MessageMapTest : public MfcTest {
 protected:
  MessageMapTest() {
    seen.clear();
    EXPECT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100),
                                nullptr, 0));
    // The child is a bare window here. A test that wants an object for it binds one with
    // SubclassDlgItem.
    child = CreateWindowExW(0, ControlClass(), L"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20,
                            parent.m_hWnd, reinterpret_cast<HMENU>(kControlId), nullptr, nullptr);
  }
  // The child goes with its parent, if a test has not destroyed it already.
  ~MessageMapTest() override { parent.DestroyWindow(); }

  Parent parent;
  HWND child = nullptr;
};

TEST_F(MessageMapTest, DerivedRowsComeBeforeBaseRows) {
  // Both classes have a timer row, but WM_CLOSE has one in the base alone. A single entry for each
  // shows that the search stops at the first match.
  parent.SendMessage(WM_TIMER, 5);
  parent.SendMessage(WM_CLOSE);
  EXPECT_EQ(seen, (std::vector<std::string>{"derived timer 5", "base close"}));
}

TEST_F(MessageMapTest, WithoutABoundControlTheParentHandlesEveryNotification) {
  // With no object bound to the child there is nothing to reflect to, so the parent's rows answer
  // directly.
  SendMessageW(child, kNotifyUpdate, 0, 0);
  EXPECT_EQ(SendMessageW(child, kAskColour, 0, 0), reinterpret_cast<LRESULT>(parent.brush.m_hObject));
  EXPECT_EQ(SendMessageW(child, kAskDrawing, 0, 0), TRUE);
  EXPECT_EQ(seen, (std::vector<std::string>{"parent EN_UPDATE", "parent colour 1 for 1001",
                                            "parent draws 1001"}));
}

TEST_F(MessageMapTest, ABoundControlTakesItsReflectedNotificationsFirst) {
  ReflectingControl control;
  // From here on the parent offers the child's notifications to this object before its own rows.
  ASSERT_TRUE(control.SubclassDlgItem(kControlId, &parent));
  CBrush own(RGB(200, 0, 0));
  control.ownBrush = own;

  SendMessageW(child, kNotifyUpdate, 0, 0);  // reflected: the parent never sees it
  SendMessageW(child, kNotifyChange, 0, 0);  // the control declines: the parent's too
  // The parent has no NM_CLICK row, so the 9 can only be the control's.
  EXPECT_EQ(SendMessageW(child, kNotifyClick, 0, 0), 9);
  EXPECT_EQ(SendMessageW(child, kAskMeasure, 0, 0), 17);
  EXPECT_EQ(SendMessageW(child, kAskColour, 0, 0), reinterpret_cast<LRESULT>(own.m_hObject));
  control.ownBrush = nullptr;  // a null brush lets the parent choose
  EXPECT_EQ(SendMessageW(child, kAskColour, 0, 0), reinterpret_cast<LRESULT>(parent.brush.m_hObject));
  // The handler returns nothing, yet the reflected request is answered with TRUE, as one that the
  // parent drew would be.
  EXPECT_EQ(SendMessageW(child, kAskDrawing, 0, 0), TRUE);

  // The second colour request appears twice: the control is asked first, and its null brush then
  // sends the question to the parent. Measuring leaves no entry.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "control EN_UPDATE", "control EN_CHANGE", "parent EN_CHANGE",
                      "control NM_CLICK", "control colour 1 with dc",
                      "control colour 1 with dc", "parent colour 1 for 1001", "control draws 1001"}));
}

// The seven colour requests, WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC, are
// reflected with their kind; the messages either side of them are not
// colour requests.
TEST_F(MessageMapTest, EveryColourRequestReachesTheControlsColourHandler) {
  ReflectingControl control;
  ASSERT_TRUE(control.SubclassDlgItem(kControlId, &parent));
  CBrush own(RGB(0, 0, 200));
  control.ownBrush = own;
  const auto answer = reinterpret_cast<LRESULT>(own.m_hObject);
  // The first, sixth and last colour kinds are tried, 0, 5 and 6. The neighbours on both sides
  // expect no entry and a result of 0.
  const struct {
    UINT request;
    LRESULT brush;
    std::vector<std::string> seen;
  } cases[] = {
      {WM_CTLCOLORMSGBOX - 1, 0, {}},
      {WM_CTLCOLORMSGBOX, answer, {"control colour 0 with dc"}},
      {WM_CTLCOLORSCROLLBAR, answer, {"control colour 5 with dc"}},
      {WM_CTLCOLORSTATIC, answer, {"control colour 6 with dc"}},
      {WM_CTLCOLORSTATIC + 1, 0, {}},
  };
  for (const auto& c : cases) {
    seen.clear();
    // The request travels in wParam, where 0 would select WM_CTLCOLOREDIT instead.
    EXPECT_EQ(SendMessageW(child, kAskColour, c.request, 0), c.brush) << std::hex << c.request;
    EXPECT_EQ(seen, c.seen) << std::hex << c.request;
  }
}

TEST_F(MessageMapTest, ASubclassedControlChainsToItsOwnProcedure) {
  ReflectingControl control;
  ASSERT_TRUE(control.SubclassDlgItem(kControlId, &parent));
  EXPECT_EQ(control.boundBeforeSubclass, child);
  // Lookup by handle must return the test's own object, which shows that subclassing entered it in
  // the permanent map.
  EXPECT_EQ(CWnd::FromHandlePermanent(child), &control);
  // The row calls Default(), which reaches the control's own procedure.
  EXPECT_EQ(SendMessageW(child, WM_GETDLGCODE, 0, 0), 42);
  // A window is bound once.
  ReflectingControl second;
  // The child already belongs to `control`, so binding another object is refused.
  EXPECT_FALSE(second.SubclassDlgItem(kControlId, &parent));

  // The window is destroyed directly and not through its object. The object must still learn of
  // it, lose its handle and leave the permanent map.
  DestroyWindow(child);
  EXPECT_TRUE(control.ended);
  EXPECT_EQ(control.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(child), nullptr);
}

TEST_F(MessageMapTest, AnUnboundWindowHasATemporaryObjectUntilTheTempMapEnds) {
  CWnd* temporary = CWnd::FromHandle(child);
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(temporary->m_hWnd, child);
  // Asking again gives the same object, so one window does not collect several temporary ones.
  EXPECT_EQ(CWnd::FromHandle(child), temporary);
  // A temporary object must stay out of the permanent map, or the window would count as bound.
  EXPECT_EQ(CWnd::FromHandlePermanent(child), nullptr);
  // This ends the temporary object, so `temporary` must not be used after it; the window is
  // checked through its handle.
  AfxDeleteTempMap();
  EXPECT_TRUE(IsWindow(child)) << "a temporary object must not destroy its window";
}

}  // namespace
