// The settings tree: every setting of the logon tool keyed by a full
// registry-style path such as
// "HKEY_LOCAL_MACHINE\SOFTWARE\zandrel\Glimra\ActiveProfile", and the
// helpers that read it.
#pragma once

#include <locale>
#include <string>
#include <string_view>

#include "unmanaged/exceptions/Message.h"

namespace zandrel {

// Ordered by the keys' UTF-16 code units, the order of the settings files.
using SettingsMap = ValueMap;

// Sets every entry of the source into the destination, in key order: the
// source wins.
void MergeSettings(SettingsMap& destination, const SettingsMap& source);

// The key of a setting: the root, "\" and the name.
std::wstring SettingPath(std::wstring_view root, std::wstring_view name);

namespace Settings {

// The value of the key (compared exactly), or the default when it is absent.
std::wstring Get(const SettingsMap& settings, const std::wstring& key,
                 const std::wstring& defaultValue);
// ParseBool of the value; true when the key is absent.
bool GetBool(const SettingsMap& settings, const std::wstring& key);

}  // namespace Settings

// After lower-casing with the global locale, "true", "on" and "yes" are
// true; any other text is true when its leading decimal number (after white
// space and an optional sign; 0 when there is none) is not 0.
bool ParseBool(const std::wstring& text);

// Lower-cases the text in place by the locale's character classification.
void ToLower(std::wstring& text, const std::locale& locale);

}  // namespace zandrel
