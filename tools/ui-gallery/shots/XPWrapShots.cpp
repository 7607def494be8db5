// The XP wrap window over a stand-in of msgina's logon dialog: the dialog
// settled, the drop-down button clicked, the list of interactive accounts
// open under the user-name field.
#include <chrono>

#include "logonui/support/CatalogueAppController.h"
#include "logonui/support/ModalScript.h"
#include "logonui/support/StandInLogonDialog.h"
#include "logonui/support/WrapAccounts.h"
#include "pages/xpwrap/CLogonUIMFC_XPLogonWrap.h"
#include "pages/xpwrap/XPWrapMessages.h"
#include "shots/Shots.h"
#include "support/AccountDatabaseFile.h"
#include "ui/UiDriver.h"

namespace uigallery {

namespace {

using std::chrono::milliseconds;

// Left, top, right, bottom: a dialog of 400 x 200.
constexpr RECT kDialogPlace{200, 150, 600, 350};
constexpr RECT kField{100, 50, 300, 70};

// The condition is never true, so messages are pumped for the whole span.
void PassTime(milliseconds span) {
  platform::ui::PumpUntil([] { return false; }, span);
}

}  // namespace

void ShootXPWrap(Gallery& gallery, const Variant& variant, const HeadlessScreen& screen) {
  testsupport::SeedAccounts(screen.Root(), logonuitest::kWrapAccounts);
  logonuitest::WrapController controller;
  controller.SetUILoopState(zandrel::kXPLogonDialogSettled);
  logonuitest::StandInLogonDialog dialog(controller, kDialogPlace, kField);
  // The cast is unchecked: the controller's provider must really be a RecordingPageFactory.
  auto& factory = static_cast<logonuitest::RecordingPageFactory&>(*controller.GetLogonUIProvider());
  zandrel::CLogonUIMFC_XPLogonWrap* wrap = factory.CreateXPLogonWrap(&controller);
  // Built before DoModal, which blocks until the window closes; the step runs inside that loop,
  // where the wrap window's handle can be read from the controller's record.
  const logonuitest::ModalScript script({[&] {
    const HWND window = controller.GetXPWrapRecord().wrapWindow;
    dialog.Settle(window);
    PassTime(milliseconds(50));
    logonuitest::ClickControl(window, zandrel::kDropDownButton);
    PassTime(milliseconds(50));
    gallery.Shoot(variant, "xpwrap_open",
                  "XP wrap window: the account list open under the user-name field of a "
                  "stand-in logon dialog");
    // Posted rather than sent, so the step returns before the window handles the close message and
    // DoModal ends.
    PostMessageW(window, zandrel::kXPWrapCloseMessage, 0, 0);
  }});
  wrap->DoModal();
  // The window goes back to the factory that made it, and only once its modal loop has returned.
  factory.DestroyXPLogonWrap(wrap);
}

}  // namespace uigallery
