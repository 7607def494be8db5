#include "plugins/ModuleScript.h"
#include "plugins/ScannerScript.h"

devicetest::ScriptHost* SensorHubTestModuleScript() {
  // Never destroyed: modules report their unloading even at the process's end.
  static auto* const host = new devicetest::ScriptHost();
  return host;
}

devicetest::ScannerScriptHost* SensorHubTestScannerScript() {
  static auto* const host = new devicetest::ScannerScriptHost();
  return host;
}
