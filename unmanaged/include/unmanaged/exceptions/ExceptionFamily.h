// The exception family of the logon tool. An exception carries a message id
// (the key under which the user interface finds its text), ordered named
// values, and the data of the inner exception that caused it. Data nodes are
// shared, never copied: a wrapping exception points at the inner one's head.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "unmanaged/exceptions/Message.h"

namespace zandrel {

// The class's short name, for the THROW record and for TypeName.
#define ZANDREL_EXCEPTION_NAME(Name)              \
  static constexpr const char* ClassName = #Name; \
  const char* TypeName() const noexcept override { return ClassName; }

class Exception : public std::exception {
 public:
  // One node of the chain of causes; next is the inner exception's node.
  class Data : public Message {
   public:
    using Message::Message;
    virtual ~Data() = default;

    std::shared_ptr<Data> next;
  };

  static constexpr const char* ClassName = "Exception";

  // Without data: the form that re-thrown exceptions are filled into.
  Exception() = default;
  explicit Exception(std::string messageId);
  Exception(std::string messageId, const Exception& inner);
  // The inner exception becomes a node named by its what().
  Exception(std::string messageId, const std::exception& inner);
  // An exception rebuilt from its transmitted form: the text and the chain
  // of nodes as they were read.
  Exception(std::string messageId, std::shared_ptr<Data> data);

  const char* what() const noexcept override { return messageId_.c_str(); }
  virtual const char* TypeName() const noexcept { return ClassName; }

  // Set a value on the head node. Without a head nothing happens; when
  // memory runs out the value is left unset and the exception stays usable.
  void SetValue(const std::wstring& name, int value) noexcept;
  void SetValue(const std::wstring& name, std::uint32_t errorCode) noexcept;
  void SetValue(const std::wstring& name, std::string_view value) noexcept;
  void SetValue(const std::wstring& name, const std::wstring& value) noexcept;

  // Accessors of a node of the chain, the head when none is given. Without
  // a head, or out of range, they give empty texts and 0.
  std::wstring GetMessageId(const Data* node = nullptr) const;
  std::size_t GetValueCount(const Data* node = nullptr) const noexcept;
  std::wstring GetValueName(std::size_t index, const Data* node = nullptr) const;
  std::string GetValue(std::size_t index, const Data* node = nullptr) const noexcept;

  // The named value read as a base-10 integer the way wcstol reads it,
  // limited to 32 bits; 0 when the name is absent or has no digits.
  static int GetDataInt(const std::wstring& name, const ValueMap& values);
  int GetErrorCode() const;
  int GetReason() const;

  // "MsgId = <id>" and ", ${<name>} = <value>" per value of the head node.
  std::string ToString() const;

  const std::shared_ptr<Data>& GetData() const noexcept { return data_; }

 private:
  const Data* NodeOrHead(const Data* node) const noexcept { return node ? node : data_.get(); }
  template <typename Value>
  void SetHeadValue(const std::wstring& name, const Value& value) noexcept;

  std::string messageId_;
  std::shared_ptr<Data> data_;
};

// The "Reason" of a refused validation that the logon flows answer by asking
// for a new password: the stored password no longer works. Which refusals
// carry it is the service's choice; the flows tell only this value from the
// rest.
inline constexpr int kCredentialsNewPasswordNeeded = 0;

// Filled in from the logon service's answer: "Reason" and "Credentials".
class CredentialsValidationException : public Exception {
 public:
  CredentialsValidationException() = default;
  ZANDREL_EXCEPTION_NAME(CredentialsValidationException)
};

class WrongFormatException : public Exception {
 public:
  WrongFormatException() = default;
  WrongFormatException(std::string messageId, const std::wstring& valueName,
                       const std::wstring& value, const std::wstring& format);
  ZANDREL_EXCEPTION_NAME(WrongFormatException)
};

class ObjectNotFoundException : public Exception {
 public:
  ObjectNotFoundException() = default;
  // The object is a path, a key path, a SID text or an account name.
  ObjectNotFoundException(std::string messageId, const std::wstring& object);
  ZANDREL_EXCEPTION_NAME(ObjectNotFoundException)
};

class DataUnconsistentException : public Exception {
 public:
  DataUnconsistentException() = default;
  explicit DataUnconsistentException(std::string messageId);
  explicit DataUnconsistentException(const Exception& inner);
  explicit DataUnconsistentException(const std::exception& inner);
  ZANDREL_EXCEPTION_NAME(DataUnconsistentException)
};

// A failed Windows call: "ErrorCode", "Function" and the system's
// "ErrorDescription" of the code.
class WinAPIException : public Exception {
 public:
  WinAPIException() = default;
  WinAPIException(std::uint32_t errorCode, std::string_view function);
  ZANDREL_EXCEPTION_NAME(WinAPIException)

 protected:
  WinAPIException(std::string_view idPrefix, std::uint32_t errorCode, std::string_view function);
};

// A failed Windows call with an internet error code, 12000 to 12174.
class WinAPIInternetException : public WinAPIException {
 public:
  WinAPIInternetException() = default;
  WinAPIInternetException(std::uint32_t errorCode, std::string_view function);
  ZANDREL_EXCEPTION_NAME(WinAPIInternetException)
};

// Filled in from the logon service's answer.
class CrtException : public Exception {
 public:
  CrtException() = default;
  ZANDREL_EXCEPTION_NAME(CrtException)
};

// The "Reason" of an IPCException: why a call to the logon service failed.
// The client sets the first and the last; the service may send any of them.
enum IPCFailureReason : int {
  // No registration, no answer, or no usable answer after three attempts.
  kIPCNoConnection = 1,
  // The service refused the connection.
  kIPCConnectionRefused = 2,
  // The answer carried a tag that the call does not expect.
  kIPCUnexpectedAnswer = 3,
};

class IPCException : public Exception {
 public:
  IPCException() = default;
  IPCException(std::string messageId, int reason);
  // The connection to the server could not be made (kIPCNoConnection).
  explicit IPCException(const Exception& inner);
  ZANDREL_EXCEPTION_NAME(IPCException)
};

// The server answered with a tag that the call does not expect.
class IPCUnexpectedDataException : public IPCException {
 public:
  IPCUnexpectedDataException() = default;
  explicit IPCUnexpectedDataException(std::string_view tag);
  ZANDREL_EXCEPTION_NAME(IPCUnexpectedDataException)
};

// Keeps the TypeName of its base; the cases other than AccessDenied arrive
// from the logon service.
class LogonException : public Exception {
 public:
  static constexpr const char* ClassName = "LogonException";

  LogonException() = default;
  static LogonException AccessDenied();

 private:
  LogonException(std::string messageId, int error);
};

#undef ZANDREL_EXCEPTION_NAME

}  // namespace zandrel
