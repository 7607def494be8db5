// The logger set-up of the logon tool: the framework log level and the log
// file, both taken from the settings tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "unmanaged/settings/SettingsMap.h"

namespace zandrel {

class Logger {
 public:
  // The log file: "zandrel.log" until Initialize chooses one. Written only
  // by Initialize.
  static std::wstring LogFileName;

  // Appends the registry value paths root\LogLevel and root\LogClearOnStart
  // to the list of values to read.
  static void AddSettingsKeys(const std::wstring& root, std::vector<std::wstring>& valuePaths);

  // Sets the framework log level from root\LogLevel ("off" 0, "debug" 2,
  // "trace" 3, anything else 1, in any case; "error" when absent) and moves
  // the file back-end to <AppName>.log in the folder
  // <CompanyName>\<ProductName> of the user's local application-data folder,
  // made when missing, and emptied first when root\LogClearOnStart is true (or
  // absent). When that file is in use, <AppName>-1.log to <AppName>-998.log
  // are tried in turn, and <AppName>-999.log is taken without a test. When
  // the folder or a file cannot be had, the failure is recorded and the log
  // goes to "zandrel.log" in the current folder; no failure leaves.
  static void Initialize(const std::wstring& root, const SettingsMap& settings);

  // "<file>(<line>) [zandrel::Logger::Initialize]: Log settings cannot be
  // applied, default to CurrentAppName", when the framework logs.
  static void LogInitFailure(std::int32_t line) noexcept;
};

}  // namespace zandrel
