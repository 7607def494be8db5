// The service double as a process of its own:
//   LogonServiceDoubleProgram [--mode scripted|face] [--faces DIR] [--frame-ms N]
// The scripted mode (the default) answers captures from the script below;
// the face mode runs the toolkit's libraries on frames made from the photo
// of whoever is in front of its camera, photos named relative to DIR (or
// absolute), at one frame every N platform-clock milliseconds (40).
// It is driven by lines on its standard input:
//   script reregister | silence | wrongtag <tag> | exception <class> <message id>
//   confirm 0|1           confirm registrations or not
//   capture <polls> <width> <height> [timeout]   a capture of that many polls
//                         with a BMP picture; with "timeout", a capture that
//                         matches nobody ends with the service's time-out
//   camera <name>         one more camera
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
//   present <photo>       face mode: the person in front of the camera
//   enrol <id> <sid> <photo>...   face mode: a face profile of the account
//                         with a template from the photos
//   scores                face mode: prints "best <score> threshold <t>" of
//                         the last identification or verification
//   figures               prints one line of what was measured since the last
//                         "figures": in face mode the frames the capture polls
//                         were given and the milliseconds per detection,
//                         extraction and matching (logonservice/FaceModeFigures.h);
//                         in scripted mode that none of these runs
//   await <frame>         face mode: returns once the camera has made that
//                         frame of the current capture, or the capture ended
//   end
// Texts are ASCII words.
// It prints "ready" once its objects exist and "ok" after every command, or
// "error <text>" in its place for a command it could not carry out: one it
// does not know, one with missing, malformed or extra words, or one the
// double refused; such a command changes nothing.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "program/ProgramCommands.h"
#include "servicedouble/FaceRecognition.h"
#include "servicedouble/LogonServiceDouble.h"

namespace {

struct Options {
  bool faceMode = false;
  std::filesystem::path faces;
  std::chrono::milliseconds frameInterval{40};
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
    const std::string value = argv[++i];
    if (option == "--mode" && (value == "face" || value == "scripted")) {
      options.faceMode = value == "face";
    } else if (option == "--faces") {
      options.faces = value;
    } else if (option == "--frame-ms") {
      options.frameInterval = std::chrono::milliseconds(std::stoi(value));
    } else {
      throw std::invalid_argument("unknown option " + option + " " + value);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) try {
  using namespace servicedouble;
  const Options options = ParseOptions(argc, argv);
  LogonServiceDouble service;
  FaceRecognition* faces = nullptr;
  if (options.faceMode) {
    FaceModeSettings settings;
    settings.frameInterval = options.frameInterval;
    auto recognition = std::make_unique<FaceRecognition>(settings);
    faces = recognition.get();
    service.UseRecognition(std::move(recognition));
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
  return 0;
} catch (const std::exception& failure) {
  std::cerr << "LogonServiceDoubleProgram: " << failure.what() << '\n';
  return 2;
}
