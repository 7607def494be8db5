// glimra-logon-demo [--faces DIR] [--out DIR]: the face logon road as a
// person sees it. A fresh machine with five local accounts, the service
// double as a process of its own (recognising the faces of DIR/orl in the
// frames of the machine's synthetic camera when that folder exists, else
// following a script), the release module in the
// LogonUI stand-in and then as Winlogon's GINA over msgina's dialog,
// clicked as a user clicks it. It writes a PNG per step and an index.html
// to the output folder, prints a summary line per scenario, and ends with 0
// when every scenario ended as expected. It runs on the real clock.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "commandline/Failures.h"
#include "commandline/Options.h"
#include "commandline/Paths.h"
#include "gallery/Gallery.h"
#include "scenarios/ScreenScenario.h"
#include "scenarios/WinlogonScenario.h"
#include "stage/AsciiText.h"
#include "stage/DemoWorld.h"
#include "stage/RoundTrip.h"
#include "stage/ServiceProcess.h"
#include "platform/WinModule.h"

namespace {

constexpr char kTool[] = "glimra-logon-demo";

// Enough requests for a 95th percentile, in a fraction of a second.
constexpr int kRoundTrips = 200;

struct Options {
  std::filesystem::path faces;
  std::filesystem::path out = "demo";
};

// The double's figures of a scenario, a line per part: what the capture
// page was shown, then the milliseconds per stage.
void PrintFigures(const std::string& figures) {
  std::string_view rest = figures;
  while (!rest.empty()) {
    const std::size_t end = rest.find("; ");
    std::printf("  %.*s\n", static_cast<int>(rest.substr(0, end).size()), rest.data());
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
  }
}

// A scenario's lines, as soon as it ends: a reader (or a test) waiting on a
// pipe sees the demo advance instead of a minute of silence.
void PrintOutcome(const char* name, const logondemo::Outcome& outcome) {
  std::printf("scenario %s: expected %s; actual %s: %s\n", name, outcome.expected.c_str(),
              outcome.actual.c_str(), outcome.AsExpected() ? "as expected" : "NOT as expected");
  if (!outcome.scores.empty()) std::printf("  %s\n", outcome.scores.c_str());
  if (outcome.clickToSerialisationMs >= 0) {
    std::printf("  %.0f ms from the click to %s\n", outcome.clickToSerialisationMs,
                outcome.answeredBy);
  }
  PrintFigures(outcome.figures);
  std::fflush(stdout);
}

// The accounts' passwords and, in face mode, each person's profile enrolled
// from their photos 1 to 3; in scripted mode, their profiles and a capture
// that completes after a few polls.
void PrepareService(logondemo::ServiceProcess& service, logondemo::Recognition recognition) {
  using namespace logondemo;
  // The face mode lists the device manager's camera it captures from.
  if (recognition == Recognition::kScripted) service.Command("camera Front");
  for (const Person& person : kPeople) {
    service.Command(std::string("account ") + person.sid + ' ' + person.user + ' ' +
                    person.password);
    const std::string id = std::to_string(person.profileId);
    if (recognition == Recognition::kFaces) {
      const std::string photos = std::string(" ") + person.orlFolder + "/";
      service.Command("enrol " + id + ' ' + person.sid + photos + "1.pgm" + photos + "2.pgm" +
                      photos + "3.pgm");
    } else {
      service.Command("profile " + id + ' ' + person.sid);
    }
  }
  // A capture that matches nobody ends with the service's time-out, as in
  // face mode, so that the stranger sees the not-recognised page.
  if (recognition == Recognition::kScripted) service.Command("capture 10 64 48 timeout");
}

int Run(const Options& options) {
  using namespace logondemo;
  commandline::MakeOutputFolder(options.out);
  const bool faces = !options.faces.empty();
  if (faces) {
    commandline::CheckInputFolder(options.faces);
    commandline::CheckInputFolder(options.faces / "orl");
  }
  const Recognition recognition = faces ? Recognition::kFaces : Recognition::kScripted;
  if (faces) {
    std::printf("mode: face, the double recognises the photos of %s\n",
                (options.faces / "orl").c_str());
  } else {
    std::printf("mode: scripted, no --faces: the double names whom it sees from a script\n");
  }
  std::fflush(stdout);

  DemoWorld world(faces);
  std::vector<std::string> arguments;
  if (faces) arguments = {"--mode", "face", "--faces", options.faces.string()};
  ServiceProcess service(LOGON_SERVICE_DOUBLE_PROGRAM, arguments);
  PrepareService(service, recognition);
  SetDllDirectoryW(Wide(GLIMRA_CREDENTIAL_PROVIDER_FOLDER).c_str());

  uigallery::Gallery pictures(options.out);
  const Stage stage{service, recognition, pictures, world.Camera(), options.faces};
  const Person& bob = kPeople[1];
  const Person& carol = kPeople[2];
  const Person& dave = kPeople[3];
  const ScreenScenario scenarios[] = {
      {"1 an enrolled person logs on", "1_logon", CPUS_LOGON, nullptr, &bob, &bob},
      {"2 a stranger is not recognised", "2_stranger", CPUS_LOGON, nullptr, nullptr, nullptr},
      {"3 the locked account's owner unlocks", "3_unlock", CPUS_UNLOCK_WORKSTATION, &carol,
       &carol, &carol},
      {"4 another enrolled person does not unlock", "4_other_at_lock", CPUS_UNLOCK_WORKSTATION,
       &carol, &bob, nullptr},
  };
  bool allAsExpected = true;
  const auto report = [&allAsExpected](const char* name, const Outcome& outcome) {
    PrintOutcome(name, outcome);
    allAsExpected = allAsExpected && outcome.AsExpected();
  };
  for (const ScreenScenario& scenario : scenarios) {
    report(scenario.name, RunScreenScenario(stage, scenario));
  }
  constexpr char kWinlogonScenario[] = "5 one logon through Winlogon and msgina's dialog";
  report(kWinlogonScenario, RunWinlogonScenario(stage, dave));
  const RoundTrip roundTrip = MeasureRoundTrip(kRoundTrips);
  std::printf("IPC round trip (GetAppMode through the logon tool's client, %d requests): "
              "median %.0f us, 95th percentile %.0f us\n",
              roundTrip.requests, roundTrip.medianUs, roundTrip.percentile95Us);
  if (!pictures.WriteIndex()) {
    std::fprintf(stderr, "glimra-logon-demo: cannot write %s/index.html\n", options.out.c_str());
    return 1;
  }
  std::printf("%zu pictures and index.html in %s\n", pictures.Written(), options.out.c_str());
  return allAsExpected && pictures.Failed().empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  commandline::Options line(kTool,
                            "The face logon road as a person sees it: a PNG per step and an index.html in\n"
                            "the output folder, a summary line per scenario; exit 0 when every scenario\n"
                            "ended as expected.");
  line.Path("--faces", "DIR", "the shared data's faces/: the double recognises the photos of DIR/orl\n"
                              "(without it the double follows a script)",
            &options.faces);
  line.Path("--out", "DIR", "the folder the pictures go to", &options.out);
  if (const auto exit = line.Parse(argc, argv)) return *exit;
  return commandline::Run(kTool, [&] { return Run(options); });
}
