/*
 * Takes registry paths apart. SplitValuePath cuts a value's path at the last backslash into key
 * path and value name; Parse cuts a key path at the first one into a root key and the path below
 * it.
 */
#include <array>
#include <string_view>

#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WrapperSites.h"
#include "unmanaged/registry/WinRegistry.h"

namespace zandrel::WinRegistry {

namespace {

struct RootName {
  std::wstring_view name;
  HKEY key;
};

const std::array<RootName, 5>& RootNames() {
  static const std::array<RootName, 5> roots{{
      {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
      {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
      {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
      {L"HKEY_USERS", HKEY_USERS},
      {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
  }};
  return roots;
}

}  // namespace

KeyLocation Parse(const std::wstring& keyPath) try {
  const std::size_t separator = keyPath.find(L'\\');
  // Something must follow the backslash: HKEY_USERS alone, with or without one at its end, is
  // reported as not found.
  if (separator != std::wstring::npos && separator + 1 < keyPath.size()) {
    const std::wstring_view rootName = std::wstring_view(keyPath).substr(0, separator);
    for (const RootName& root : RootNames()) {
      // The name must match exactly, in upper case and unabbreviated.
      // HKEY_CURRENT_USER\Software\App gives that root and the sub-key Software\App.
      if (root.name == rootName) return KeyLocation{root.key, keyPath.substr(separator + 1)};
    }
  }
  ZANDREL_THROW(sites::kWinRegistryParse,
                ObjectNotFoundException(texts::kRegistryKeyNotFound, keyPath));
}
ZANDREL_CATCH_ALL_TRACE

ValueLocation SplitValuePath(const std::wstring& valuePath) {
  const std::size_t separator = valuePath.rfind(L'\\');
  // Without a backslash, or with one at the very end, the whole path is taken as the key path. The
  // empty name stands for the key's default value in the registry.
  if (separator == std::wstring::npos || separator + 1 == valuePath.size()) {
    return ValueLocation{valuePath, std::wstring()};
  }
  return ValueLocation{valuePath.substr(0, separator), valuePath.substr(separator + 1)};
}

}  // namespace zandrel::WinRegistry
