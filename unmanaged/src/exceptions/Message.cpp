/*
 * Keeps a named record of text values. A map finds a value by its name, and a separate sequence
 * remembers the order in which names were first set. SetNamedValue, which the setters go through,
 * keeps the two in step. Numbers and narrow text are turned into wide text before they are stored.
 */
#include "unmanaged/exceptions/Message.h"

#include <algorithm>
#include <utility>

#include "unmanaged/text/TextConversions.h"

namespace zandrel {

namespace {

// The code point's rank in UTF-16 code-unit order.
constexpr std::uint32_t Utf16Rank(wchar_t c) {
  const auto point = static_cast<std::uint32_t>(c);
  constexpr std::uint32_t kPastUnicode = 0x110000;
  // UTF-16 writes points above 0xFFFF with surrogates, which start at 0xD800 and so sort before
  // 0xE000. Moving 0xE000 to 0xFFFF past the last point reproduces that: 0xE000 becomes 0x11E000
  // and ranks above 0x1F600.
  return point >= 0xE000 && point <= 0xFFFF ? point + kPastUnicode : point;
}

}  // namespace

bool Utf16Less::operator()(std::wstring_view left, std::wstring_view right) const noexcept {
  return std::lexicographical_compare(
      left.begin(), left.end(), right.begin(), right.end(),
      [](wchar_t a, wchar_t b) { return Utf16Rank(a) < Utf16Rank(b); });
}

void SetMapValue(ValueMap& map, const std::wstring& name, int value) {
  SetMapValue(map, name, IntToWString(value));
}

void SetMapValue(ValueMap& map, const std::wstring& name, std::string_view value) {
  SetMapValue(map, name, WidenString(value));
}

void SetMapValue(ValueMap& map, const std::wstring& name, std::wstring value) {
  map.insert_or_assign(name, std::move(value));
}

Message::Message(std::wstring name) : name_(std::move(name)) {}

Message::Message(std::string_view name) : name_(WidenString(name)) {}

template <typename Value>
void Message::SetNamedValue(const std::wstring& name, Value&& value) {
  // A repeated name gets the new value but keeps its place: setting a, b, a leaves the order a, b.
  if (values_.contains(name)) {
    SetMapValue(values_, name, std::forward<Value>(value));
    return;
  }
  valueNames_.push_back(name);
  try {
    SetMapValue(values_, name, std::forward<Value>(value));
  } catch (...) {
    // Keep every name in the sequence backed by a value.
    valueNames_.pop_back();
    throw;
  }
}

void Message::SetValue(const std::wstring& name, int value) { SetNamedValue(name, value); }

void Message::SetValue(const std::wstring& name, std::uint32_t errorCode) {
  // Stored as a signed number: 0x80070005 becomes "-2147024891".
  SetNamedValue(name, static_cast<int>(errorCode));
}

void Message::SetValue(const std::wstring& name, std::string_view value) {
  SetNamedValue(name, value);
}

void Message::SetValue(const std::wstring& name, std::wstring value) {
  SetNamedValue(name, std::move(value));
}

std::wstring Message::GetValueNameAt(std::size_t index) const {
  return index < valueNames_.size() ? valueNames_[index] : std::wstring();
}

std::wstring Message::GetValueAt(std::size_t index) const {
  // at() finds a value here because each name in the sequence has one.
  return index < valueNames_.size() ? values_.at(valueNames_[index]) : std::wstring();
}

std::string Message::GetValue(const std::wstring& name) const {
  const auto found = values_.find(name);
  // A missing name and an empty value give the same result.
  return found != values_.end() ? ToNarrow(found->second) : std::string();
}

}  // namespace zandrel
