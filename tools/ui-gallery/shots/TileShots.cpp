// The logon tile in logon and unlock mode, at rest and under the mouse, and
// the dimmed background it puts under the wizard when it runs as SYSTEM.
#include <chrono>
#include <functional>
#include <string>

#include "logonui/support/ModalScript.h"
#include "logonui/support/TileController.h"
#include "support/AccountDatabaseFile.h"
#include "shots/Shots.h"
#include "ui/UiDriver.h"

namespace uigallery {

namespace {

using std::chrono::milliseconds;
using logonuitest::NewestPage;
using logonuitest::TileController;

constexpr int kFaceButton = 1026;

// Lets platform time pass inside a step, every message handled.
void PassTime(milliseconds span) {
  platform::ui::PumpUntil([] { return false; }, span);
}

// Runs the tile of the controller with one step; the scenario closes it.
void RunTile(TileController& controller,
             const std::function<void(zandrel::LogonUI_VistaLogon&)>& scenario) {
  std::int32_t cell = 0;
  const auto tile =
      controller.HoldPage(controller.GetLogonUIProvider()->CreateVistaLogon(&cell, &controller));
  const logonuitest::ModalScript script({[&] { scenario(*tile); }});
  tile->RunModal();
}

void ShootRestAndHover(Gallery& gallery, const Variant& variant) {
  const struct {
    const char* mode;
    const char* caption;
    std::int32_t unlockMode;
  } modes[] = {{"logon", "logon mode", 0}, {"unlock", "unlock mode", 1}};
  for (const auto& mode : modes) {
    TileController controller;
    controller.SetUnlockMode(mode.unlockMode);
    RunTile(controller, [&](zandrel::LogonUI_VistaLogon& tilePage) {
      const HWND tile = NewestPage();
      gallery.Shoot(variant, std::string("tile_rest_") + mode.mode,
                    std::string("Tile at rest, ") + mode.caption);
      platform::ui::Hover(tile, {10, 10});
      PassTime(milliseconds(50));
      gallery.Shoot(variant, std::string("tile_hover_") + mode.mode,
                    std::string("Tile under the mouse, ") + mode.caption);
      tilePage.Close();
    });
  }
}

void ShootBackground(Gallery& gallery, const Variant& variant) {
  TileController controller(logonuitest::kSystemToken);
  controller.wizard = [&](std::int32_t) {
    gallery.Shoot(variant, "tile_background",
                  "The tile's dark background while the face logon runs as SYSTEM");
  };
  RunTile(controller, [&](zandrel::LogonUI_VistaLogon& tilePage) {
    platform::ui::Hover(NewestPage(), {10, 10});
    PassTime(milliseconds(50));
    logonuitest::ClickControl(NewestPage(), kFaceButton);
    PassTime(milliseconds(1000));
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
