// The script of the device tests' scripted camera module, which sits in the
// module layout beside the camera module: it finds the script among the
// program's symbols.
#include "devices/plugins/ModuleScript.h"

devicetest::ScriptHost* SensorHubTestModuleScript() {
  // Never destroyed: the module may still look for it at the process's end.
  static auto* const host = new devicetest::ScriptHost();
  return host;
}
