/*
 * Builds the specific exception types. The constructors let the Exception base make the head node
 * from the message id; those with facts of their own then add them as named values of that node.
 * The order of the SetValue calls shows in the logs, which list values in the order they were
 * first set.
 */
#include <utility>

#include "exceptions/SystemErrorText.h"
#include "unmanaged/exceptions/ExceptionFamily.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/text/TextConversions.h"

namespace zandrel {

WrongFormatException::WrongFormatException(std::string messageId, const std::wstring& valueName,
                                           const std::wstring& value, const std::wstring& format)
    : Exception(std::move(messageId)) {
  SetValue(texts::kValueName, valueName);
  SetValue(texts::kValue, value);
  SetValue(texts::kFormat, format);
}

ObjectNotFoundException::ObjectNotFoundException(std::string messageId, const std::wstring& object)
    : Exception(std::move(messageId)) {
  SetValue(texts::kNotFoundObject, object);
}

DataUnconsistentException::DataUnconsistentException(std::string messageId)
    : Exception(std::move(messageId)) {}

// The wrapped exception becomes the next node, so its id and values still appear in the formatted
// text.
DataUnconsistentException::DataUnconsistentException(const Exception& inner)
    : Exception(texts::kCryptDataUnconsistent, inner) {}

DataUnconsistentException::DataUnconsistentException(const std::exception& inner)
    : Exception(texts::kCryptDataUnconsistent, inner) {}

WinAPIException::WinAPIException(std::uint32_t errorCode, std::string_view function)
    : WinAPIException(texts::kWin32ApiError, errorCode, function) {}

// The code becomes part of the id in signed decimal: 5 ends it with "::5", and 0x80004005 with
// "::-2147467259".
WinAPIException::WinAPIException(std::string_view idPrefix, std::uint32_t errorCode,
                                 std::string_view function)
    : Exception(std::string(idPrefix) + "::" + IntToString(static_cast<std::int32_t>(errorCode))) {
  SetValue(texts::kErrorCode, errorCode);
  SetValue(texts::kFunction, function);
  // The description is looked up now and stored, so that later readers need no system call.
  SetValue(texts::kErrorDescription, SystemErrorText(errorCode));
}

WinAPIInternetException::WinAPIInternetException(std::uint32_t errorCode, std::string_view function)
    : WinAPIException(texts::kWin32ApiInternetError, errorCode, function) {}

IPCException::IPCException(std::string messageId, int reason) : Exception(std::move(messageId)) {
  SetValue(texts::kReason, reason);
}

IPCException::IPCException(const Exception& inner)
    : Exception(texts::kNoConnectionToServer, inner) {
  // Set on the new head, because GetReason reads no further: a reason in the wrapped exception
  // does not reach it.
  SetValue(texts::kReason, kIPCNoConnection);
}

IPCUnexpectedDataException::IPCUnexpectedDataException(std::string_view tag)
    : IPCException(texts::kUnexpectedAnswerFromServer, kIPCUnexpectedAnswer) {
  SetValue(texts::kUnexpectedData, tag);
}

LogonException::LogonException(std::string messageId, int error) : Exception(std::move(messageId)) {
  SetValue(texts::kError, error);
}

LogonException LogonException::AccessDenied() {
  return LogonException(texts::kLogonAccessDenied, 7);
}

}  // namespace zandrel
