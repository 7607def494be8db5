/*
 * Rebuilds exceptions from the bytes of a message. A record holds a class name and a text,
 * followed for the library's own exceptions by a chain of data nodes, each announced by a nonzero
 * byte and closed by a zero one. The readers share one cursor, so the fields must be read in the
 * order sent, even those that are not used.
 */
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/wire/ExceptionWire.h"

namespace zandrel {

namespace {

// Releasing a chain recurses once per node.
constexpr std::size_t kMaxDataNodes = 1024;

// The node's value names follow the order sent where it names values, and
// every value appears once.
void SetValuesInSentOrder(Exception::Data& node, const ValueMap& values,
                          const std::vector<std::wstring>& names) {
  // With the names b, a, x, b and values for a, b and c, this loop sets b and a: x has no value
  // and the second b is there already. The loop after it adds c, so no value is lost for want of a
  // name.
  for (const std::wstring& name : names) {
    const auto found = values.find(name);
    if (found != values.end() && !node.Values().contains(name)) node.SetValue(name, found->second);
  }
  for (const auto& [name, value] : values) {
    if (!node.Values().contains(name)) node.SetValue(name, value);
  }
}

std::shared_ptr<Exception::Data> ReadDataNode(WireView buffer, std::uint64_t& cursor) {
  std::wstring name;
  ValueMap values;
  std::vector<std::wstring> names;
  ReadWString(buffer, cursor, name);
  ReadWStringMap(buffer, cursor, values);
  ReadWStringList(buffer, cursor, names);
  auto node = std::make_shared<Exception::Data>(std::move(name));
  SetValuesInSentOrder(*node, values, names);
  return node;
}

}  // namespace

void ReadExceptionRecord(WireView buffer, std::uint64_t& cursor, Exception& exception) {
  std::string className;
  std::string messageId;
  ReadString(buffer, cursor, className);
  ReadString(buffer, cursor, messageId);

  std::shared_ptr<Exception::Data> head;
  // This points at the link to fill next, first the head and then the last node's next, so nodes
  // are appended in the order sent without walking the chain.
  std::shared_ptr<Exception::Data>* insertion = &head;
  std::size_t nodes = 0;
  for (;;) {
    std::uint8_t more = 0;
    ReadByte(buffer, cursor, more);
    if (more == 0) break;
    // Node 1024 is still accepted and the next one throws before it is read, which bounds the
    // recursion when the chain is released.
    if (++nodes > kMaxDataNodes) {
      ZANDREL_THROW("zandrel::ReadExceptionRecord", IPCUnexpectedDataException(messageId));
    }
    *insertion = ReadDataNode(buffer, cursor);
    insertion = &(*insertion)->next;
  }
  // The caller's exception is replaced only after the whole record has been read, so a throw on
  // the way leaves it unchanged.
  exception = head ? Exception(std::move(messageId), std::move(head))
                   : Exception(std::move(messageId));
}

std::string ReadStdExceptionRecord(WireView buffer, std::uint64_t& cursor) {
  std::string className;
  std::string text;
  ReadString(buffer, cursor, className);
  ReadString(buffer, cursor, text);
  return text;
}

// The class name sent does not choose the type: whatever it says, the text is thrown as
// std::runtime_error.
void RethrowStdExceptionRecord(WireView buffer, std::uint64_t& cursor) {
  throw std::runtime_error(ReadStdExceptionRecord(buffer, cursor));
}

}  // namespace zandrel
