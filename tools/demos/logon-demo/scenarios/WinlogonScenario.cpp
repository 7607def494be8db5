#include "scenarios/WinlogonScenario.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "logonuihost/ModuleWindows.h"
#include "platform/WinHandle.h"
#include "platform/WinSynch.h"
#include "platform/WinWlx.h"
#include "hosts/WinlogonHost.h"
#include "scenarios/ModuleScreen.h"
#include "scenarios/Visitor.h"
#include "stage/MsginaInstall.h"
#include "winlogonscreen/MsginaDialogWatch.h"
#include "winlogonscreen/TokenUser.h"
#include "winlogonscreen/WindowOver.h"

namespace logondemo {

namespace {

using Clock = std::chrono::steady_clock;
using Shoot = std::function<void(const char*, const std::string&)>;

constexpr char kPictures[] = "5_winlogon";
constexpr WORD kWrapWindow = 237;
// Winlogon's handle for the GINA: any value the GINA hands back unchanged.
const HANDLE kWinlogon = reinterpret_cast<HANDLE>(0x50);
// The capture and the recognition, on the real clock; a capture that finds
// nobody ends with the service's time-out well within it.
constexpr std::chrono::seconds kRecognitionPatience{60};
constexpr DWORD kDialogEndSliceMs = 50;

// The person's side of the sequence: waits for msgina's logon dialog with
// the wrap window over it, clicks the tile's face button and waits, in
// front of the camera, until the typed credentials end the dialog. The
// moment of the click, or nothing when the button never showed.
std::optional<Clock::time_point> ActAtTheDialog(const winlogonscreen::MsginaDialogWatch& watch,
                                                HMODULE module, const Shoot& shoot) {
  const HWND dialog = watch.AwaitDialog(0, kPagePatience);
  if (dialog == nullptr ||
      winlogonscreen::AwaitWindowOver(module, kWrapWindow, dialog, kPagePatience) == nullptr) {
    shoot("no_dialog", "msgina's logon dialog did not show with the wrap window over it");
    return std::nullopt;
  }
  const HWND button = ShowFaceButton(module);
  if (button == nullptr) {
    shoot("no_tile", "the module's tile did not show beside msgina's dialog");
    return std::nullopt;
  }
  shoot("dialog",
        "msgina's logon dialog with the wrap window over it and the module's tile beside it, "
        "under the mouse, its face button reading \"" +
            TextOf(button) + "\"");
  const Clock::time_point click = Clock::now();
  logonuihost::ClickWindow(button);
  if (logonuihost::AwaitModuleDialog(module, kCapturePage, kPagePatience)) {
    Sleep(kFirstFramesMs);
    shoot("capture", "in front of the camera");
  }
  const Clock::time_point end = Clock::now() + kRecognitionPatience;
  while (IsWindow(dialog) && Clock::now() < end) Sleep(kDialogEndSliceMs);
  return click;
}

// Whom the token stands for: one of the demo's people by the SID, or the
// SID itself.
std::string UserOf(HANDLE token) {
  const std::string sid = winlogonscreen::UserSidOf(token);
  for (const Person& person : kPeople) {
    if (sid == person.sid) return person.user;
  }
  return "the SID \"" + sid + "\"";
}

}  // namespace

Outcome RunWinlogonScenario(const Stage& stage, const Person& visitor) {
  Outcome outcome;
  outcome.expected = std::string(visitor.user) + " logged on";
  outcome.answeredBy = "the sequence's answer";
  InstallMsgina(FAKE_MSGINA);
  SitDown(stage, nullptr, &visitor);
  StartMeasuring(stage);
  const auto shoot = [&](const char* step, const std::string& what) {
    stage.pictures.Shoot(std::string(kPictures) + "_" + step,
                         "Scenario 5, through Winlogon and msgina's dialog: " + what);
  };

  hosts::WinlogonHost winlogon;
  winlogonscreen::MsginaDialogWatch watch;
  if (!winlogon.Load(kModuleName) || !winlogon.Negotiate() || !winlogon.Initialize(kWinlogon)) {
    outcome.actual = "the module did not load as Winlogon's GINA";
    return outcome;
  }
  const HMODULE module = GetModuleHandleW(kModuleName);
  HANDLE token = nullptr;
  std::optional<Clock::time_point> click;
  // Taken as the sequence returns, before the person's thread is joined.
  Clock::time_point answered;
  const int action = watch.RunWith(
      [&] {
        const int answer = winlogon.LoggedOutSas(&token);
        answered = Clock::now();
        return answer;
      },
      [&] { click = ActAtTheDialog(watch, module, shoot); });
  if (click) {
    outcome.clickToSerialisationMs =
        std::chrono::duration<double, std::milli>(answered - *click).count();
  }
  if (action == WLX_SAS_ACTION_LOGON && token != nullptr) {
    const std::string user = UserOf(token);
    outcome.actual = user + " logged on";
    shoot("after", "after the logon: msgina's dialog and the module's windows have gone, and "
                   "Winlogon holds " + user + "'s token");
    CloseHandle(token);
  } else {
    outcome.actual = "nobody logged on (the sequence answered " + std::to_string(action) + ")";
    shoot("after", "nobody logged on");
  }
  CollectMeasures(stage, outcome);
  return outcome;
}

}  // namespace logondemo
