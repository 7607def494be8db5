/*
 * Holds a registry key's subkeys and values, matching names without case through one folding
 * function. Subkeys stay sorted by folded name; values keep the order in which they were first
 * set. Lookups are linear scans that return null when nothing matches.
 */
#include "RegistryTree.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>

namespace platform::registry {

namespace {

// Upper-cases one character with the full Unicode tables of the C.UTF-8
// locale, independent of the process's own locale.
wchar_t Fold(wchar_t c) {
  // Created once, on first use; if that fails, only a to z are folded.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  if (unicode != nullptr) return static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), unicode));
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool FoldedLess(std::wstring_view a, std::wstring_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](wchar_t x, wchar_t y) { return Fold(x) < Fold(y); });
}

}  // namespace

bool SameName(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return Fold(x) == Fold(y); });
}

Key* Key::FindSubkey(std::wstring_view name) const {
  for (const std::unique_ptr<Key>& subkey : subkeys_) {
    if (SameName(subkey->Name(), name)) return subkey.get();
  }
  return nullptr;
}

Key& Key::AddSubkey(std::wstring name) {
  // An equal name is not refused but lands after its twin, so check with FindSubkey first.
  const auto position =
      std::upper_bound(subkeys_.begin(), subkeys_.end(), name,
                       [](const std::wstring& n, const std::unique_ptr<Key>& k) { return FoldedLess(n, k->Name()); });
  // The reference survives later insertions, since each key has its own heap allocation.
  return **subkeys_.insert(position, std::make_unique<Key>(std::move(name)));
}

void Key::RemoveSubkey(const Key& subkey) {
  // Matches by address, not name; the erased key is destroyed, leaving `subkey` dangling.
  std::erase_if(subkeys_, [&](const std::unique_ptr<Key>& k) { return k.get() == &subkey; });
}

const Value* Key::FindValue(std::wstring_view name) const {
  for (const Value& value : values_) {
    if (SameName(value.name, name)) return &value;
  }
  return nullptr;
}

void Key::SetValue(std::wstring_view name, DWORD type, std::vector<BYTE> data) {
  for (Value& value : values_) {
    if (SameName(value.name, name)) {
      // The stored spelling stays: setting "PATH" over "Path" keeps "Path".
      value.type = type;
      value.data = std::move(data);
      return;
    }
  }
  values_.push_back(Value{std::wstring(name), type, std::move(data)});
}

bool Key::RemoveValue(std::wstring_view name) {
  return std::erase_if(values_, [&](const Value& value) { return SameName(value.name, name); }) != 0;
}

}  // namespace platform::registry
