/*
 * Carries an error as a message id plus a chain of data nodes: the head for this exception, the
 * following ones for the exceptions it wraps. The constructors build the chain, and the setters
 * add named values to the head. Values are kept as text, so the integer getters parse them back.
 * Without data, the setters do nothing and the value getters return an empty result or 0.
 */
#include <climits>
#include <cwchar>
#include <utility>

#include "unmanaged/exceptions/ExceptionFamily.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/text/TextConversions.h"

namespace zandrel {

// The node is built from the member, as the parameter has been moved from; messageId_ must
// therefore be declared before data_.
Exception::Exception(std::string messageId)
    : messageId_(std::move(messageId)), data_(std::make_shared<Data>(messageId_)) {}

Exception::Exception(std::string messageId, const Exception& inner)
    : Exception(std::move(messageId)) {
  // Shares the inner exception's nodes instead of copying them; without inner data the chain ends
  // here.
  data_->next = inner.data_;
}

Exception::Exception(std::string messageId, const std::exception& inner)
    : Exception(std::move(messageId)) {
  // Of a foreign exception only the what() text is kept, as the name of a single node.
  data_->next = std::make_shared<Data>(std::string_view(inner.what()));
}

Exception::Exception(std::string messageId, std::shared_ptr<Data> data)
    : messageId_(std::move(messageId)), data_(std::move(data)) {}

template <typename Value>
void Exception::SetHeadValue(const std::wstring& name, const Value& value) noexcept {
  if (!data_) return;
  try {
    data_->SetValue(name, value);
  } catch (const std::exception&) {
    // Out of memory: the exception under construction matters more than
    // one of its values.
  }
}

void Exception::SetValue(const std::wstring& name, int value) noexcept {
  SetHeadValue(name, value);
}

void Exception::SetValue(const std::wstring& name, std::uint32_t errorCode) noexcept {
  SetHeadValue(name, errorCode);
}

void Exception::SetValue(const std::wstring& name, std::string_view value) noexcept {
  SetHeadValue(name, value);
}

void Exception::SetValue(const std::wstring& name, const std::wstring& value) noexcept {
  SetHeadValue(name, value);
}

std::wstring Exception::GetMessageId(const Data* node) const {
  node = NodeOrHead(node);
  return node ? node->Name() : std::wstring();
}

std::size_t Exception::GetValueCount(const Data* node) const noexcept {
  node = NodeOrHead(node);
  return node ? node->ValueNames().size() : 0;
}

std::wstring Exception::GetValueName(std::size_t index, const Data* node) const {
  node = NodeOrHead(node);
  return node ? node->GetValueNameAt(index) : std::wstring();
}

std::string Exception::GetValue(std::size_t index, const Data* node) const noexcept {
  node = NodeOrHead(node);
  if (!node || index >= node->ValueNames().size()) return {};
  try {
    return node->GetValue(node->ValueNames()[index]);
  } catch (const std::exception&) {
    return {};
  }
}

// A missing name gives 0, the same as a stored 0. The error code 0x80004005 is stored as
// "-2147467259" and comes back as that int.
int Exception::GetDataInt(const std::wstring& name, const ValueMap& values) {
  const auto found = values.find(name);
  if (found == values.end()) return 0;
  // wcstol also saturates on overflow; narrow its long to the 32 bits of
  // the value the text was written from.
  const long value = std::wcstol(found->second.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Looks at the head alone: the codes of wrapped exceptions are not searched.
int Exception::GetErrorCode() const {
  return data_ ? GetDataInt(texts::kErrorCode, data_->Values()) : 0;
}

int Exception::GetReason() const { return data_ ? GetDataInt(texts::kReason, data_->Values()) : 0; }

// Shows only the head node, for example "MsgId = Id, ${name} = 5", with the values in the order
// they were first set.
std::string Exception::ToString() const {
  std::string text = "MsgId = ";
  if (!data_) return text;
  text += ToNarrow(data_->Name());
  for (const std::wstring& name : data_->ValueNames()) {
    text += ", ${";
    text += ToNarrow(name);
    text += "} = ";
    text += data_->GetValue(name);
  }
  return text;
}

}  // namespace zandrel
