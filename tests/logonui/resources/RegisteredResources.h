// One language's resource table registered under a module handle of its own
// for the life of the object, and read back through the Win32 resource calls
// as the pages read it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/DialogTemplate.h"
#include "platform/WinResources.h"

namespace logonuitest {

enum class Language { kEnglish, kGerman };

std::string NameOf(Language language);
const platform::ModuleResources& TableOf(Language language);

class RegisteredResources {
 public:
  explicit RegisteredResources(Language language);
  ~RegisteredResources();
  RegisteredResources(const RegisteredResources&) = delete;
  RegisteredResources& operator=(const RegisteredResources&) = delete;

  HMODULE Module() const { return module_; }

  // The string, or nothing when the table has no string of that number.
  std::optional<std::wstring_view> String(UINT id) const;
  const platform::DialogTemplate* Dialog(WORD number) const;
  // The bytes of a resource of a numbered or named type; empty when absent.
  std::span<const std::uint8_t> Bytes(WORD number, LPCWSTR type) const;
  std::span<const std::uint8_t> Bitmap(WORD number) const { return Bytes(number, RT_BITMAP); }
  std::span<const std::uint8_t> Rtf(WORD number) const { return Bytes(number, L"RTF"); }

 private:
  HMODULE module_;
};

const platform::DialogControl* FindControl(const platform::DialogTemplate& dialog, int id);

}  // namespace logonuitest
