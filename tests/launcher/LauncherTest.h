// What the launcher's tests share: the stand-in folders, the calls the
// stand-in module recorded, and the user's start-up flag.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "unmanaged/registry/WinRegistry.h"

namespace launchertest {

// The variable that tells the stand-in module where to record its calls.
inline constexpr char kStubRecordVariable[] = "GLIMRA_LAUNCHER_STUB_RECORD";
inline constexpr wchar_t kDisableStartUp[] = L"HKEY_CURRENT_USER\\SOFTWARE\\zandrel\\Glimra\\DisableStartUp";
inline constexpr wchar_t kGlimraKey[] = L"HKEY_CURRENT_USER\\SOFTWARE\\zandrel\\Glimra";
// What DisableStartUp reads as when it is missing.
inline constexpr wchar_t kNoValue[] = L"(none)";

// "complete", "without-startup", "foreign" or "alone" (stub/CMakeLists.txt).
inline std::string StubFolder(const std::string& name) {
  return std::string(LAUNCHER_STUB_ROOT) + "/" + name;
}

// The entry points the stand-in module ran, in order.
inline std::vector<std::string> RecordedCalls(const std::string& recordFile) {
  std::ifstream record(recordFile);
  std::vector<std::string> calls;
  for (std::string line; std::getline(record, line);) calls.push_back(line);
  return calls;
}

inline std::wstring DisableStartUpText() {
  return zandrel::WinRegistry::GetValue<std::wstring>(kDisableStartUp, kNoValue);
}

}  // namespace launchertest
