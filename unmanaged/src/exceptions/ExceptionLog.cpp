/*
 * Turns an exception into a Message that carries the full formatted text, throw sites included, as
 * one more value.
 */
#include "unmanaged/exceptions/ExceptionLog.h"

#include <string_view>

#include "unmanaged/exceptions/ExceptionText.h"
#include "unmanaged/exceptions/FrameworkTexts.h"

namespace zandrel {

std::shared_ptr<Message> MakeExceptionLog(const Exception& exception) {
  // The cast copies only the Message part of the head node: the record gets no inner nodes, and
  // the exception's shared data stays unchanged.
  auto record = exception.GetData()
                    ? std::make_shared<Message>(static_cast<const Message&>(*exception.GetData()))
                    : std::make_shared<Message>(std::string_view(exception.what()));
  record->SetValue(texts::kExceptionLog, std::string_view(FormatException(exception)));
  return record;
}

std::shared_ptr<Message> MakeExceptionLog(const std::exception& exception) {
  auto record = std::make_shared<Message>(std::string_view(exception.what()));
  record->SetValue(texts::kExceptionLog, std::string_view(FormatStdException(exception)));
  return record;
}

}  // namespace zandrel
