/*
 * Looks up, merges and interprets settings, which are kept as text under keys made of a root and a
 * name.
 */
#include "unmanaged/settings/SettingsMap.h"

#include "registry/BooleanText.h"
#include "unmanaged/exceptions/FrameworkTexts.h"

namespace zandrel {

// The source wins where both hold a key; entries found only in the destination stay.
void MergeSettings(SettingsMap& destination, const SettingsMap& source) {
  for (const auto& [key, value] : source) destination.insert_or_assign(key, value);
}

std::wstring SettingPath(std::wstring_view root, std::wstring_view name) {
  std::wstring path(root);
  path += L'\\';
  path += name;
  return path;
}

std::wstring Settings::Get(const SettingsMap& settings, const std::wstring& key,
                           const std::wstring& defaultValue) {
  const auto found = settings.find(key);
  return found != settings.end() ? found->second : defaultValue;
}

// A missing key counts as true, unlike a key with empty or unknown text, which goes through
// ParseBool.
bool Settings::GetBool(const SettingsMap& settings, const std::wstring& key) {
  const auto found = settings.find(key);
  return found == settings.end() || ParseBool(found->second);
}

bool ParseBool(const std::wstring& text) {
  std::wstring lowered = text;
  // The words are compared after lowering, so "YES" and "Yes" both match. Other text is true only
  // if it leads with an integer other than zero, and text without one is false.
  ToLower(lowered, std::locale());
  if (lowered == texts::kTrue || lowered == texts::kOn || lowered == texts::kYes) return true;
  return LeadingIntegerIsNonZero(lowered).value_or(false);
}

void ToLower(std::wstring& text, const std::locale& locale) {
  const auto& characters = std::use_facet<std::ctype<wchar_t>>(locale);
  characters.tolower(text.data(), text.data() + text.size());
}

}  // namespace zandrel
