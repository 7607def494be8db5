// The record of a caught exception that the user interface shows: a message
// named by the message id, holding the exception's named values and, under
// "ExceptionLog", the full exception text with the calling thread's stack
// section at the moment the record is made.
#pragma once

#include <exception>
#include <memory>

#include "unmanaged/exceptions/ExceptionFamily.h"
#include "unmanaged/exceptions/Message.h"

namespace zandrel {

// The head node's name and values, or the message id alone without a head
// node. Inner nodes appear only inside the text. Failures (lack of memory)
// propagate.
std::shared_ptr<Message> MakeExceptionLog(const Exception& exception);

// Named by what(), with the text as the only value.
std::shared_ptr<Message> MakeExceptionLog(const std::exception& exception);

}  // namespace zandrel
