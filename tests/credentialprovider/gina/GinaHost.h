// The module as Winlogon's GINA in the test's process: a machine with the
// fake msgina beside winlogon.exe (Windows 5.1), the Winlogon test host,
// and the module's log, which the module writes in GINA mode.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "credentialprovider/gina/GinaTestText.h"
#include "platform/Clock.h"
#include "platform/WinModule.h"
#include "hosts/DispatchRecorder.h"
#include "hosts/WinlogonHost.h"
#include "support/AsciiText.h"
#include "support/winlogon/WinlogonMachine.h"

namespace ginatest {

class GinaHost {
 public:
  // `msgina` is the fake msgina's build to place, empty for none.
  explicit GinaHost(const char* msgina) : machine_(msgina) {
    // Twice as fast, no more: the module's client gives the service ten
    // seconds to register and answer, which a busy machine must be able to
    // meet in the XP roads.
    platform::UseScaledClock(2.0);
    hosts::DispatchRecorder::Instance().Clear();
    loaded_ = host_.Load(testsupport::Wide(GLIMRA_MODULE));
  }
  ~GinaHost() { platform::UseRealClock(); }

  bool Loaded() const { return loaded_; }
  hosts::WinlogonHost& Host() { return host_; }
  testsupport::WinlogonMachine& Machine() { return machine_; }

  template <typename Function>
  Function Export(const char* name) {
    return reinterpret_cast<Function>(host_.Export(name));
  }

  // Every log file the module wrote, in one text.
  std::string Log() const { return LogsUnder(machine_.Root()); }

  static std::size_t Count(const std::string& text, const std::string& part) {
    return CountOf(text, part);
  }

 private:
  testsupport::WinlogonMachine machine_;
  hosts::WinlogonHost host_;
  bool loaded_ = false;
};

}  // namespace ginatest
