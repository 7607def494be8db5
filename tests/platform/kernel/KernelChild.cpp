// The other process of the cross-process tests. It runs one command given
// on its command line, reports on standard output and takes its cue to go on
// from standard input:
//   hold-mutex <name> return|exit   creates and owns the mutex, writes
//                                   "ready", and on a line ends without
//                                   releasing it, by returning from main or by
//                                   _exit (which skips the exit handlers);
//                                   killed, it ends without either
//   open-event <name>               writes "ok" or "error <code>"
//   publish-event                   creates an unnamed event, writes
//                                   "<pid> <handle>", and on a line writes
//                                   "signalled" or "clear" as it finds it
//   cycles <prefix> <count>         creates, opens, maps and closes events,
//                                   mutexes and mappings of four shared names;
//                                   writes "done" or the first failure
//   share-text <event> <mapping> <text>
//                                   writes the text into a new named mapping,
//                                   creates the named auto-reset event, writes
//                                   "ready", and on a line sets the event
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/WinError.h"
#include "platform/WinFileMapping.h"
#include "platform/WinSynch.h"
#include "platform/WinThread.h"
#include "support/AsciiText.h"

namespace {

using testsupport::Wide;

void Say(const std::string& line) { std::cout << line << std::endl; }

void AwaitCue() {
  std::string line;
  std::getline(std::cin, line);
}

int HoldMutex(const std::string& name, const std::string& how) {
  if (CreateMutexW(nullptr, TRUE, Wide(name).c_str()) == nullptr) return 1;
  Say("ready");
  AwaitCue();
  if (how == "exit") _exit(0);
  return 0;
}

int OpenEvent(const std::string& name) {
  HANDLE event = OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, Wide(name).c_str());
  Say(event != nullptr ? "ok" : "error " + std::to_string(GetLastError()));
  return 0;
}

int PublishEvent() {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (event == nullptr) return 1;
  Say(std::to_string(GetCurrentProcessId()) + ' ' +
      std::to_string(reinterpret_cast<std::uintptr_t>(event)));
  AwaitCue();
  Say(WaitForSingleObject(event, 0) == WAIT_OBJECT_0 ? "signalled" : "clear");
  return 0;
}

// One create, open and close of each kind under a name another process uses
// too; the failing step's description, or empty.
std::string Cycle(const std::wstring& name) {
  HANDLE created[3] = {CreateEventW(nullptr, FALSE, FALSE, (name + L"-event").c_str()),
                       CreateMutexW(nullptr, FALSE, (name + L"-mutex").c_str()),
                       CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                          (name + L"-mapping").c_str())};
  HANDLE opened[3] = {OpenEventW(SYNCHRONIZE, FALSE, (name + L"-event").c_str()),
                      OpenMutexW(SYNCHRONIZE, FALSE, (name + L"-mutex").c_str()),
                      OpenFileMappingW(FILE_MAP_READ, FALSE, (name + L"-mapping").c_str())};
  std::string failure;
  for (int i = 0; i < 3; ++i) {
    if (created[i] == nullptr || opened[i] == nullptr) {
      failure = "kind " + std::to_string(i) + " error " + std::to_string(GetLastError());
    }
  }
  void* view = MapViewOfFile(opened[2], FILE_MAP_READ, 0, 0, 0);
  if (view == nullptr || !UnmapViewOfFile(view)) failure = "view";
  for (HANDLE handle : created) CloseHandle(handle);
  for (HANDLE handle : opened) CloseHandle(handle);
  return failure;
}

int Cycles(const std::string& prefix, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string failure = Cycle(Wide(prefix + std::to_string(i % 4)));
    if (!failure.empty()) {
      Say("cycle " + std::to_string(i) + ": " + failure);
      return 1;
    }
  }
  Say("done");
  return 0;
}

int ShareText(const std::string& eventName, const std::string& mappingName,
              const std::string& text) {
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                      Wide(mappingName).c_str());
  void* view = mapping != nullptr ? MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0) : nullptr;
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, Wide(eventName).c_str());
  if (view == nullptr || event == nullptr) return 1;
  std::memcpy(view, text.data(), text.size());
  Say("ready");
  AwaitCue();
  SetEvent(event);
  AwaitCue();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "hold-mutex" && argc == 4) return HoldMutex(argv[2], argv[3]);
  if (command == "open-event" && argc == 3) return OpenEvent(argv[2]);
  if (command == "publish-event" && argc == 2) return PublishEvent();
  if (command == "cycles" && argc == 4) return Cycles(argv[2], std::stoi(argv[3]));
  if (command == "share-text" && argc == 5) return ShareText(argv[2], argv[3], argv[4]);
  std::cerr << "unknown command\n";
  return 2;
}
