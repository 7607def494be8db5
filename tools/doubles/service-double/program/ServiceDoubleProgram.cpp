// The service double as a process of its own:
//   LogonServiceDoubleProgram [--mode scripted|face] [--faces DIR] [--clock-scale F]
// The scripted mode (the default) answers captures from the script below;
// the face mode runs the toolkit's libraries on the frames of the device
// manager's first camera, photos named relative to DIR (or absolute). With
// --clock-scale the platform clock runs F times as fast as the host's, for
// tests whose waits (a lost camera's seconds of retries) would otherwise
// take real seconds.
// It is driven by lines on its standard input:
//   script reregister | silence | wrongtag <tag> | exception <class> <message id>
//   confirm 0|1           confirm registrations or not
//   capture <polls> <width> <height> [timeout]   a capture of that many polls
//                         with a BMP picture; with "timeout", a capture that
//                         matches nobody ends with the service's time-out
//   camera <name>         one more camera (the face mode lists its own)
//   account <sid> <user> <password> [<changed password>]
//   profile <id> <sid>    a face profile of the account
//   identify <id>...      the profiles that identification finds
//   verify <id>...        the profiles that verification finds (until then, any
//                         account's first profile)
//   locked <sid>          the account of the last locked session (one of the accounts)
//   reason <n>            the Reason of a refused password
//   requests              prints the number of requests taken
//   acquired              prints 1 while the capture is acquired, else 0
//   password <sid>        prints the password kept for the account
//   appmode               prints the application mode last set
//   enrol <id> <sid> <photo>...   face mode: a face profile of the account
//                         with a template from the photos
//   scores                face mode: prints "best <score> threshold <t>" of
//                         the last identification or verification
//   figures               prints one line of what was measured since the last
//                         "figures": in face mode the camera, the frames it
//                         delivered and the capture polls were given, and the
//                         milliseconds per detection, extraction and matching
//                         (servicedouble/FaceModeFigures.h); in scripted mode
//                         that none of these runs
//   await <frame>         face mode: returns once the double has taken that
//                         frame of the current capture from the camera, or
//                         the capture ended
//   capturing             face mode: prints 1 while the camera captures, else 0
//   end
// Texts are ASCII words.
// It prints "ready" once its objects exist and "ok" after every command, or
// "error <text>" in its place for a command it could not carry out: one it
// does not know, one with missing, malformed or extra words, or one the
// double refused; such a command changes nothing.
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "commandline/Failures.h"
#include "commandline/Options.h"
#include "commandline/Paths.h"
#include "platform/Clock.h"
#include "program/ProgramCommands.h"
#include "servicedouble/FaceRecognition.h"
#include "servicedouble/LogonServiceDouble.h"

namespace {

struct Options {
  std::string mode = "scripted";
  std::filesystem::path faces;
  double clockScale = 1;
};

constexpr char kTool[] = "LogonServiceDoubleProgram";

void DeclareOptions(commandline::Options& line, Options& options) {
  line.Choice("--mode", "answers captures from a script, or runs the toolkit's libraries on the\n"
                       "frames of the device manager's first camera",
              &options.mode, {"scripted", "face"});
  line.Path("--faces", "DIR", "the folder the face mode's photos are named relative to", &options.faces);
  line.Number("--clock-scale", "F", "runs the platform clock F times as fast as the host's", &options.clockScale,
              1e-6, 1e6);
}

int Serve(const Options& options) {
  using namespace servicedouble;
  if (!options.faces.empty()) commandline::CheckInputFolder(options.faces);
  if (options.clockScale != 1) platform::UseScaledClock(options.clockScale);
  LogonServiceDouble service;
  FaceRecognition* faces = nullptr;
  if (options.mode == "face") {
    auto recognition = std::make_unique<FaceRecognition>();
    faces = recognition.get();
    service.UseRecognition(std::move(recognition));
    // The logon tool's camera list is the camera the face mode captures from.
    if (!faces->CameraName().empty()) {
      service.Edit([&](Store& store, CaptureScript&) { store.cameras = {Wide(faces->CameraName())}; });
    }
  }
  std::cout << "ready" << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream stream(line);
    std::string command;
    stream >> command;
    if (command == "end") break;
    CommandWords words(stream);
    try {
      if (!FaceCommand(command, words, options.faces, service, faces) &&
          !ScriptedCommand(command, words, service)) {
        throw std::invalid_argument("unknown command " + command);
      }
      std::cout << "ok" << std::endl;
    } catch (const std::exception& failure) {
      std::cout << "error " << failure.what() << std::endl;
    }
  }
  return commandline::kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  commandline::Options line(kTool,
                            "The service double as a process of its own, driven by lines on its standard\n"
                            "input (the commands are listed at the top of ServiceDoubleProgram.cpp).");
  DeclareOptions(line, options);
  if (const auto exit = line.Parse(argc, argv)) return *exit;
  return commandline::Run(kTool, [&] { return Serve(options); });
}
