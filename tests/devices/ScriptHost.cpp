#include "plugins/ModuleScript.h"

devicetest::ScriptHost* SensorHubTestModuleScript() {
  // Never destroyed: modules report their unloading even at the process's end.
  static auto* const host = new devicetest::ScriptHost();
  return host;
}
