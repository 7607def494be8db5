// The control classes take their parent's drawing requests: an owner-drawn
// button or list draws (and measures) itself, and its parent sees only the
// requests of controls without an object.
#include <string>
#include <vector>

#include "platform/mfc/MfcTest.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/ListBox.h"

namespace {

// The ids are consecutive because Child() derives each control's vertical position from its
// distance to this one.
constexpr int kButtonId = 1010;
constexpr int kListId = 1011;
constexpr int kPlainButtonId = 1012;

std::vector<std::string> drawCalls;

class DrawingButton : public CButton {
 public:
  void DrawItem(LPDRAWITEMSTRUCT drawing) override {
    drawCalls.push_back("button draws item " + std::to_string(drawing->itemID));
  }
};

class MeasuringList : public CListBox {
 public:
  void DrawItem(LPDRAWITEMSTRUCT drawing) override {
    drawCalls.push_back("list draws item " + std::to_string(drawing->itemID));
  }
  // The height depends on the item, so the test can tell that the item number arrived: item 3
  // gives 23. Nothing is logged here.
  void MeasureItem(LPMEASUREITEMSTRUCT measuring) override {
    measuring->itemHeight = 20 + measuring->itemID;
  }
};

// Stands for the parent that gets the requests left over. Its height of 5 cannot be mistaken for
// one from MeasuringList, which starts at 20.
class Owner : public CWnd {
 protected:
  void OnDrawItem(int id, LPDRAWITEMSTRUCT) {
    drawCalls.push_back("owner draws " + std::to_string(id));
  }
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measuring) {
    drawCalls.push_back("owner measures " + std::to_string(id));
    measuring->itemHeight = 5;
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Owner, CWnd)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

class ControlClassesTest : public MfcTest {
 protected:
  ControlClassesTest() {
    drawCalls.clear();
    // The owner has to exist first, as the children are created with its handle as their parent.
    EXPECT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200),
                               nullptr, 0));
    Child(L"Button", BS_OWNERDRAW, kButtonId);
    Child(L"ListBox", LBS_OWNERDRAWVARIABLE, kListId);
    Child(L"Button", BS_OWNERDRAW, kPlainButtonId);
  }
  // Destroying the owner destroys its child windows with it.
  ~ControlClassesTest() override { owner.DestroyWindow(); }

  void Child(const wchar_t* className, DWORD style, int id) {
    // Rows are 30 pixels apart: id 1010 lies at y = 10, 1011 at 40 and 1012 at 70.
    CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, 10, 10 + 30 * (id - kButtonId),
                    100, 24, owner.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                    nullptr, nullptr);
  }

  // The request a control of that id would send its owner.
  LRESULT AskToDraw(int id, UINT item, UINT type) {
    // The device context is null and the rectangle empty, which suffices because the handlers here
    // read no more than the item. The structure may live on the stack, since SendMessage returns
    // after the handling is done.
    DRAWITEMSTRUCT drawing{type, static_cast<UINT>(id), item, ODA_DRAWENTIRE, 0,
                           GetDlgItem(owner.m_hWnd, id), nullptr, {}, 0};
    return owner.SendMessage(WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&drawing));
  }
  UINT AskToMeasure(int id, UINT item) {
    // The height starts at 0, so a request that nobody answers shows up as 0.
    MEASUREITEMSTRUCT measuring{ODT_LISTBOX, static_cast<UINT>(id), item, 0, 0, 0};
    owner.SendMessage(WM_MEASUREITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&measuring));
    return measuring.itemHeight;
  }

  Owner owner;
};

TEST_F(ControlClassesTest, OwnerDrawnControlsDrawAndMeasureThemselves) {
  DrawingButton button;
  MeasuringList list;
  // Subclassing ties the objects to windows that already exist. The plain button is left without
  // one on purpose, to show the owner's fallback.
  ASSERT_TRUE(button.SubclassDlgItem(kButtonId, &owner));
  ASSERT_TRUE(list.SubclassDlgItem(kListId, &owner));

  EXPECT_EQ(AskToDraw(kButtonId, 0, ODT_BUTTON), TRUE);
  EXPECT_EQ(AskToMeasure(kListId, 3), 23u);
  EXPECT_EQ(AskToDraw(kListId, 3, ODT_LISTBOX), TRUE);
  // A control without an object leaves both to its owner.
  EXPECT_EQ(AskToDraw(kPlainButtonId, 0, ODT_BUTTON), TRUE);
  // The structure still says ODT_LISTBOX for this button; the id is what names the control.
  EXPECT_EQ(AskToMeasure(kPlainButtonId, 1), 5u);

  // The list's measuring leaves no entry, and the owner appears for the plain button alone.
  EXPECT_EQ(drawCalls, (std::vector<std::string>{"button draws item 0", "list draws item 3",
                                            "owner draws 1012", "owner measures 1012"}));
}

}  // namespace
