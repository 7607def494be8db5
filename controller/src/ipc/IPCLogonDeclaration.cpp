/*
 * Names the messages exchanged with the logon service and turns its exception answers back into
 * C++ exceptions. Request and answer tags come from one joining helper, so the two differ in their
 * prefix alone. The table pairs each full exception tag with a function that reads the record at
 * the cursor and throws.
 */
#include "controller/IPCLogonDeclaration.h"

#include <string.h>  // explicit_bzero

#include <algorithm>

#include "ipc/ProtocolTexts.h"
#include "unmanaged/exceptions/ThrowSite.h"

namespace zandrel {

namespace {

// The prefixes already end in an underscore, so one separator is enough: "ClientCall_",
// "FaceCaptCtrl" and "Start" give "ClientCall_FaceCaptCtrl_Start".
std::string Tag(std::string_view prefix, std::string_view interfaceWord,
                std::string_view operation) {
  std::string tag(prefix);
  tag += interfaceWord;
  tag += texts::kTagSeparator;
  tag += operation;
  return tag;
}

template <typename ExceptionClass>
[[noreturn]] void RethrowServerException(WireView buffer, std::uint64_t& cursor) try {
  RethrowExceptionRecord<ExceptionClass>(buffer, cursor);
}
// This closes a function try block, so the exception rebuilt from the record passes through these
// handlers too. As the function is noreturn, they must leave by throwing.
ZANDREL_CATCH_ALL_TRACE

[[noreturn]] void RethrowServerStdException(WireView buffer, std::uint64_t& cursor) try {
  RethrowStdExceptionRecord(buffer, cursor);
}
ZANDREL_CATCH_ALL_TRACE

template <typename ExceptionClass>
std::pair<std::string, RethrowFunction> Row() {
  return {std::string(texts::kServerExceptionTagPrefix) + ExceptionClass::ClassName,
          &RethrowServerException<ExceptionClass>};
}

}  // namespace

std::string RequestTag(std::string_view interfaceWord, std::string_view operation) {
  return Tag(texts::kRequestTagPrefix, interfaceWord, operation);
}

std::string AnswerTag(std::string_view interfaceWord, std::string_view operation) {
  return Tag(texts::kAnswerTagPrefix, interfaceWord, operation);
}

// A call without arguments still carries one zero byte.
void WriteNoArguments(WireBuffer buffer, std::uint64_t& cursor) { WriteByte(0, buffer, cursor); }

void ReadNoResults(WireView buffer, std::uint64_t& cursor) {
  // The byte's value is ignored; reading it moves the cursor past the placeholder.
  std::uint8_t dropped = 0;
  ReadByte(buffer, cursor, dropped);
}

void WipeMessage(WireBuffer buffer, std::uint64_t end) noexcept {
  // An end beyond the buffer is cut to its size: 5000 on a 4096-byte buffer clears 4096 bytes.
  // explicit_bzero is used because a plain memset of memory not read again may be optimised away.
  explicit_bzero(buffer.data(), std::min<std::uint64_t>(end, buffer.size()));
}

ServerExceptionTable::ServerExceptionTable()
    : rethrows_{
          Row<LogonException>(),
          Row<IPCUnexpectedDataException>(),
          Row<IPCException>(),
          Row<WrongFormatException>(),
          Row<ObjectNotFoundException>(),
          Row<CredentialsValidationException>(),
          Row<DataUnconsistentException>(),
          Row<CrtException>(),
          Row<WinAPIInternetException>(),
          Row<WinAPIException>(),
          Row<Exception>(),
          {std::string(texts::kServerExceptionTagPrefix) + texts::kStdExceptionClass,
           &RethrowServerStdException},
      } {}

void ServerExceptionTable::ThrowIfListed(std::string_view tag, WireView buffer,
                                         std::uint64_t& cursor) const {
  const auto found = rethrows_.find(tag);
  // A listed tag never returns from here. For an unlisted one the function returns with the cursor
  // unmoved, and the caller must deal with the tag itself.
  if (found != rethrows_.end()) found->second(buffer, cursor);
}

}  // namespace zandrel
