// The framework's own texts: message ids of the exceptions it builds and the
// fixed parts of its log records.
#pragma once

namespace zandrel::texts {

// Message ids.
inline constexpr char kWin32ApiError[] = "Exception::Win32APIError";
// Extends the general API id by one segment, so the two share a prefix but differ as whole
// strings.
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
// WinAccount::LookupName reports this for an empty name, or once no local user's full name matches
// either.
inline constexpr char kAccountNotFoundByName[] = "Exception::WinAccountNotFoundByName";
// Covers two cases of WinAccount::LookupSid: a SID without an account, and a text that is no SID.
inline constexpr char kAccountNotFoundBySid[] = "Exception::WinAccountNotFoundBySID";

// Named values.
inline constexpr wchar_t kErrorCode[] = L"ErrorCode";
// These names are wide text while the message ids are narrow, so the two cannot be joined without
// a conversion.
inline constexpr wchar_t kFunction[] = L"Function";
inline constexpr wchar_t kErrorDescription[] = L"ErrorDescription";
inline constexpr wchar_t kReason[] = L"Reason";
inline constexpr wchar_t kError[] = L"Error";
inline constexpr wchar_t kNotFoundObject[] = L"NotFoundObject";
inline constexpr wchar_t kValueName[] = L"ValueName";
inline constexpr wchar_t kValue[] = L"Value";
inline constexpr wchar_t kFormat[] = L"Format";
inline constexpr wchar_t kUnexpectedData[] = L"UnexpectedData";

// Brings its own line break, so text appended to it starts on a new line.
inline constexpr wchar_t kNoErrorDescription[] = L"Error description is not available.\n";

// Texts of the standard exceptions that the security wrappers throw for
// caller errors.
inline constexpr char kBadPurpose[] =
    "Bad Purpose passed in to WinSecurityAttributes::CreateForPurpose function.";
// Names the same function as kBadPurpose; only the rejected argument tells the two texts apart.
inline constexpr char kBadObjectKind[] =
    "Bad object kind passed in to WinSecurityAttributes::CreateForPurpose function.";

// Log records.
inline constexpr char kThrow[] = "THROW ";
// Ends in a space, so whatever is appended stays on the same line.
inline constexpr char kExceptionCaught[] = "EXCEPTION CATCHED: \n";
// A complete line, since an unknown exception has no text to follow it.
inline constexpr char kUnknownExceptionCaught[] = "UNKNOWN EXCEPTION CATCHED.\n";
// Carries no line break, unlike the two texts above.
inline constexpr char kLocalAllocFailed[] = "LocalAlloc failed.";

}  // namespace zandrel::texts
