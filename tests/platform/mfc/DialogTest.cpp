// Modal dialogs bound to their objects: DoModal's result, data exchange,
// exceptions, and the module state that decides where templates are found.
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/mfc/MfcTest.h"
#include "platform/WinResources.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ModuleState.h"
#include "support/Screenshot.h"

namespace {

using platform::DialogControl;
using platform::DialogTemplate;
using platform::ModuleResources;
using platform::ResourceEntry;

constexpr int kNameEdit = 1002;
constexpr int kRememberBox = 1003;
// Positions and sizes are in dialog units, which the font named by the template turns into pixels.
constexpr std::array<DialogControl, 5> kControls{{
    {L"Static", 1001, 8, 8, 60, 10, WS_VISIBLE, 0, L"User name:"},
    {L"Edit", kNameEdit, 70, 6, 100, 12, WS_VISIBLE | WS_TABSTOP, 0, L""},
    {L"Button", kRememberBox, 8, 26, 120, 12, WS_VISIBLE | BS_AUTOCHECKBOX, 0, L"Remember me"},
    {L"Button", IDOK, 70, 48, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {L"Button", IDCANCEL, 124, 48, 50, 14, WS_VISIBLE | WS_TABSTOP, 0, L"Cancel"},
}};
constexpr DialogTemplate kNamePage{WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 180, 68,
                                   L"Name", L"MS Shell Dlg", 8, kControls};
constexpr UINT kNamePageId = 300;
// The entry holds a pointer to the template, so the template has to live as long as the
// registration.
constexpr std::array<ResourceEntry, 1> kResources{
    {{kResourceTypeDialog, kNamePageId, &kNamePage, sizeof(DialogTemplate)}}};
// A library's module, whose templates only its own module state finds.
const HMODULE kLibraryModule = reinterpret_cast<HMODULE>(0x7200'0000);

// A dialog that plays its own user. OnInitDialog starts a short timer, and OnTimer, running inside
// DoModal's message loop, either ends the dialog or edits the controls and presses a key. The
// public members choose the path before DoModal and hold the outcome after it.
class NameDialog : public CDialog {
 public:
  NameDialog() : CDialog(kNamePageId) {}

  // The starting values differ from what OnTimer enters, so a test can tell whether the controls
  // were saved back.
  std::wstring name = L"alice";
  int remember = BST_CHECKED;
  CWnd nameEdit;
  // What the user does once the dialog shows: types "bob", clears the box
  // and presses this key; or, when endWith is set, the page ends with it.
  UINT key = VK_RETURN;
  // Zero means unset, so a dialog cannot be told to end with 0 this way.
  int endWith = 0;
  bool throwAtInit = false;
  bool throwAtTimer = false;
  bool refuseCreation = false;
  std::string screenshot;
  std::vector<std::string> order;

 protected:
  // One function serves both directions: the exchange object decides whether members go to the
  // controls or come back. DDX_Control also binds nameEdit, which OnTimer needs before it can set
  // the text.
  void DoDataExchange(CDataExchange* exchange) override {
    DDX_Control(exchange, kNameEdit, nameEdit);
    DDX_Text(exchange, kNameEdit, name);
    DDX_Check(exchange, kRememberBox, remember);
  }
  int OnCreate(CREATESTRUCTW* creation) {
    order.push_back("create " + std::to_string(creation->cx) + "x" + std::to_string(creation->cy));
    // Returning -1 from the creation message refuses the window, and DoModal then reports -1.
    return refuseCreation ? -1 : 0;
  }
  void OnSize(UINT, int width, int height) {
    order.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
  }
  BOOL OnInitDialog() override {
    order.push_back("init");
    // The base class loads the controls and binds nameEdit. Throwing after it means the exception
    // has a bound control to clean up as well.
    CDialog::OnInitDialog();
    if (throwAtInit) throw std::runtime_error("the page cannot start");
    // The scripted input waits for the timer so that it happens in the modal loop, after
    // initialisation has finished.
    SetTimer(1, 10);
    return TRUE;
  }
  void OnTimer(UINT_PTR id) {
    // The timer is stopped before anything that may throw or end the dialog, so it fires once and
    // is not left running.
    KillTimer(id);
    if (throwAtTimer) throw std::runtime_error("a handler failed");
    if (!screenshot.empty()) platform::ui::SaveScreenshot("platform_mfc", screenshot, m_hWnd);
    if (endWith != 0) return EndDialog(endWith);
    // This changes the window's text and not `name`, which takes the new value only when OK saves
    // the controls.
    nameEdit.SetWindowText(L"bob");
    CheckDlgButton(m_hWnd, kRememberBox, BST_UNCHECKED);
    platform::PressKey(key);
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NameDialog, CDialog)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

class DialogTest : public MfcTest {
 protected:
  DialogTest() {
    // A null module stands for the program itself, whose state is current unless a test switches
    // it.
    EXPECT_TRUE(platform::RegisterModuleResources(nullptr, ModuleResources{{}, kResources}));
  }
  ~DialogTest() override { platform::UnregisterModuleResources(nullptr); }
};

TEST_F(DialogTest, DoModalGivesTheEndingAndExchangesDataOnOk) {
  struct Case {
    UINT key;
    int endWith;
    INT_PTR result;
    std::wstring name;
    int remember;
  };
  const Case cases[] = {
      {VK_RETURN, 0, IDOK, L"bob", BST_UNCHECKED},        // OnOK saves the controls
      {VK_ESCAPE, 0, IDCANCEL, L"alice", BST_CHECKED},    // OnCancel leaves the members
      {0, 9, 9, L"alice", BST_CHECKED},                   // EndDialog's own value
  };
  for (const Case& each : cases) {
    // Each case gets a fresh object, as an accepted dialog leaves "bob" in its members.
    NameDialog dialog;
    dialog.key = each.key;
    dialog.endWith = each.endWith;
    // The picture is taken in the case that presses no key, so it shows the dialog with its
    // initial values.
    dialog.screenshot = each.endWith != 0 ? "name_dialog" : "";
    EXPECT_EQ(dialog.DoModal(), each.result);
    EXPECT_EQ(dialog.name, each.name);
    EXPECT_EQ(dialog.remember, each.remember);
    EXPECT_EQ(dialog.m_hWnd, nullptr) << "the object is unbound once the dialog is gone";
    EXPECT_EQ(dialog.nameEdit.m_hWnd, nullptr);
  }
}

TEST_F(DialogTest, TheObjectSeesItsCreationAndSizeBeforeOnInitDialog) {
  NameDialog dialog;
  dialog.endWith = IDOK;
  // The template's 180 x 68 units become pixels with a base unit of 6 x 13: 180 * 6 / 4 = 270, and
  // 68 * 13 / 8 = 110.5, rounded to 111. The caption's 19 make the window 130 high.
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The window's size, then its client area below the 19-pixel caption,
  // which is the template's size.
  EXPECT_EQ(dialog.order, (std::vector<std::string>{"create 270x130", "size 270x111", "init"}));

  NameDialog refusing;
  refusing.refuseCreation = true;
  EXPECT_EQ(refusing.DoModal(), -1);
  // A refused window gets neither a size message nor OnInitDialog.
  EXPECT_EQ(refusing.order, (std::vector<std::string>{"create 270x130"}));
}

TEST_F(DialogTest, AnExceptionFromAHandlerLeavesDoModalWithTheDialogDestroyed) {
  // The two rounds throw from different depths: from OnInitDialog while the dialog is being set
  // up, and from a timer message once the loop runs.
  for (const bool atInit : {true, false}) {
    NameDialog dialog;
    dialog.throwAtInit = atInit;
    dialog.throwAtTimer = !atInit;
    EXPECT_THROW(dialog.DoModal(), std::runtime_error);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.nameEdit.m_hWnd, nullptr);
  }
  // The fixture checks that no window or timer is left behind.
}

TEST_F(DialogTest, TemplatesComeFromTheCurrentModuleStateWhichAnExceptionRestores) {
  // The library is registered with no resources at all, so a lookup in it cannot find template
  // 300.
  ASSERT_TRUE(platform::RegisterModuleResources(kLibraryModule, ModuleResources{{}, {}}));
  AFX_MODULE_STATE* program = AfxGetModuleState();
  AFX_MODULE_STATE* library = AfxModuleStateOf(kLibraryModule);
  EXPECT_EQ(program, AfxModuleStateOf(nullptr));
  try {
    // The switch lasts until the end of this scope, so the throw below has to undo it while
    // unwinding.
    AFX_MANAGE_STATE(library);
    EXPECT_EQ(AfxGetResourceHandle(), kLibraryModule);
    NameDialog dialog;
    EXPECT_EQ(dialog.DoModal(), -1) << "the library has no such template";
    throw std::runtime_error("leaves the entry point");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(AfxGetModuleState(), program);
  // The same template is found again, which shows that the restored state is also the one used for
  // lookups.
  NameDialog dialog;
  dialog.endWith = 4;
  EXPECT_EQ(dialog.DoModal(), 4);
  platform::UnregisterModuleResources(kLibraryModule);
}

}  // namespace
