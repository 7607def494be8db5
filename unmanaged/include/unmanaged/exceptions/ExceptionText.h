// The multi-line text of a caught exception that the catch records and the
// user interface's exception record share. Every line ends with "\n"; the
// stack section of the calling thread's trace comes last.
#pragma once

#include <exception>
#include <string>

#include "unmanaged/exceptions/ExceptionFamily.h"

namespace zandrel {

// Per node of the chain: "[Exception <n>]: <id>", "  [Exception.Data] :" and
// "    ${<name>}: <value>" per value; "[Exception]: <what>" without data.
std::string FormatException(const Exception& exception);

// "[std::exception]: <what>".
std::string FormatStdException(const std::exception& exception);

// The stack section alone, for an exception of no known type.
std::string FormatUnknownException();

}  // namespace zandrel
