#include "scenarios/ScreenScenario.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "logonuihost/FakePasswordProvider.h"
#include "logonuihost/LogonUIHost.h"
#include "logonuihost/ModuleWindows.h"
#include "platform/WinCom.h"
#include "platform/WinModule.h"
#include "platform/WinSynch.h"
#include "scenarios/ModuleScreen.h"
#include "scenarios/SerialisedTileScreen.h"
#include "scenarios/Visitor.h"
#include "stage/AsciiText.h"

namespace logondemo {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr WORD kNotRecognisedPage = 241;
// The capture and the recognition, on the (real) platform clock, looked at
// a slice at a time so that a not-recognised page is seen when it comes.
constexpr DWORD kRecognitionSliceMs = 250;
// The service ends a capture that finds nobody after a number of frames,
// which a busy machine delivers slowly: the answer is awaited while the
// capture page is open (up to the longest wait), and for a minute after it
// closed.
constexpr auto kLongestCapture = 4min;
constexpr auto kAnswerAfterCapture = 1min;

// The tiles of the system password provider: every account at logon, the
// locked session's owner alone at unlock.
std::vector<std::wstring> TileUsers(const ScreenScenario& scenario) {
  if (scenario.lockedOwner != nullptr) return {Wide(scenario.lockedOwner->user)};
  std::vector<std::wstring> users;
  for (const Person& person : kPeople) users.push_back(Wide(person.user));
  return users;
}

std::string LoggedOn(const std::string& user, bool passwordRight) {
  return user + (passwordRight ? " logged on with the password" : " logged on with a wrong password");
}

constexpr char kNobody[] = "nobody logged on";

SerialisedTile SerialisedTileFor(const ScreenScenario& scenario, const std::wstring& user,
                                 std::size_t length, bool passwordRight,
                                 double clickToSerialisationMs) {
  return {scenario.usage == CPUS_UNLOCK_WORKSTATION ? L"Unlocking" : L"Welcome", user, length,
          L"GetSerialization of the system password provider's tile, " +
              std::to_wstring(static_cast<long>(clickToSerialisationMs)) +
              L" ms after the click on the face button:\nuser \"" + user + L"\", a password of " +
              std::to_wstring(length) + L" characters, " +
              (passwordRight ? L"the account's own." : L"NOT the account's.")};
}

// The road from the click on: the capture page, then the credentials or the
// not-recognised page. A serialisation that logs someone on is pictured once
// the module's windows are gone, as LogonUI's are when it logs on.
void AfterTheClick(logonuihost::LogonUIHost& host, const ScreenScenario& scenario,
                   const std::function<void(const char*, const std::string&)>& shoot,
                   Outcome& outcome, std::optional<SerialisedTile>& serialised) {
  const Clock::time_point click = Clock::now();
  // The capture page is pictured once it has shown its first frames, unless
  // the credentials come first: waiting for them instead of sleeping keeps
  // the picture out of the time to GetSerialization.
  bool changed = false;
  if (logonuihost::AwaitModuleDialog(host.Module(), kCapturePage, kPagePatience)) {
    changed = host.AwaitCredentialsChanged(kFirstFramesMs);
    if (!changed) shoot("capture", "in front of the camera");
  }
  Clock::time_point capturing = Clock::now();
  while (Clock::now() - capturing < kAnswerAfterCapture && Clock::now() - click < kLongestCapture) {
    if (changed || host.AwaitCredentialsChanged(kRecognitionSliceMs)) {
      const logonuihost::LogonUIHost::Enumeration next = host.Enumerate();
      if (next.serialised && next.serialisationResult == S_OK) {
        outcome.clickToSerialisationMs =
            std::chrono::duration<double, std::milli>(Clock::now() - click).count();
        const std::wstring user = host.SerialisedUser();
        const std::wstring password = host.SerialisedPassword();
        const bool passwordRight =
            password == Wide(scenario.expected ? scenario.expected->password : "");
        outcome.actual = LoggedOn(Narrow(user), passwordRight);
        serialised = SerialisedTileFor(scenario, user, password.size(), passwordRight,
                                       outcome.clickToSerialisationMs);
      } else {
        outcome.actual = kNobody;
        shoot("after", "the screen after the credentials came");
      }
      return;
    }
    if (const HWND page = logonuihost::AwaitModuleDialog(host.Module(), kNotRecognisedPage, 0ms)) {
      shoot("not_recognised", "the not-recognised page");
      outcome.actual = std::string(kNobody) + ", the not-recognised page";
      logonuihost::ClickWindow(GetDlgItem(page, IDOK));
      return;
    }
    if (logonuihost::AwaitModuleDialog(host.Module(), kCapturePage, 0ms) != nullptr) {
      capturing = Clock::now();
    }
  }
  shoot("no_answer", "no answer came");
  outcome.actual = "no answer";
}

}  // namespace

Outcome RunScreenScenario(const Stage& stage, const ScreenScenario& scenario) {
  Outcome outcome;
  outcome.expected = scenario.expected
                         ? LoggedOn(scenario.expected->user, true)
                         : std::string(kNobody) + ", the not-recognised page";
  SitDown(stage, scenario.lockedOwner, scenario.visitor);
  StartMeasuring(stage);
  const std::string caption = std::string("Scenario ") + scenario.name + ": ";
  const auto shoot = [&](const char* step, const std::string& what) {
    stage.pictures.Shoot(std::string(scenario.pictures) + "_" + step, caption + what);
  };

  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    outcome.actual = "COM did not start";
    return outcome;
  }
  std::optional<SerialisedTile> serialised;
  // The system provider outlives the host, which holds its objects.
  logonuihost::FakePasswordProvider system(TileUsers(scenario));
  {
    logonuihost::LogonUIHost host;
    std::vector<BOOL> allow;
    if (system.Register() != S_OK || host.Load(kModuleName) != S_OK ||
        host.RunFilter(scenario.usage, allow) != S_OK || host.Start(scenario.usage) != S_OK) {
      outcome.actual = "the module did not load";
    } else {
      host.Enumerate();
      const HWND button = ShowFaceButton(host.Module());
      if (button == nullptr) {
        outcome.actual = "the module's tile did not show";
      } else {
        shoot("tile", "the module's tile under the mouse, its face button reading \"" +
                          TextOf(button) + "\"");
        logonuihost::ClickWindow(button);
        AfterTheClick(host, scenario, shoot, outcome, serialised);
      }
    }
    host.Finish();
  }
  if (serialised) {
    const SerialisedTileScreen screen(*serialised);
    shoot("after", "the logon screen after GetSerialization: the system password provider's "
                   "tile, selected with the user name and password it received");
  }
  CoUninitialize();
  CollectMeasures(stage, outcome);
  return outcome;
}

}  // namespace logondemo
