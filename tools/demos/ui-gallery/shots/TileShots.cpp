// The logon tile in logon and unlock mode, at rest and under the mouse, and
// the dimmed background it puts under the wizard when it runs as SYSTEM.
#include <chrono>
#include <functional>
#include <string>

#include "platform/ProcessToken.h"
#include "shots/Shots.h"
#include "stage/GalleryController.h"
#include "support/AccountDatabaseFile.h"
#include "support/ScopedEnvironment.h"
#include "ui/StepScript.h"
#include "ui/UiDriver.h"

namespace uigallery {

namespace {

using platform::ui::ClickControl;
using platform::ui::PumpFor;
using platform::ui::NewestPage;
using platform::ui::StepScript;
using std::chrono::milliseconds;
constexpr int kFaceButton = 1026;

// The process's token: an ordinary local user, or the SYSTEM account under
// which the tile dims the screen behind the wizard.
constexpr char kUserToken[] = "user=S-1-5-21-1-2-3-1001;group=WD";
constexpr char kSystemToken[] = "user=S-1-5-18;group=WD";

// Runs the tile of the controller with one step, under the token; the
// scenario closes it.
void RunTile(GalleryController& controller, const char* token,
             const std::function<void(zandrel::LogonUI_VistaLogon&)>& scenario) {
  const testsupport::ScopedEnvironment process(platform::kTokenVariable, token);
  std::int32_t cell = 0;
  const auto tile =
      controller.HoldPage(controller.GetLogonUIProvider()->CreateVistaLogon(&cell, &controller));
  const StepScript script({[&] { scenario(*tile); }});
  tile->RunModal();
  script.ExpectDone("the tile");
}

void ShootRestAndHover(Gallery& gallery, const Variant& variant) {
  const struct {
    const char* mode;
    const char* caption;
    std::int32_t unlockMode;
  } modes[] = {{"logon", "logon mode", 0}, {"unlock", "unlock mode", 1}};
  for (const auto& mode : modes) {
    GalleryController controller;
    controller.SetUnlockMode(mode.unlockMode);
    RunTile(controller, kUserToken, [&](zandrel::LogonUI_VistaLogon& tilePage) {
      const HWND tile = NewestPage();
      gallery.Shoot(variant, std::string("tile_rest_") + mode.mode,
                    std::string("Tile at rest, ") + mode.caption);
      platform::ui::Hover(tile, {10, 10});
      PumpFor(milliseconds(50));
      gallery.Shoot(variant, std::string("tile_hover_") + mode.mode,
                    std::string("Tile under the mouse, ") + mode.caption);
      tilePage.Close();
    });
  }
}

void ShootBackground(Gallery& gallery, const Variant& variant) {
  GalleryController controller;
  controller.wizard = [&](std::int32_t) {
    gallery.Shoot(variant, "tile_background",
                  "The tile's dark background while the face logon runs as SYSTEM");
  };
  RunTile(controller, kSystemToken, [&](zandrel::LogonUI_VistaLogon& tilePage) {
    platform::ui::Hover(NewestPage(), {10, 10});
    PumpFor(milliseconds(50));
    ClickControl(NewestPage(), kFaceButton);
    PumpFor(milliseconds(1000));
    tilePage.Close();
  });
}

}  // namespace

void ShootTile(Gallery& gallery, const Variant& variant, const HeadlessScreen& screen) {
  // The process's ordinary user is a local account, as on a real machine.
  testsupport::SeedAccounts(screen.Root(),
                            "user:GLIMRA-PC:ann:S-1-5-21-1-2-3-1001:Users:Ann\n");
  ShootRestAndHover(gallery, variant);
  ShootBackground(gallery, variant);
}

}  // namespace uigallery
