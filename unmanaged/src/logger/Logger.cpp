/*
 * Sets up the log from the settings. AddSettingsKeys names registry values to be read; Initialize
 * turns the resulting map into a level and a log file, stores them in CurrentLogLevel and
 * LogFileName, and hands the path to the back-end. A failure on the way is logged and replaced by
 * the fallback file instead of reaching the caller.
 */
#include "unmanaged/logger/Logger.h"

#include <locale>

#include "logging/FileBackEnd.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "platform/WinShellFolders.h"
#include "unmanaged/exceptions/ExceptionRecords.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"
#include "unmanaged/logger/FrameworkLogLevel.h"
#include "unmanaged/settings/PathText.h"
#include "unmanaged/text/TextConversions.h"

namespace zandrel {

std::wstring Logger::LogFileName = texts::kFallbackLogFile;

namespace {

// Names up to <application>-999.log; the last is not tested.
constexpr int kLogFileNames = 1000;

// A word that is none of the three gives level 1, so a misspelt setting does not fail. The word is
// lowered first, which means the three texts must be in lower case to match.
std::int32_t LevelOf(std::wstring word) {
  ToLower(word, std::locale());
  if (word == texts::kLogLevelOff) return 0;
  if (word == texts::kLogLevelDebug) return 2;
  if (word == texts::kLogLevelTrace) return 3;
  return 1;
}

// The sub-folder of the user's local application-data folder, made when
// missing.
std::wstring LocalDataFolder(const std::wstring& subFolder) {
  // MAX_PATH characters is the buffer size that the shell function expects.
  wchar_t folder[MAX_PATH];
  if (SHGetFolderPathAndSubDirW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                SHGFP_TYPE_CURRENT, subFolder.c_str(), folder) != S_OK) {
    ZANDREL_THROW_WINAPI(sites::kLoggerInitialize, GetLastError(),
                         sites::kSHGetFolderPathAndSubDir);
  }
  return folder;
}

// The first name whose file can be opened for writing alone; the file
// exists afterwards, and is empty when it is to be cleared.
std::wstring ChooseLogFile(const std::wstring& folder, const std::wstring& application,
                           bool clearOnStart) {
  std::wstring name = JoinPath(folder, application + texts::kLogFileExtension);
  for (int number = 1; number < kLogFileNames; ++number) {
    // Share mode zero makes the open fail while another process has the file open, so programs
    // running side by side get files of their own. CREATE_ALWAYS empties an existing file at this
    // point, OPEN_ALWAYS keeps its text.
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr,
                                    clearOnStart ? CREATE_ALWAYS : OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      // The open was a test and the caller gets just the name, so the file must be free again for
      // the back-end.
      CloseHandle(file);
      return name;
    }
    const DWORD error = GetLastError();
    // A file in use leads to the next name; other errors, such as a denied access, end the search.
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) {
      ZANDREL_THROW_WINAPI(sites::kLoggerInitialize, error, sites::kCreateFile);
    }
    // Tested in the next pass: the first pass tries the plain name, the second the one with -1,
    // and the last the one with -998.
    name = JoinPath(folder, application + L'-' + std::to_wstring(number) +
                                texts::kLogFileExtension);
  }
  return name;
}

}  // namespace

void Logger::AddSettingsKeys(const std::wstring& root, std::vector<std::wstring>& valuePaths) try {
  // Initialize also looks up the application, company and product names, which are not requested
  // here and have defaults.
  valuePaths.push_back(SettingPath(root, texts::kSettingLogLevel));
  valuePaths.push_back(SettingPath(root, texts::kSettingLogClearOnStart));
}
ZANDREL_CATCH_ALL_TRACE

void Logger::Initialize(const std::wstring& root, const SettingsMap& settings) {
  const auto setting = [&](const wchar_t* name, const wchar_t* defaultValue) {
    return Settings::Get(settings, SettingPath(root, name), defaultValue);
  };
  try {
    // Stored before the file is chosen, so the configured level holds even when the choice fails.
    CurrentLogLevel = LevelOf(setting(texts::kSettingLogLevel, texts::kDefaultLogLevel));
    const std::wstring application = setting(texts::kSettingAppName, texts::kDefaultAppName);
    const bool clearOnStart =
        Settings::GetBool(settings, SettingPath(root, texts::kSettingLogClearOnStart));
    const std::wstring subFolder = setting(texts::kSettingCompanyName, texts::kDefaultCompanyName) +
                                   L'\\' +
                                   setting(texts::kSettingProductName, texts::kDefaultProductName);
    LogFileName = ChooseLogFile(LocalDataFolder(subFolder), application, clearOnStart);
  } catch (...) {
    LogInitFailure(__LINE__);
    // The failure ends here, and with it its trace.
    ClearThrowSiteTrace();
    // Set anew, because an earlier Initialize may have left another name here.
    LogFileName = texts::kFallbackLogFile;
  }
  // The back-end reports its own failure to open the file.
  logging::FileBackEndSetPath(ToNarrow(LogFileName).c_str(), 0, 0, 0);
}

// Runs inside a catch block and must not throw: an exception leaving a noexcept function ends the
// process.
void Logger::LogInitFailure(std::int32_t line) noexcept {
  LogSiteText(SourceSite{__FILE__, line, sites::kLoggerInitialize}, texts::kLogInitFailure);
}

}  // namespace zandrel
