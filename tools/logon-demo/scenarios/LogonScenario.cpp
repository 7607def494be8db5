#include "scenarios/LogonScenario.h"

#include <chrono>
#include <string>
#include <vector>

#include "logonuihost/FakePasswordProvider.h"
#include "logonuihost/LogonUIHost.h"
#include "logonuihost/ModuleWindows.h"
#include "platform/WinCom.h"
#include "platform/WinModule.h"
#include "platform/WinSynch.h"

namespace logondemo {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr wchar_t kModuleName[] = L"GlimraCredentialProvider";
// The module's tile and capture page by their templates, and the tile's
// face button.
constexpr WORD kTilePage = 103;
constexpr WORD kCapturePage = 101;
constexpr int kFaceButton = 1026;
// Where a person's mouse rests on the tile to show its buttons.
constexpr POINT kOnTheTile{60, 60};
// The UI thread's work; generous for a loaded machine.
constexpr auto kPagePatience = 20s;
// The capture and the recognition, in platform (here real) milliseconds.
constexpr DWORD kRecognitionPatience = 60000;
constexpr DWORD kFirstFramesMs = 400;

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (const wchar_t c : text) narrow.push_back(static_cast<char>(c));
  return narrow;
}

// Every account has a tile of the system password provider.
std::vector<std::wstring> TileUsers() {
  std::vector<std::wstring> users;
  for (const Person& person : kPeople) users.push_back(Wide(person.user));
  return users;
}

// The person in front of the camera: their photo 6 (never enrolled) in face
// mode, their profile named by the script otherwise.
void SitDown(const Stage& stage, const Person& person) {
  if (stage.recognition == Recognition::kFaces) {
    stage.service.Command(std::string("present ") + person.orlFolder + "/6.pgm");
  } else {
    stage.service.Command("identify " + std::to_string(person.profileId));
  }
}

std::string LoggedOn(const std::wstring& user, bool passwordRight) {
  return Narrow(user) + (passwordRight ? " logged on with the password" : " with a wrong password");
}

}  // namespace

Outcome RunLogon(const Stage& stage, const Person& person) {
  Outcome outcome;
  outcome.expected = LoggedOn(Wide(person.user), true);
  SitDown(stage, person);
  auto shoot = [&](const char* step, const std::string& caption) {
    stage.pictures.Shoot(std::string("1_logon_") + step, "Scenario 1: " + caption);
  };

  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    outcome.actual = "COM did not start";
    return outcome;
  }
  logonuihost::FakePasswordProvider system(TileUsers());
  {
    logonuihost::LogonUIHost host;
    std::vector<BOOL> allow;
    if (system.Register() != S_OK || host.Load(kModuleName) != S_OK ||
        host.RunFilter(CPUS_LOGON, allow) != S_OK || host.Start(CPUS_LOGON) != S_OK) {
      outcome.actual = "the module did not load";
    } else {
      host.Enumerate();
      const HWND tile = logonuihost::AwaitModuleDialog(host.Module(), kTilePage, kPagePatience);
      const HWND button =
          tile ? logonuihost::HoverTile(tile, kOnTheTile, kFaceButton, kPagePatience) : nullptr;
      if (tile == nullptr || button == nullptr) {
        outcome.actual = "the module's tile did not show";
      } else {
        shoot("tile", "the logon screen with the module's tile under the mouse");
        const Clock::time_point click = Clock::now();
        logonuihost::ClickWindow(button);
        if (logonuihost::AwaitModuleDialog(host.Module(), kCapturePage, kPagePatience)) {
          // The page's first paint is bare; the camera's first frames come a
          // few tenths of a second later.
          Sleep(kFirstFramesMs);
          shoot("capture", person.fullName + std::string(" in front of the camera"));
        }
        if (!host.AwaitCredentialsChanged(kRecognitionPatience)) {
          shoot("no_answer", "no credentials came");
          outcome.actual = "nobody was recognised";
        } else {
          const logonuihost::LogonUIHost::Enumeration next = host.Enumerate();
          outcome.clickToSerialisationMs =
              std::chrono::duration<double, std::milli>(Clock::now() - click).count();
          shoot("logged_on", "the screen after GetSerialization");
          outcome.actual =
              next.serialised && next.serialisationResult == S_OK
                  ? LoggedOn(host.SerialisedUser(), host.SerialisedPassword() == Wide(person.password))
                  : "nobody logged on";
        }
      }
    }
    host.Finish();
  }
  CoUninitialize();
  if (stage.recognition == Recognition::kFaces) outcome.scores = stage.service.Query("scores");
  return outcome;
}

}  // namespace logondemo
