// The framework's own texts: message ids of the exceptions it builds and the
// fixed parts of its log records.
#pragma once

namespace zandrel::texts {

// Message ids.
inline constexpr char kWin32ApiError[] = "Exception::Win32APIError";
inline constexpr char kWin32ApiInternetError[] = "Exception::Win32APIError::Internet";
inline constexpr char kCryptDataUnconsistent[] = "Exception::CryptDataUnconsistent";
inline constexpr char kNoConnectionToServer[] =
    "Exception::CannotEstabishInterProcCommunicationWithTheServer";
inline constexpr char kUnexpectedAnswerFromServer[] =
    "Exception::InterProcCommunicationUnexpectedAnswerFromServer";
inline constexpr char kLogonAccessDenied[] = "Exception::LogonException::AccessDenied";
inline constexpr char kFileNotFound[] = "Exception::FileNotFound";
inline constexpr char kRegistryKeyNotFound[] = "Exception::WindowsRegistryKeyNotFound";
inline constexpr char kRegistryValueNotFound[] = "Exception::WindowsRegistryValueNotFound";
inline constexpr char kRegistryValueWrongFormat[] = "Exception::WindowsRegistryValueWrongFormat";
inline constexpr char kAccountNotFoundByName[] = "Exception::WinAccountNotFoundByName";
inline constexpr char kAccountNotFoundBySid[] = "Exception::WinAccountNotFoundBySID";

// The query of the local user accounts: namespace, language and text.
inline constexpr wchar_t kWmiNamespace[] = L"root\\cimv2";
inline constexpr wchar_t kWmiQueryLanguage[] = L"WQL";
inline constexpr wchar_t kUserAccountQuery[] = L"Select * from Win32_UserAccount";
inline constexpr wchar_t kLocalAccountCondition[] = L"Where LocalAccount = True";

// Named values.
inline constexpr wchar_t kErrorCode[] = L"ErrorCode";
inline constexpr wchar_t kFunction[] = L"Function";
inline constexpr wchar_t kErrorDescription[] = L"ErrorDescription";
inline constexpr wchar_t kReason[] = L"Reason";
inline constexpr wchar_t kError[] = L"Error";
inline constexpr wchar_t kNotFoundObject[] = L"NotFoundObject";
inline constexpr wchar_t kValueName[] = L"ValueName";
inline constexpr wchar_t kValue[] = L"Value";
inline constexpr wchar_t kFormat[] = L"Format";
inline constexpr wchar_t kUnexpectedData[] = L"UnexpectedData";
inline constexpr wchar_t kExceptionLog[] = L"ExceptionLog";

inline constexpr wchar_t kNoErrorDescription[] = L"Error description is not available.\n";

// Registry values: the Value of a value of the wrong type, the Format names
// of the text and boolean reads, and the texts of a boolean.
inline constexpr wchar_t kWrongType[] = L"WrongType";
inline constexpr wchar_t kTextFormat[] = L"std::wstring";
inline constexpr wchar_t kBoolFormat[] = L"bool";
inline constexpr wchar_t kTrue[] = L"true";
inline constexpr wchar_t kFalse[] = L"false";

// Settings: the logon tool's registry root, whose full paths key the
// settings tree, and the names below it.
inline constexpr wchar_t kRegistryRoot[] = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\zandrel\\Glimra";
inline constexpr wchar_t kSettingLogLevel[] = L"LogLevel";
inline constexpr wchar_t kSettingLogClearOnStart[] = L"LogClearOnStart";
inline constexpr wchar_t kSettingLivenessDetectionLevels[] = L"LivenessDetectionLevels";
inline constexpr wchar_t kSettingCompanyName[] = L"CompanyName";
inline constexpr wchar_t kSettingProductName[] = L"ProductName";
inline constexpr wchar_t kSettingAppName[] = L"AppName";
inline constexpr wchar_t kSettingAppDir[] = L"AppDir";
inline constexpr wchar_t kSettingAppDataDir[] = L"AppDataDir";
inline constexpr wchar_t kSettingActiveProfile[] = L"ActiveProfile";

// Values of settings that are absent.
inline constexpr wchar_t kDefaultLogLevel[] = L"error";
inline constexpr wchar_t kDefaultAppName[] = L"SomeApplication";
inline constexpr wchar_t kDefaultCompanyName[] = L"SomeCompany";
inline constexpr wchar_t kDefaultProductName[] = L"SomeProduct";
inline constexpr wchar_t kDefaultProfile[] = L"LifeDetectOff";

// Settings files: the tag of their plain text, their names, and the names of
// a file's safety copy and of its next content while it is written.
inline constexpr char kSettingsTag[] = "GlimraSettings_3";
inline constexpr wchar_t kDefaultSettingsFile[] = L"Default.set";
inline constexpr wchar_t kCustomSettingsFile[] = L"Custom.set";
inline constexpr wchar_t kSettingsFileExtension[] = L"set";
inline constexpr wchar_t kSafetyCopySuffix[] = L"_bak";
inline constexpr wchar_t kStagingSuffix[] = L"_new";
inline constexpr wchar_t kCurrentFolder[] = L".";

// The logger set-up: the words of the log level and of a boolean setting,
// the log file's names, and the record of a set-up that failed.
inline constexpr wchar_t kLogLevelOff[] = L"off";
inline constexpr wchar_t kLogLevelDebug[] = L"debug";
inline constexpr wchar_t kLogLevelTrace[] = L"trace";
inline constexpr wchar_t kOn[] = L"on";
inline constexpr wchar_t kYes[] = L"yes";
inline constexpr wchar_t kLogFileExtension[] = L".log";
inline constexpr wchar_t kFallbackLogFile[] = L"zandrel.log";
inline constexpr char kLogInitFailure[] = "Log settings cannot be applied, default to CurrentAppName";
// Texts of the standard exceptions that the security wrappers throw for
// caller errors.
inline constexpr char kBadPurpose[] =
    "Bad Purpose passed in to WinSecurityAttributes::CreateForPurpose function.";
inline constexpr char kBadObjectKind[] =
    "Bad object kind passed in to WinSecurityAttributes::CreateForPurpose function.";

// Log records.
inline constexpr char kThrow[] = "THROW ";
inline constexpr char kExceptionCaught[] = "EXCEPTION CATCHED: \n";
inline constexpr char kUnknownExceptionCaught[] = "UNKNOWN EXCEPTION CATCHED.\n";
inline constexpr char kLocalAllocFailed[] = "LocalAlloc failed.";

}  // namespace zandrel::texts
