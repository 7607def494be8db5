// The logging core's start at module load: a module that compiles in the
// core holds one static ModuleStartHooks, so the core is started before the
// module's code runs and stopped when the module is unloaded or the process
// ends.
#pragma once

#include "logging/LogCore.h"

namespace logging {

class ModuleStartHooks {
 public:
  // Two starts, as the core's two load hooks make them. A process whose core
  // cannot start ends here with exit code 1, after the bail-out line.
  ModuleStartHooks() {
    StartUp();
    if (StartUp() < 0) ExitProcessWithCode(1);
  }
  // Both starts are balanced, so that unloading the module stops the core and
  // closes its file.
  ~ModuleStartHooks() {
    ShutDown();
    ShutDown();
  }
  ModuleStartHooks(const ModuleStartHooks&) = delete;
  ModuleStartHooks& operator=(const ModuleStartHooks&) = delete;
};

}  // namespace logging
