/*
 * Keeps a key's sub-keys sorted by folded name, while its values stay in the order they were set
 * and are found through a separate sorted index of names and positions. The two value vectors must
 * change together: each index entry has to point at the value of that name. Sub-keys are held by
 * pointer and keep their address when others come or go, but a Value pointer lasts only until the
 * key's values next change.
 */
#include "registry/RegistryTree.h"

#include <algorithm>

#include "registry/FoldedNames.h"

namespace platform::registry {

namespace {

const std::wstring& FoldedNameOfKey(const std::unique_ptr<Key>& key) { return key->FoldedName(); }

}  // namespace

Key::Key(std::wstring name) : name_(std::move(name)), foldedName_(FoldName(name_)) {}

Key* Key::FindSubkey(std::wstring_view name) const {
  const auto found = FindByName(subkeys_, name, FoldedNameOfKey);
  return found != subkeys_.end() ? found->get() : nullptr;
}

Key& Key::AddSubkey(std::wstring name) {
  auto subkey = std::make_unique<Key>(std::move(name));
  // No check for a duplicate is made here; the caller has to have looked the name up first.
  const auto position = LowerBoundByName(subkeys_, subkey->Name(), FoldedNameOfKey);
  return **subkeys_.insert(position, std::move(subkey));
}

bool Key::ReplaceSubkeys(std::vector<std::unique_ptr<Key>> subkeys) {
  if (!SortByName(subkeys, FoldedNameOfKey)) return false;
  subkeys_ = std::move(subkeys);
  return true;
}

void Key::RemoveSubkey(const Key& subkey) {
  // Matches by address and destroys the key with its whole subtree, so the reference passed in
  // dangles afterwards.
  std::erase_if(subkeys_, [&](const std::unique_ptr<Key>& k) { return k.get() == &subkey; });
}

const Value* Key::FindValue(std::wstring_view name) const {
  const auto found = FindByName(valueNames_, name, &ValueName::folded);
  return found != valueNames_.end() ? &values_[found->position] : nullptr;
}

void Key::SetValue(std::wstring_view name, DWORD type, std::vector<BYTE> data) {
  const auto position = LowerBoundByName(valueNames_, name, &ValueName::folded);
  if (position != valueNames_.end() && CompareFolded(position->folded, name) == 0) {
    Value& value = values_[position->position];
    value.type = type;
    value.data = std::move(data);
    return;
  }
  // The value first: a failed insertion leaves no name that points past the
  // values.
  values_.push_back(Value{std::wstring(name), type, std::move(data)});
  // The position found above still holds, because only values_ has grown since.
  valueNames_.insert(position, ValueName{FoldName(name), values_.size() - 1});
}

bool Key::ReplaceValues(std::vector<Value> values) {
  std::vector<ValueName> names;
  names.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) names.push_back(ValueName{FoldName(values[i].name), i});
  if (!SortByName(names, &ValueName::folded)) return false;
  values_ = std::move(values);
  valueNames_ = std::move(names);
  return true;
}

bool Key::RemoveValue(std::wstring_view name) {
  const auto found = FindByName(valueNames_, name, &ValueName::folded);
  if (found == valueNames_.end()) return false;
  // Copied out first, since the erase invalidates `found`.
  const std::size_t removed = found->position;
  valueNames_.erase(found);
  values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(removed));
  // Later values have moved down one place: with position 1 removed, the entry at 2 becomes 1 and
  // the entry at 0 stays.
  for (ValueName& valueName : valueNames_) {
    if (valueName.position > removed) --valueName.position;
  }
  return true;
}

}  // namespace platform::registry
