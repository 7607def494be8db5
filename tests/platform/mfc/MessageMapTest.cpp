// Message maps and reflection, with a control class of the test's own: it
// notifies its parent and asks it for colours as the standard controls do.
#include <string>
#include <vector>

#include "MfcTest.h"
#include "platform/mfc/Wnd.h"

namespace {

constexpr int kControlId = 1001;
constexpr UINT kNotifyUpdate = WM_APP + 1;
constexpr UINT kNotifyChange = WM_APP + 2;
constexpr UINT kAskColour = WM_APP + 3;
constexpr UINT kAskDrawing = WM_APP + 4;

// A control's procedure: on the test's private messages it notifies its
// parent as an edit control would.
LRESULT CALLBACK NotifyingControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND parent = GetParent(window);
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
      HDC dc = GetDC(window);
      const LRESULT brush =
          SendMessageW(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window));
      ReleaseDC(window, dc);
      return brush;
    }
    case kAskDrawing: {
      DRAWITEMSTRUCT drawing{ODT_BUTTON, kControlId, 0, ODA_DRAWENTIRE, 0, window, nullptr, {}, 0};
      return SendMessageW(parent, WM_DRAWITEM, kControlId, reinterpret_cast<LPARAM>(&drawing));
    }
    case WM_GETDLGCODE:
      return 40;  // the value Default() must bring back from here
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

const wchar_t* ControlClass() {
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

class ReflectingControl : public CWnd {
 public:
  HBRUSH ownBrush = nullptr;
  HWND boundBeforeSubclass = nullptr;
  bool ended = false;

 protected:
  void PreSubclassWindow() override { boundBeforeSubclass = m_hWnd; }
  void PostNcDestroy() override { ended = true; }
  void OnUpdate() { seen.push_back("control EN_UPDATE"); }
  HBRUSH CtlColor(CDC* dc, UINT kind) {
    seen.push_back("control colour " + std::to_string(kind) + (dc->m_hDC ? " with dc" : ""));
    return ownBrush;
  }
  void DrawItem(LPDRAWITEMSTRUCT drawing) {
    seen.push_back("control draws " + std::to_string(drawing->CtlID));
  }
  LRESULT OnGetDlgCode(WPARAM, LPARAM) { return Default() + 2; }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingControl, CWnd)
  ON_CONTROL_REFLECT(EN_UPDATE, OnUpdate)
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
  void OnTimer(UINT_PTR id) { seen.push_back("derived timer " + std::to_string(id)); }
  void OnChildUpdate() { seen.push_back("parent EN_UPDATE"); }
  void OnChildChange() { seen.push_back("parent EN_CHANGE"); }
  HBRUSH OnCtlColor(CDC*, CWnd* child, UINT kind) {
    seen.push_back("parent colour " + std::to_string(kind) + " for " +
                   std::to_string(child->GetDlgCtrlID()));
    return brush;
  }
  void OnDrawItem(int id, LPDRAWITEMSTRUCT) { seen.push_back("parent draws " + std::to_string(id)); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, ParentBase)
  ON_WM_TIMER()
  ON_CONTROL(EN_UPDATE, kControlId, OnChildUpdate)
  ON_CONTROL(EN_CHANGE, kControlId, OnChildChange)
  ON_WM_CTLCOLOR()
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

class MessageMapTest : public MfcTest {
 protected:
  MessageMapTest() {
    seen.clear();
    EXPECT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100),
                                nullptr, 0));
    child = CreateWindowExW(0, ControlClass(), L"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20,
                            parent.m_hWnd, reinterpret_cast<HMENU>(kControlId), nullptr, nullptr);
  }
  ~MessageMapTest() override { parent.DestroyWindow(); }

  Parent parent;
  HWND child = nullptr;
};

TEST_F(MessageMapTest, DerivedRowsComeBeforeBaseRows) {
  parent.SendMessage(WM_TIMER, 5);
  parent.SendMessage(WM_CLOSE);
  EXPECT_EQ(seen, (std::vector<std::string>{"derived timer 5", "base close"}));
}

TEST_F(MessageMapTest, WithoutABoundControlTheParentHandlesEveryNotification) {
  SendMessageW(child, kNotifyUpdate, 0, 0);
  EXPECT_EQ(SendMessageW(child, kAskColour, 0, 0), reinterpret_cast<LRESULT>(parent.brush.m_hObject));
  EXPECT_EQ(SendMessageW(child, kAskDrawing, 0, 0), TRUE);
  EXPECT_EQ(seen, (std::vector<std::string>{"parent EN_UPDATE", "parent colour 1 for 1001",
                                            "parent draws 1001"}));
}

TEST_F(MessageMapTest, ABoundControlTakesItsReflectedNotificationsFirst) {
  ReflectingControl control;
  ASSERT_TRUE(control.SubclassDlgItem(kControlId, &parent));
  CBrush own(RGB(200, 0, 0));
  control.ownBrush = own;

  SendMessageW(child, kNotifyUpdate, 0, 0);  // reflected: the parent never sees it
  SendMessageW(child, kNotifyChange, 0, 0);  // no reflected row: the parent's
  EXPECT_EQ(SendMessageW(child, kAskColour, 0, 0), reinterpret_cast<LRESULT>(own.m_hObject));
  control.ownBrush = nullptr;  // a null brush lets the parent choose
  EXPECT_EQ(SendMessageW(child, kAskColour, 0, 0), reinterpret_cast<LRESULT>(parent.brush.m_hObject));
  EXPECT_EQ(SendMessageW(child, kAskDrawing, 0, 0), TRUE);

  EXPECT_EQ(seen, (std::vector<std::string>{
                      "control EN_UPDATE", "parent EN_CHANGE", "control colour 1 with dc",
                      "control colour 1 with dc", "parent colour 1 for 1001", "control draws 1001"}));
}

TEST_F(MessageMapTest, ASubclassedControlChainsToItsOwnProcedure) {
  ReflectingControl control;
  ASSERT_TRUE(control.SubclassDlgItem(kControlId, &parent));
  EXPECT_EQ(control.boundBeforeSubclass, child);
  EXPECT_EQ(CWnd::FromHandlePermanent(child), &control);
  // The row calls Default(), which reaches the control's own procedure.
  EXPECT_EQ(SendMessageW(child, WM_GETDLGCODE, 0, 0), 42);
  // A window is bound once.
  ReflectingControl second;
  EXPECT_FALSE(second.SubclassDlgItem(kControlId, &parent));

  DestroyWindow(child);
  EXPECT_TRUE(control.ended);
  EXPECT_EQ(control.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(child), nullptr);
}

TEST_F(MessageMapTest, AnUnboundWindowHasATemporaryObjectUntilTheTempMapEnds) {
  CWnd* temporary = CWnd::FromHandle(child);
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(temporary->m_hWnd, child);
  EXPECT_EQ(CWnd::FromHandle(child), temporary);
  EXPECT_EQ(CWnd::FromHandlePermanent(child), nullptr);
  AfxDeleteTempMap();
  EXPECT_TRUE(IsWindow(child)) << "a temporary object must not destroy its window";
}

}  // namespace
