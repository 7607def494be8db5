// GetErrorDescription: the library's own codes from its string resources,
// the modules' codes from the modules, all others from the system.
#include <array>

#include "ScannerModule.h"
#include "info/StringResources.h"
#include "platform/WinError.h"
#include "platform/WinMessage.h"
#include "platform/WinText.h"
#include "support/ScannerModules.h"

namespace {

constexpr DWORD kLibraryCodes = 0x80041000;
constexpr DWORD kModuleCodes = 0x80042000;
constexpr DWORD kRangeSize = 0x1000;
// The narrow buffer a module writes its text to.
constexpr LONG kTextBuffer = 512;
// The longest system message that is copied.
constexpr DWORD kSystemTextBuffer = 1024;

bool InRange(DWORD code, DWORD first) { return code >= first && code - first < kRangeSize; }

// `length` bytes of ANSI text as a new BSTR; NULL for none.
BSTR FromAnsi(const char* text, int length) {
  if (length <= 0) return nullptr;
  const int wideLength =
      MultiByteToWideChar(CP_ACP, 0, text, length, static_cast<LPWSTR>(nullptr), 0);
  if (wideLength <= 0) return nullptr;
  BSTR value = SysAllocStringLen(nullptr, static_cast<UINT>(wideLength));
  if (value != nullptr) MultiByteToWideChar(CP_ACP, 0, text, length, value, wideLength);
  return value;
}

BSTR LibraryText(DWORD code) {
  const char* text = sensorhub::StringResource(code - kLibraryCodes);
  if (text == nullptr) return nullptr;
  // The resource is read into the same 512-byte buffer as a module's text.
  const std::string_view view(text);
  return FromAnsi(text, static_cast<int>(std::min<std::size_t>(view.size(), kTextBuffer - 1)));
}

BSTR ModuleText(HRESULT code) {
  std::array<char, kTextBuffer> buffer{};
  for (const sensorhub::FPSmmModule& module : sensorhub::ScannerModules()) {
    const LONG length = module.GetErrDescr(code, buffer.data(), kTextBuffer);
    // A module may claim more than the buffer holds, or a negative length:
    // only what fits the buffer is read, and a negative length is no text.
    if (length > 0) return FromAnsi(buffer.data(), std::min(length, kTextBuffer));
  }
  return nullptr;
}

BSTR SystemText(HRESULT code) {
  std::array<WCHAR, kSystemTextBuffer> buffer{};
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(code), 0, buffer.data(), kSystemTextBuffer, nullptr);
  return length == 0 ? nullptr : SysAllocStringLen(buffer.data(), length);
}

}  // namespace

HRESULT GetErrorDescription(HRESULT code, BSTR* pText) {
  if (pText == nullptr) return S_FALSE;
  *pText = nullptr;
  const auto value = static_cast<DWORD>(code);
  if (InRange(value, kLibraryCodes)) {
    *pText = LibraryText(value);
  } else if (InRange(value, kModuleCodes)) {
    *pText = ModuleText(code);
  } else {
    *pText = SystemText(code);
  }
  return *pText != nullptr ? S_OK : S_FALSE;
}
