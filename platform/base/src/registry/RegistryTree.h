// The in-memory form of a registry hive: keys with values and sub-keys,
// names compared without regard to case (CaseFold.h).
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
  explicit Key(std::wstring name) : name_(std::move(name)) {}

  const std::wstring& Name() const { return name_; }
  // FILETIME of the last change to the key's values or sub-keys.
  std::uint64_t LastWrite() const { return lastWrite_; }
  void SetLastWrite(std::uint64_t fileTime) { lastWrite_ = fileTime; }

  // Sub-keys, ordered by their case-folded names as Windows enumerates them.
  const std::vector<std::unique_ptr<Key>>& Subkeys() const { return subkeys_; }
  Key* FindSubkey(std::wstring_view name) const;
  // Adds a sub-key that does not exist yet.
  Key& AddSubkey(std::wstring name);
  // Adds sub-keys whose names differ from each other and from those the key
  // holds, with one sort rather than one insertion each.
  void AddSubkeys(std::vector<std::unique_ptr<Key>> subkeys);
  void RemoveSubkey(const Key& subkey);

  // Values, in the order they were first set.
  const std::vector<Value>& Values() const { return values_; }
  const Value* FindValue(std::wstring_view name) const;
  // Replaces the data of a value of that name (which keeps its name's case)
  // or adds the value.
  void SetValue(std::wstring_view name, DWORD type, std::vector<BYTE> data);
  // Adds a value whose name the key does not hold yet.
  void AddValue(Value value) { values_.push_back(std::move(value)); }
  bool RemoveValue(std::wstring_view name);

 private:
  std::wstring name_;
  std::uint64_t lastWrite_ = 0;
  std::vector<std::unique_ptr<Key>> subkeys_;
  std::vector<Value> values_;
};

}  // namespace platform::registry
