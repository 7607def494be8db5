// The module as Winlogon's GINA in the test's process: a machine with the
// fake msgina beside winlogon.exe (Windows 5.1), the Winlogon test host,
// and the module's log, which the module writes in GINA mode.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Clock.h"
#include "platform/WinModule.h"
#include "platform/hosts/DispatchRecorder.h"
#include "platform/hosts/WinlogonHost.h"
#include "support/winlogon/WinlogonMachine.h"

namespace ginatest {

inline std::wstring Widen(const char* text) { return std::wstring(text, text + std::strlen(text)); }

class GinaHost {
 public:
  // `msgina` is the fake msgina's build to place, empty for none.
  explicit GinaHost(const char* msgina) : machine_(msgina) {
    platform::UseScaledClock(20.0);
    platform::hosts::DispatchRecorder::Instance().Clear();
    loaded_ = host_.Load(Widen(GLIMRA_MODULE));
  }
  ~GinaHost() { platform::UseRealClock(); }

  bool Loaded() const { return loaded_; }
  platform::hosts::WinlogonHost& Host() { return host_; }
  testsupport::WinlogonMachine& Machine() { return machine_; }

  template <typename Function>
  Function Export(const char* name) {
    return reinterpret_cast<Function>(host_.Export(name));
  }

  // The module throws on the test's thread here: its trace of that thread
  // keeps the module's code in use until the process ends, so the module
  // must stay loaded until then.
  void KeepModuleForTheProcess() { LoadLibraryW(Widen(GLIMRA_MODULE).c_str()); }

  // Every log file the module wrote, in one text.
  std::string Log() const {
    std::string text;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(machine_.Root())) {
      if (entry.path().extension() != ".log") continue;
      std::ifstream file(entry.path(), std::ios::binary);
      text.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return text;
  }

  static std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++count;
    }
    return count;
  }

 private:
  testsupport::WinlogonMachine machine_;
  platform::hosts::WinlogonHost host_;
  bool loaded_ = false;
};

}  // namespace ginatest
