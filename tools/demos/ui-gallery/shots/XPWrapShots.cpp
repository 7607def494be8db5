// The XP wrap window over the fake msgina's logon dialog: the dialog
// settled, the drop-down button clicked, the list of interactive accounts
// open under the user-name field.
#include <chrono>

#include "logonui/support/WrapAccounts.h"
#include "pages/xpwrap/CLogonUIMFC_XPLogonWrap.h"
#include "pages/xpwrap/XPWrapMessages.h"
#include "shots/Shots.h"
#include "stage/GalleryController.h"
#include "stage/MsginaDialog.h"
#include "support/AccountDatabaseFile.h"
#include "ui/StepScript.h"
#include "ui/UiDriver.h"

namespace uigallery {

namespace {

using platform::ui::ClickControl;
using platform::ui::PumpFor;
using platform::ui::StepScript;
using std::chrono::milliseconds;

}  // namespace

void ShootXPWrap(Gallery& gallery, const Variant& variant, const HeadlessScreen& screen) {
  testsupport::SeedAccounts(screen.Root(), logonuitest::kWrapAccounts);
  GalleryController controller;
  controller.SetUILoopState(zandrel::kXPLogonDialogSettled);
  MsginaDialog dialog(controller);
  zandrel::CLogonUIMFC_XPLogonWrap wrap(&controller);
  const StepScript script({[&] {
    const HWND window = controller.GetXPWrapRecord().wrapWindow;
    dialog.Settle(window);
    PumpFor(milliseconds(50));
    ClickControl(window, zandrel::kDropDownButton);
    PumpFor(milliseconds(50));
    gallery.Shoot(variant, "xpwrap_open",
                  "XP wrap window: the account list open under the user-name field of the fake "
                  "msgina's logon dialog");
    PostMessageW(window, zandrel::kXPWrapCloseMessage, 0, 0);
  }});
  wrap.DoModal();
  script.ExpectDone("the XP wrap window");
}

}  // namespace uigallery
