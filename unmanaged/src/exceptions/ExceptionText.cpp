/*
 * Formats exceptions for the logs, as a list of nodes or a what() line followed by the calling
 * thread's throw sites, so it must run on the thread that caught the exception and before the
 * trace is cleared.
 */
#include "unmanaged/exceptions/ExceptionText.h"

#include "unmanaged/exceptions/ThrowSiteTrace.h"
#include "unmanaged/text/TextConversions.h"

namespace zandrel {

namespace {

void AppendNode(std::string& text, int number, const Exception::Data& node) {
  text += "[Exception ";
  text += IntToString(number);
  text += "]: ";
  text += ToNarrow(node.Name());
  text += "\n  [Exception.Data] :\n";
  for (const std::wstring& name : node.ValueNames()) {
    text += "    ${";
    text += ToNarrow(name);
    text += "}: ";
    text += node.GetValue(name);
    text += '\n';
  }
}

}  // namespace

std::string FormatException(const Exception& exception) {
  std::string text;
  if (exception.GetData()) {
    int number = 0;
    // Goes from the outermost exception, number 0, to the one wrapped deepest.
    for (const Exception::Data* node = exception.GetData().get(); node != nullptr;
         node = node->next.get()) {
      AppendNode(text, number++, *node);
    }
  } else {
    text += "[Exception]: ";
    text += exception.what();
    text += '\n';
  }
  return text + ThrowSiteTrace::Format();
}

std::string FormatStdException(const std::exception& exception) {
  return std::string("[std::exception]: ") + exception.what() + "\n" + ThrowSiteTrace::Format();
}

// An exception of unknown type offers nothing to read, so the throw sites are the whole text.
std::string FormatUnknownException() { return ThrowSiteTrace::Format(); }

}  // namespace zandrel
