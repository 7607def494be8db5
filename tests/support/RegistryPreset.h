// Presets registry values for a test by their full paths, such as
// "HKEY_LOCAL_MACHINE\SOFTWARE\zandrel\Glimra\LogLevel"; the key is created
// when missing. Throws when the value cannot be written.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/WinError.h"
#include "platform/WinRegistry.h"

namespace testsupport {

// Splits the path at its first and last backslash into root key, subkey and value name, then
// creates or opens the key, writes the raw bytes and closes it. The overloads for text and DWORD
// values only work out type and size and pass through here.
inline void PresetRegistryValue(std::wstring_view valuePath, DWORD type, const void* data, DWORD size) {
  const std::size_t rootEnd = valuePath.find(L'\\');
  const std::size_t nameStart = valuePath.rfind(L'\\');
  const std::wstring_view rootName = valuePath.substr(0, rootEnd);
  const HKEY root = rootName == L"HKEY_LOCAL_MACHINE"  ? HKEY_LOCAL_MACHINE
                    : rootName == L"HKEY_CURRENT_USER" ? HKEY_CURRENT_USER
                    : rootName == L"HKEY_USERS"        ? HKEY_USERS
                                                       : nullptr;
  // A bare root name also matches above, because substr up to npos takes the whole path; the
  // second test rejects it before rootEnd + 1 can wrap to 0.
  if (root == nullptr || rootEnd == std::wstring_view::npos) {
    throw std::invalid_argument("a registry value path starts with a root key name");
  }
  // For "HKEY_CURRENT_USER\A\B" the backslashes are at 17 and 19, so the subkey is the 19 - 17 - 1
  // = 1 character "A" and the name is "B".
  const std::wstring subKey(valuePath.substr(rootEnd + 1, nameStart > rootEnd ? nameStart - rootEnd - 1 : 0));
  const std::wstring name(nameStart > rootEnd ? valuePath.substr(nameStart + 1) : std::wstring_view());
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot create the registry key");
  }
  const LSTATUS status = RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
  // Closed before the status is checked, so that a failed write does not leak the handle.
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) throw std::runtime_error("cannot write the registry value");
}

// A REG_SZ value with its terminator.
inline void PresetRegistryValue(std::wstring_view valuePath, const std::wstring& text) {
  PresetRegistryValue(valuePath, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

inline void PresetRegistryValue(std::wstring_view valuePath, DWORD value) {
  PresetRegistryValue(valuePath, REG_DWORD, &value, sizeof(value));
}

}  // namespace testsupport
