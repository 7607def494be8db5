// A registry key opened, or created when it is opened for writing, on first
// use, with reads of its values as raw bytes, text or booleans and writes of
// text values. A missing key or value is no error for a read: the read
// returns false. Failures of the registry functions throw WinAPIException;
// every operation adds its own entry to the thread's throw-site trace on the
// way out. A key belongs to one thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/WinRegistry.h"
#include "unmanaged/registry/WinRegistry.h"

namespace zandrel {

class WinRegistryKey {
 public:
  // Opens the key at once (see OpenIfNot); a missing key leaves it closed.
  // A key path that Parse refuses throws.
  WinRegistryKey(const std::wstring& keyPath, REGSAM access);
  ~WinRegistryKey();
  WinRegistryKey(const WinRegistryKey&) = delete;
  WinRegistryKey& operator=(const WinRegistryKey&) = delete;

  // True when the key is open, or now opened: created when the access holds
  // all of KEY_WRITE. A missing key gives false, or with mustExist throws
  // ObjectNotFoundException "Exception::WindowsRegistryKeyNotFound".
  bool OpenIfNot(bool mustExist);

  // The value's type and size in bytes; false when the key or the value is
  // missing, or with mustExist ObjectNotFoundException
  // "Exception::WindowsRegistryValueNotFound" naming "<key path>\<name>".
  bool GetValueInfo(const std::wstring& name, DWORD& type, DWORD& size, bool mustExist);
  // The value's bytes into the caller's buffer of `size` bytes, as
  // GetValueInfo. A buffer too small for the value throws.
  bool GetValue(const std::wstring& name, DWORD size, void* buffer, bool mustExist);

  // A REG_SZ value up to its first zero character, or a REG_DWORD or
  // REG_QWORD value as an unsigned decimal number; text holds the default
  // when the result is false. Other types throw WrongFormatException
  // "Exception::WindowsRegistryValueWrongFormat" with Value "WrongType".
  bool GetValue(const std::wstring& name, std::wstring& text, const std::wstring& defaultText);
  // A REG_DWORD or REG_QWORD value is true when it is not zero; a REG_SZ
  // value holds "true", "false" or a decimal integer, after optional white
  // space. Any other text or type throws WrongFormatException
  // "Exception::WindowsRegistryValueWrongFormat" whose Format is typeName.
  // value is false when the result is false.
  bool GetValueI(const std::wstring& name, bool& value, const std::wstring& typeName);

  // Replaces the value, whatever its type was, by the REG_SZ text.
  void SetValue(const std::wstring& name, const std::wstring& text);

 private:
  // Reads the value's type, its size and, with a buffer, its bytes; the
  // shared steps of GetValueInfo and GetValue, reporting under `function`.
  bool QueryValue(const std::wstring& name, DWORD* type, DWORD& size, void* buffer, bool mustExist,
                  const char* function);
  // Reads an integer value of at most 8 bytes; false when it is missing.
  bool ReadInteger(const std::wstring& name, DWORD size, std::uint64_t& value);
  // Reads a text value of `size` bytes; false when it is missing.
  bool ReadText(const std::wstring& name, DWORD size, std::wstring& text);
  // "<key path>\<name>", as the exceptions name a value.
  std::wstring ValuePath(const std::wstring& name) const;

  HKEY key_ = nullptr;  // null while the key is not open
  std::wstring keyPath_;
  REGSAM access_;
  WinRegistry::KeyLocation location_;
};

}  // namespace zandrel
