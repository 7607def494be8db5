// The exceptions that the logon service sends back instead of an answer, and
// the re-throw functions that throw them again in this process as the class
// they were thrown as.
//
// Record of a class of the family: the class name (narrow string; not used,
// the caller's table decides the class), the message id (narrow string), then
// for each data node a byte 1 and the node, and a closing byte 0. A node is
// its message name (wide string), its named values (map of wide strings) and
// its value names in the order they were set (list of wide strings); the
// first node is the exception's own, each further one the inner exception of
// the one before.
//
// Record of a standard exception: the class name (not used) and the text of
// what(), two narrow strings.
#pragma once

#include <cstdint>
#include <string>

#include "unmanaged/exceptions/ExceptionFamily.h"
#include "unmanaged/wire/WireFormat.h"

namespace zandrel {

// Reads one record at the cursor and throws the exception it describes;
// failures of the reading itself propagate in its place.
using RethrowFunction = void (*)(WireView buffer, std::uint64_t& cursor);

// Fills the exception from the record: what() becomes the message id and the
// chain the nodes as sent, or, without nodes, a head node named by the
// message id. Each node's value names are made to match its values: a name
// listed twice keeps its first place, a listed name without a value is
// dropped and a value whose name is not listed follows the listed ones in
// key order. More than 1024 nodes are refused as unexpected data; no failure
// nests that deep.
void ReadExceptionRecord(WireView buffer, std::uint64_t& cursor, Exception& exception);

// The text of what() of a standard exception's record.
std::string ReadStdExceptionRecord(WireView buffer, std::uint64_t& cursor);

template <typename ExceptionClass>
[[noreturn]] void RethrowExceptionRecord(WireView buffer, std::uint64_t& cursor) {
  ExceptionClass exception;
  ReadExceptionRecord(buffer, cursor, exception);
  throw exception;
}

// Throws a std::runtime_error, a standard exception that can carry the
// transmitted text as its what().
[[noreturn]] void RethrowStdExceptionRecord(WireView buffer, std::uint64_t& cursor);

}  // namespace zandrel
