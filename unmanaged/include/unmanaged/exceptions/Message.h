// A named message with an ordered list of named values: the record behind
// every framework exception and the message the user interface shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zandrel {

// Orders wide texts by their UTF-16 code units, the order these maps have in
// their stored and transmitted forms. It differs from the order of wchar_t
// code points only in that U+E000 to U+FFFF sort after every character
// beyond the BMP, whose UTF-16 form begins with a surrogate.
struct Utf16Less {
  bool operator()(std::wstring_view left, std::wstring_view right) const noexcept;
};

using ValueMap = std::map<std::wstring, std::wstring, Utf16Less>;

// Typed setters of a bare map: insert the name or overwrite its value.
// Integers become signed decimal text, narrow text is widened byte by byte.
void SetMapValue(ValueMap& map, const std::wstring& name, int value);
void SetMapValue(ValueMap& map, const std::wstring& name, std::string_view value);
void SetMapValue(ValueMap& map, const std::wstring& name, std::wstring value);

class Message {
 public:
  Message() = default;
  explicit Message(std::wstring name);
  // The name widened byte by byte.
  explicit Message(std::string_view name);

  // Stores the value's text under the name. A new name is appended to the
  // value names; a name set again keeps its first position. An error code
  // is written as the signed 32-bit reading of its bits.
  void SetValue(const std::wstring& name, int value);
  void SetValue(const std::wstring& name, std::uint32_t errorCode);
  void SetValue(const std::wstring& name, std::string_view value);
  void SetValue(const std::wstring& name, std::wstring value);

  // The name at that place of the value names; empty when out of range.
  std::wstring GetValueNameAt(std::size_t index) const;
  // The value of the name at that place of the value names, so that the
  // values can be walked in the order they were set; empty when out of range.
  std::wstring GetValueAt(std::size_t index) const;
  // The value as UTF-8; empty when the name is absent.
  std::string GetValue(const std::wstring& name) const;

  const std::wstring& Name() const noexcept { return name_; }
  const ValueMap& Values() const noexcept { return values_; }
  // Every name of the map once, in the order of first setting.
  const std::vector<std::wstring>& ValueNames() const noexcept { return valueNames_; }

 private:
  template <typename Value>
  void SetNamedValue(const std::wstring& name, Value&& value);

  ValueMap values_;
  std::vector<std::wstring> valueNames_;
  std::wstring name_;
};

}  // namespace zandrel
