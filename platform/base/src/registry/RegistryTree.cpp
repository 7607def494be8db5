#include "registry/RegistryTree.h"

#include <algorithm>
#include <iterator>

#include "text/CaseFold.h"

namespace platform::registry {

namespace {

bool FoldedLess(std::wstring_view a, std::wstring_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](wchar_t x, wchar_t y) { return FoldCase(x) < FoldCase(y); });
}

}  // namespace


Key* Key::FindSubkey(std::wstring_view name) const {
  for (const std::unique_ptr<Key>& subkey : subkeys_) {
    if (SameNameIgnoringCase(subkey->Name(), name)) return subkey.get();
  }
  return nullptr;
}

Key& Key::AddSubkey(std::wstring name) {
  const auto position =
      std::upper_bound(subkeys_.begin(), subkeys_.end(), name,
                       [](const std::wstring& n, const std::unique_ptr<Key>& k) { return FoldedLess(n, k->Name()); });
  return **subkeys_.insert(position, std::make_unique<Key>(std::move(name)));
}

void Key::AddSubkeys(std::vector<std::unique_ptr<Key>> subkeys) {
  subkeys_.insert(subkeys_.end(), std::make_move_iterator(subkeys.begin()),
                  std::make_move_iterator(subkeys.end()));
  std::sort(subkeys_.begin(), subkeys_.end(), [](const std::unique_ptr<Key>& a, const std::unique_ptr<Key>& b) {
    return FoldedLess(a->Name(), b->Name());
  });
}

void Key::RemoveSubkey(const Key& subkey) {
  std::erase_if(subkeys_, [&](const std::unique_ptr<Key>& k) { return k.get() == &subkey; });
}

const Value* Key::FindValue(std::wstring_view name) const {
  for (const Value& value : values_) {
    if (SameNameIgnoringCase(value.name, name)) return &value;
  }
  return nullptr;
}

void Key::SetValue(std::wstring_view name, DWORD type, std::vector<BYTE> data) {
  for (Value& value : values_) {
    if (SameNameIgnoringCase(value.name, name)) {
      value.type = type;
      value.data = std::move(data);
      return;
    }
  }
  values_.push_back(Value{std::wstring(name), type, std::move(data)});
}

bool Key::RemoveValue(std::wstring_view name) {
  return std::erase_if(values_, [&](const Value& value) { return SameNameIgnoringCase(value.name, name); }) != 0;
}

}  // namespace platform::registry
