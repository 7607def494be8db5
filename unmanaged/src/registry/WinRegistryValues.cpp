// The full-path reads and writes: each opens the value's key for the one
// call and closes it on the way out.
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/registry/WinRegistry.h"
#include "unmanaged/registry/WinRegistryKey.h"

namespace zandrel::WinRegistry {

template <>
std::wstring GetValue<std::wstring>(const std::wstring& valuePath,
                                    const std::wstring& defaultValue) try {
  const ValueLocation location = SplitValuePath(valuePath);
  // KEY_READ lacks the write rights, so the constructor opens the key without creating a missing
  // one.
  WinRegistryKey key(location.keyPath, KEY_READ);
  std::wstring text;
  // The result can be dropped, since text holds the default when the value is absent.
  key.GetValue(location.valueName, text, defaultValue);
  return text;
}
ZANDREL_CATCH_ALL_TRACE

template <>
bool GetValue<bool>(const std::wstring& valuePath) try {
  const ValueLocation location = SplitValuePath(valuePath);
  WinRegistryKey key(location.keyPath, KEY_READ);
  bool value = false;
  // An absent value leaves false; a text that is no boolean throws, with kBoolFormat as the
  // expected format.
  key.GetValueI(location.valueName, value, texts::kBoolFormat);
  return value;
}
ZANDREL_CATCH_ALL_TRACE

template <>
void SetValue<bool>(const std::wstring& valuePath, const bool& value) try {
  const ValueLocation location = SplitValuePath(valuePath);
  // KEY_WRITE makes the constructor create the key when it is missing.
  WinRegistryKey key(location.keyPath, KEY_WRITE);
  // Stored as a REG_SZ word, one of the two that ParseBooleanText compares with when the value is
  // read back.
  key.SetValue(location.valueName, value ? texts::kTrue : texts::kFalse);
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel::WinRegistry
