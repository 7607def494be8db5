// The in-memory form of a registry hive: keys with values and sub-keys,
// names compared without regard to case. Each name is folded once, when it
// comes into the key (FoldedNames.h): finding a name, which every registry
// call does along its key's path, then costs a binary search of the key's
// names rather than a scan of them, so reading a whole key is not quadratic.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WinTypes.h"

namespace platform::registry {

struct Value {
  std::wstring name;
  DWORD type;
  // The stored form: text types in UTF-16LE, everything else as given.
  std::vector<BYTE> data;
};

class Key {
 public:
  explicit Key(std::wstring name);

  const std::wstring& Name() const { return name_; }
  const std::wstring& FoldedName() const { return foldedName_; }
  // FILETIME of the last change to the key's values or sub-keys.
  std::uint64_t LastWrite() const { return lastWrite_; }
  void SetLastWrite(std::uint64_t fileTime) { lastWrite_ = fileTime; }

  // Sub-keys, ordered by their case-folded names as Windows enumerates them.
  const std::vector<std::unique_ptr<Key>>& Subkeys() const { return subkeys_; }
  Key* FindSubkey(std::wstring_view name) const;
  // Adds a sub-key that does not exist yet.
  Key& AddSubkey(std::wstring name);
  // The key's sub-keys become these, with one sort rather than one
  // insertion each. False, leaving the key as it was, when two of them have
  // the same name.
  bool ReplaceSubkeys(std::vector<std::unique_ptr<Key>> subkeys);
  void RemoveSubkey(const Key& subkey);

  // Values, in the order they were first set.
  const std::vector<Value>& Values() const { return values_; }
  const Value* FindValue(std::wstring_view name) const;
  // Replaces the data of a value of that name (which keeps its name's case)
  // or adds the value.
  void SetValue(std::wstring_view name, DWORD type, std::vector<BYTE> data);
  // The key's values become these, in this order, as ReplaceSubkeys does.
  bool ReplaceValues(std::vector<Value> values);
  bool RemoveValue(std::wstring_view name);

 private:
  // A value's folded name and its place in values_.
  struct ValueName {
    std::wstring folded;
    std::size_t position;
  };

  std::wstring name_;
  std::wstring foldedName_;
  std::uint64_t lastWrite_ = 0;
  std::vector<std::unique_ptr<Key>> subkeys_;
  std::vector<Value> values_;
  // One for each value, ordered by folded name.
  std::vector<ValueName> valueNames_;
};

}  // namespace platform::registry
