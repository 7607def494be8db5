// The other process of the registry tests: copies a text value from one
// value path to another, reading through WinRegistry::GetValue and writing
// through WinRegistryKey, in the registry of the platform root it inherits.
//
//   RegistryCopyPeer <from value path> <to value path>
//
// Exit status 0 after the copy, 1 for bad arguments, 2 when the framework
// throws. A missing value is copied as an empty text.
#include <string>

#include "unmanaged/exceptions/Exceptions.h"
#include "unmanaged/registry/WinRegistry.h"
#include "unmanaged/registry/WinRegistryKey.h"
#include "unmanaged/text/TextConversions.h"

int main(int argc, char** argv) {
  if (argc != 3) return 1;
  // The paths are ASCII; the texts copied may be any.
  const std::wstring from = zandrel::WidenString(argv[1]);
  const std::wstring to = zandrel::WidenString(argv[2]);
  try {
    const std::wstring text = zandrel::WinRegistry::GetValue<std::wstring>(from, L"");
    const zandrel::WinRegistry::ValueLocation target = zandrel::WinRegistry::SplitValuePath(to);
    zandrel::WinRegistryKey(target.keyPath, KEY_WRITE).SetValue(target.valueName, text);
  } catch (const zandrel::Exception&) {
    return 2;
  }
  return 0;
}
