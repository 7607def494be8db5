// The client side of the logon service's protocol: the message buffer that
// every call shares, the layout of requests and answers in it, and the table
// of the exceptions that the service sends back in place of an answer.
//
// A request is its tag, "ClientCall_" + interface word + "_" + operation, as
// a narrow string at offset 0, then the operation's arguments; an answer is
// "ServerAnswer_" + the same and the results, or "ServerException_" + class
// name and the exception's record. The values use the wire primitives of
// "unmanaged/wire/WireFormat.h".
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "unmanaged/wire/ExceptionWire.h"
#include "unmanaged/wire/WireFormat.h"

namespace zandrel {

// Every request and every answer starts at offset 0 of this many bytes.
inline constexpr std::uint64_t kMessageBufferSize = 4096000;

std::string RequestTag(std::string_view interfaceWord, std::string_view operation);
std::string AnswerTag(std::string_view interfaceWord, std::string_view operation);

// An operation without arguments sends one byte 0; one without results
// answers with one byte, which is read and dropped.
void WriteNoArguments(WireBuffer buffer, std::uint64_t& cursor);
void ReadNoResults(WireView buffer, std::uint64_t& cursor);

// Passwords of a request or an answer would otherwise stay in the shared
// buffer: every call zeroes the bytes [0, end) that it wrote or read once it
// has its answer or has failed.
void WipeMessage(WireBuffer buffer, std::uint64_t end) noexcept;

// The answer tags of the exceptions that the service sends, each with the
// function that throws the exception again as its class. Every function
// records its own site on the calling thread's throw-site trace on the way
// out.
class ServerExceptionTable {
 public:
  ServerExceptionTable();

  // When the tag is one of the table's, reads the record at the cursor
  // (just behind the tag) and throws; returns for any other tag.
  void ThrowIfListed(std::string_view tag, WireView buffer, std::uint64_t& cursor) const;

  std::size_t Size() const noexcept { return rethrows_.size(); }

 private:
  std::map<std::string, RethrowFunction, std::less<>> rethrows_;
};

}  // namespace zandrel
