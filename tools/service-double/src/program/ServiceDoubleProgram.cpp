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
//   end
// Texts are ASCII words.
// It prints "ready" once its objects exist and "ok" after every command, or
// "error <text>" in its place for a command it could not carry out.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "logonservice/BmpFile.h"
#include "logonservice/FaceModeFigures.h"
#include "logonservice/FaceRecognition.h"
#include "logonservice/LogonServiceDouble.h"
#include "platform/WinAccounts.h"

namespace {

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (const wchar_t c : text) narrow.push_back(static_cast<char>(c));
  return narrow;
}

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

// The scripted capture answers the script's picture: no camera, detector,
// extractor or matcher runs to be measured.
constexpr char kScriptedFigures[] =
    "scripted: no camera frames, detection, extraction or matching run";

// A photo named on a command line: relative to the faces folder.
std::string PhotoPath(const Options& options, const std::string& name) {
  return (options.faces / name).string();
}

// The face mode's commands and "figures"; false for a command of the
// scripted mode.
bool FaceCommand(const std::string& command, std::istringstream& words, const Options& options,
                 servicedouble::LogonServiceDouble& service,
                 servicedouble::FaceRecognition* faces) {
  using namespace servicedouble;
  if (command == "figures") {
    if (faces == nullptr) {
      std::cout << kScriptedFigures << '\n';
    } else {
      WriteFigures(std::cout, faces->TakeFigures());
      std::cout << '\n';
    }
    return true;
  }
  if (command != "present" && command != "enrol" && command != "scores") return false;
  if (faces == nullptr) throw std::invalid_argument(command + " needs the face mode");
  if (command == "present") {
    std::string photo;
    words >> photo;
    faces->Present(PhotoPath(options, photo));
  } else if (command == "enrol") {
    std::int32_t id = 0;
    std::string sid;
    std::vector<std::string> photos;
    words >> id >> sid;
    for (std::string photo; words >> photo;) photos.push_back(PhotoPath(options, photo));
    faces->Enrol(id, photos);
    service.Edit([&](Store& store, CaptureScript&) { store.profiles.push_back({id, Wide(sid), {}}); });
  } else {
    const FaceScores scores = faces->LastScores();
    std::cout << "best " << scores.best << " threshold " << scores.threshold << '\n';
  }
  return true;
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
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "end") break;
    try {
      if (FaceCommand(command, words, options, service, faces)) {
        std::cout << "ok" << std::endl;
        continue;
      }
    } catch (const std::exception& failure) {
      std::cout << "error " << failure.what() << std::endl;
      continue;
    }
    if (command == "script") {
      std::string kind, first, second;
      words >> kind >> first >> second;
      if (kind == "reregister") service.Script(Reply::Reregister());
      if (kind == "silence") service.Script(Reply::Silence());
      if (kind == "wrongtag") service.Script(Reply::WrongTag(first));
      if (kind == "exception") service.Script(Reply::Exception(first, second));
    } else if (command == "confirm") {
      int confirm = 1;
      words >> confirm;
      service.ConfirmRegistrations(confirm != 0);
    } else if (command == "capture") {
      int polls = 0, width = 0, height = 0;
      std::string timeOut;
      words >> polls >> width >> height >> timeOut;
      service.Edit([&](Store&, CaptureScript& capture) {
        capture.polls = polls;
        capture.timesOutUnmatched = timeOut == "timeout";
        capture.picture = Bmp24(width, height, [](int x, int y) {
          return static_cast<std::uint32_t>(x * 0x010203 + y * 0x030201);
        });
      });
    } else if (command == "camera") {
      std::string name;
      words >> name;
      service.Edit([&](Store& store, CaptureScript&) { store.cameras.push_back(Wide(name)); });
    } else if (command == "account") {
      std::string sid, user, password, changed;
      words >> sid >> user >> password >> changed;
      service.Edit([&](Store& store, CaptureScript&) {
        store.accounts.push_back(
            {Wide(sid), true, L"PC", Wide(user), Wide(user), Wide(password), Wide(changed)});
      });
    } else if (command == "profile") {
      std::int32_t id = 0;
      std::string sid;
      words >> id >> sid;
      service.Edit([&](Store& store, CaptureScript& capture) {
        store.profiles.push_back({id, Wide(sid), capture.picture});
      });
    } else if (command == "identify") {
      std::vector<std::int32_t> ids;
      for (std::int32_t id = 0; words >> id;) ids.push_back(id);
      service.Edit([&](Store& store, CaptureScript&) { store.identified = ids; });
    } else if (command == "verify") {
      std::vector<std::int32_t> ids;
      for (std::int32_t id = 0; words >> id;) ids.push_back(id);
      service.Edit([&](Store& store, CaptureScript&) { store.verified = ids; });
    } else if (command == "locked") {
      std::string sid;
      words >> sid;
      service.Edit([&](Store& store, CaptureScript&) {
        for (const Account& account : store.accounts) {
          if (account.sid == Wide(sid)) {
            store.lastLocked = {account.domain, account.userName, account.sid, SidTypeUser};
          }
        }
      });
    } else if (command == "reason") {
      std::int32_t reason = 0;
      words >> reason;
      service.Edit([&](Store& store, CaptureScript&) { store.refusalReason = reason; });
    } else if (command == "requests") {
      std::cout << service.Requests().size() << '\n';
    } else if (command == "acquired") {
      service.Edit([](Store& store, CaptureScript&) {
        std::cout << (store.captureAcquired ? 1 : 0) << '\n';
      });
    } else if (command == "appmode") {
      service.Edit([](Store& store, CaptureScript&) { std::cout << store.appMode << '\n'; });
    } else if (command == "password") {
      std::string sid;
      words >> sid;
      service.Edit([&](Store& store, CaptureScript&) {
        for (const Account& account : store.accounts) {
          if (account.sid == Wide(sid)) std::cout << Narrow(account.password) << '\n';
        }
      });
    }
    std::cout << "ok" << std::endl;
  }
  return 0;
} catch (const std::exception& failure) {
  std::cerr << "LogonServiceDoubleProgram: " << failure.what() << '\n';
  return 2;
}
