// Registry values addressed by one full path text, such as
// "HKEY_CURRENT_USER\SOFTWARE\zandrel\Glimra\DisableStartUp": the path's
// parts, and reads and writes of a single value that open and close their own
// key.
#pragma once

#include <string>

#include "platform/WinRegistry.h"

namespace zandrel::WinRegistry {

// A key path taken apart: the root key its first segment names and the rest.
struct KeyLocation {
  HKEY root;
  std::wstring subKey;
};

// A value path taken apart at its last "\".
struct ValueLocation {
  std::wstring keyPath;
  std::wstring valueName;
};

// The root names are "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER",
// "HKEY_CLASSES_ROOT", "HKEY_USERS" and "HKEY_CURRENT_CONFIG", matched
// exactly. A path without a sub-key, or with another root name, throws
// ObjectNotFoundException "Exception::WindowsRegistryKeyNotFound" naming the
// whole path.
KeyLocation Parse(const std::wstring& keyPath);

// A path without a "\" before its last character is a key path, and names
// the key's default value (an empty value name).
ValueLocation SplitValuePath(const std::wstring& valuePath);

// The value as text (integers as unsigned decimal numbers); the default when
// the key or the value is missing.
template <typename Value>
Value GetValue(const std::wstring& valuePath, const Value& defaultValue);
template <>
std::wstring GetValue<std::wstring>(const std::wstring& valuePath,
                                    const std::wstring& defaultValue);

// The value as a boolean; false when the key or the value is missing.
template <typename Value>
Value GetValue(const std::wstring& valuePath);
template <>
bool GetValue<bool>(const std::wstring& valuePath);

// Writes the boolean as the REG_SZ text "true" or "false", creating the key
// when it is missing.
template <typename Value>
void SetValue(const std::wstring& valuePath, const Value& value);
template <>
void SetValue<bool>(const std::wstring& valuePath, const bool& value);

}  // namespace zandrel::WinRegistry
