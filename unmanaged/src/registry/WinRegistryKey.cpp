/*
 * Reads and writes the values of one registry key. The constructor parses the path and tries to
 * open the key; a missing key is no error there, and later calls try again through OpenIfNot. A
 * typed read takes two queries: GetValueInfo for type and size, then ReadText or ReadInteger for
 * the data. A missing key or value gives false, or throws when it must exist; other failures
 * throw.
 */
#include "unmanaged/registry/WinRegistryKey.h"

#include <array>
#include <limits>
#include <optional>

#include "bytes/ByteCursor.h"
#include "registry/BooleanText.h"
#include "platform/WinError.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"
#include "unmanaged/text/TextConversions.h"

namespace zandrel {

namespace {

// The size of a REG_QWORD, and of the buffer in ReadInteger.
constexpr DWORD kMaxIntegerSize = 8;

// The registry does not tie a value's length to its type, so the size is tested too: a REG_DWORD
// stored with 12 bytes is refused before it can reach the eight-byte buffer.
bool IsInteger(DWORD type, DWORD size) {
  return (type == REG_DWORD || type == REG_QWORD) && size <= kMaxIntegerSize;
}

WrongFormatException WrongFormat(const std::wstring& valuePath, const std::wstring& value,
                                 const std::wstring& format) {
  return WrongFormatException(texts::kRegistryValueWrongFormat, valuePath, value, format);
}

}  // namespace

// The try stands before the initializer list, so that a failure in Parse is caught here as well.
WinRegistryKey::WinRegistryKey(const std::wstring& keyPath, REGSAM access) try
    : keyPath_(keyPath), access_(access), location_(WinRegistry::Parse(keyPath)) {
  OpenIfNot(false);
}
ZANDREL_CATCH_ALL_TRACE

WinRegistryKey::~WinRegistryKey() {
  if (key_ != nullptr) RegCloseKey(key_);
}

bool WinRegistryKey::OpenIfNot(bool mustExist) try {
  if (key_ != nullptr) return true;
  // Both sides must be compared in full, since KEY_READ (0x20019) and KEY_WRITE (0x20006) share
  // the bit 0x20000; a test for nonzero would create keys on a mere read.
  const bool create = (access_ & KEY_WRITE) == KEY_WRITE;
  const LSTATUS status =
      create ? RegCreateKeyExW(location_.root, location_.subKey.c_str(), 0, nullptr,
                               REG_OPTION_NON_VOLATILE, access_, nullptr, &key_, nullptr)
             : RegOpenKeyExW(location_.root, location_.subKey.c_str(), 0, access_, &key_);
  if (status == ERROR_SUCCESS) return true;
  // Keeps key_ either null or open, which the test at the top and the destructor rely on.
  key_ = nullptr;
  if (status == static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND)) {
    if (!mustExist) return false;
    ZANDREL_THROW(sites::kWinRegistryKeyOpenIfNot,
                  ObjectNotFoundException(texts::kRegistryKeyNotFound, keyPath_));
  }
  ZANDREL_THROW_WINAPI(sites::kWinRegistryKeyOpenIfNot, static_cast<DWORD>(status),
                       create ? sites::kRegCreateKeyEx : sites::kRegOpenKeyEx);
}
ZANDREL_CATCH_ALL_TRACE

bool WinRegistryKey::QueryValue(const std::wstring& name, DWORD* type, DWORD& size, void* buffer,
                                bool mustExist, const char* function) {
  if (!OpenIfNot(mustExist)) return false;
  // size goes in as the room in the buffer and comes back as the size of the data. With a null
  // buffer the call succeeds and just reports type and size; with one that is too small it fails,
  // and that error is thrown.
  const LSTATUS status =
      RegQueryValueExW(key_, name.c_str(), nullptr, type, static_cast<BYTE*>(buffer), &size);
  if (status == ERROR_SUCCESS) return true;
  if (status == static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND)) {
    if (!mustExist) return false;
    ZANDREL_THROW(function,
                  ObjectNotFoundException(texts::kRegistryValueNotFound, ValuePath(name)));
  }
  ZANDREL_THROW_WINAPI(function, static_cast<DWORD>(status), sites::kRegOpenKeyEx);
}

bool WinRegistryKey::GetValueInfo(const std::wstring& name, DWORD& type, DWORD& size,
                                  bool mustExist) try {
  // Queried into locals, so the caller's type and size change on success alone.
  DWORD queriedType = REG_NONE;
  DWORD queriedSize = 0;
  if (!QueryValue(name, &queriedType, queriedSize, nullptr, mustExist,
                  sites::kWinRegistryKeyGetValueInfo)) {
    return false;
  }
  type = queriedType;
  size = queriedSize;
  return true;
}
ZANDREL_CATCH_ALL_TRACE

bool WinRegistryKey::GetValue(const std::wstring& name, DWORD size, void* buffer,
                              bool mustExist) try {
  return QueryValue(name, nullptr, size, buffer, mustExist, sites::kWinRegistryKeyGetValue);
}
ZANDREL_CATCH_ALL_TRACE

bool WinRegistryKey::GetValue(const std::wstring& name, std::wstring& text,
                              const std::wstring& defaultText) try {
  // Set first, so that text holds the default whenever false is returned, even if the value
  // disappears between the two queries.
  text = defaultText;
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (!GetValueInfo(name, type, size, false)) return false;
  if (type == REG_SZ) return ReadText(name, size, text);
  // REG_EXPAND_SZ, REG_MULTI_SZ and binary values end here too: text is taken from REG_SZ alone.
  if (!IsInteger(type, size)) {
    ZANDREL_THROW(sites::kWinRegistryKeyGetValue,
                  WrongFormat(ValuePath(name), texts::kWrongType, texts::kTextFormat));
  }
  std::uint64_t number = 0;
  if (!ReadInteger(name, size, number)) return false;
  text = UInt64ToWString(number);
  return true;
}
ZANDREL_CATCH_ALL_TRACE

bool WinRegistryKey::GetValueI(const std::wstring& name, bool& value,
                               const std::wstring& typeName) try {
  // An absent value reads as false; the return value tells it from a stored false.
  value = false;
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (!GetValueInfo(name, type, size, false)) return false;
  if (IsInteger(type, size)) {
    std::uint64_t number = 0;
    if (!ReadInteger(name, size, number)) return false;
    value = number != 0;
    return true;
  }
  if (type != REG_SZ) {
    ZANDREL_THROW(sites::kWinRegistryKeyGetValueI,
                  WrongFormat(ValuePath(name), texts::kWrongType, typeName));
  }
  std::wstring text;
  if (!ReadText(name, size, text)) return false;
  // The text 12 gives true and 0 gives false, while yes gives nothing and is thrown as a wrong
  // format.
  const std::optional<bool> parsed = ParseBooleanText(text);
  if (!parsed) {
    ZANDREL_THROW(sites::kWinRegistryKeyGetValueI, WrongFormat(ValuePath(name), text, typeName));
  }
  value = *parsed;
  return true;
}
ZANDREL_CATCH_ALL_TRACE

void WinRegistryKey::SetValue(const std::wstring& name, const std::wstring& text) try {
  // Throws if the key is missing, so key_ is open from here on and the result needs no test.
  OpenIfNot(true);
  const LSTATUS deleted = RegDeleteValueW(key_, name.c_str());
  // A value that was not there is no failure, so a name can be written for the first time.
  if (deleted != ERROR_SUCCESS && deleted != static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND)) {
    ZANDREL_THROW_WINAPI(sites::kWinRegistryKeySetValue, static_cast<DWORD>(deleted),
                         sites::kRegDeleteValue);
  }
  // The text with two zero characters after it; the string's own
  // terminator is the second.
  constexpr std::size_t kMaxLength = std::numeric_limits<DWORD>::max() / sizeof(WCHAR) - 2;
  // Keeps the byte count below within a DWORD: the longest text has 2147483645 characters, and
  // with the two zeros that makes 4294967294 bytes.
  if (text.size() > kMaxLength) {
    ZANDREL_THROW_WINAPI(sites::kWinRegistryKeySetValue, ERROR_INVALID_PARAMETER,
                         sites::kRegSetValueEx);
  }
  // For the text ab this holds three characters; with the string's own terminator four are
  // written, or 8 bytes.
  const std::wstring data = text + L'\0';
  const LSTATUS status =
      RegSetValueExW(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                     static_cast<DWORD>((text.size() + 2) * sizeof(WCHAR)));
  if (status != ERROR_SUCCESS) {
    ZANDREL_THROW_WINAPI(sites::kWinRegistryKeySetValue, static_cast<DWORD>(status),
                         sites::kRegSetValueEx);
  }
}
ZANDREL_CATCH_ALL_TRACE

bool WinRegistryKey::ReadInteger(const std::wstring& name, DWORD size, std::uint64_t& value) {
  // Zero-filled, because a four-byte REG_DWORD sets just the first half; in the registry's
  // low-byte-first layout the rest are the high bytes. The caller must have checked with IsInteger
  // that size is at most eight.
  std::array<std::uint8_t, kMaxIntegerSize> bytes{};
  if (!GetValue(name, size, bytes.data(), false)) return false;
  nbase::ByteReader(bytes.data(), bytes.size()).ReadU64(value);
  return true;
}

bool WinRegistryKey::ReadText(const std::wstring& name, DWORD size, std::wstring& text) {
  // One character more than the value holds, so that a text stored without
  // its zero still ends in one.
  std::wstring buffer(size / sizeof(WCHAR) + 1, L'\0');
  if (!GetValue(name, size, buffer.data(), false)) return false;
  // Copies up to the first zero, which drops the extra zeros: the 8 bytes that SetValue writes for
  // ab fill four of five characters here and come back as ab.
  text.assign(buffer.c_str());
  return true;
}

std::wstring WinRegistryKey::ValuePath(const std::wstring& name) const {
  return keyPath_ + L'\\' + name;
}

}  // namespace zandrel
