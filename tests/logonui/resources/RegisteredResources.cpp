/*
 * Puts one language's resource table behind a made-up module handle, so that tests read it with
 * the same Win32 calls a real module would get. The constructor registers the table and the
 * destructor removes it; lookups work only between the two. Strings go through LoadStringW, while
 * dialogs and other typed resources share one find, load and lock path. Results are views or
 * pointers into the resource data, not copies.
 */
#include "logonui/resources/RegisteredResources.h"

#include <gtest/gtest.h>

#include "logonui/ResourceTables.h"

namespace logonuitest {

std::string NameOf(Language language) {
  return language == Language::kEnglish ? "English" : "German";
}

const platform::ModuleResources& TableOf(Language language) {
  return language == Language::kEnglish ? logonui::EnglishResources() : logonui::GermanResources();
}

// Each language has its own handle value, so an English and a German object can be registered side
// by side, as the placeholder comparison does.
RegisteredResources::RegisteredResources(Language language)
    // A handle no loaded object stands behind: registration needs none.
    : module_(reinterpret_cast<HMODULE>(language == Language::kEnglish ? 0x5500'0000 : 0x5500'1000)) {
  EXPECT_TRUE(platform::RegisterModuleResources(module_, TableOf(language)));
}

RegisteredResources::~RegisteredResources() { platform::UnregisterModuleResources(module_); }

std::optional<std::wstring_view> RegisteredResources::String(UINT id) const {
  const wchar_t* text = nullptr;
  // With a buffer size of 0, LoadStringW copies nothing: it stores a pointer to the resource's own
  // characters in text and returns their count. That count is needed because such a string need
  // not end in a null.
  const int length = LoadStringW(module_, id, reinterpret_cast<LPWSTR>(&text), 0);
  if (text == nullptr) return std::nullopt;
  return std::wstring_view(text, static_cast<std::size_t>(length));
}

std::span<const std::uint8_t> RegisteredResources::Bytes(WORD number, LPCWSTR type) const {
  const HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(number), type);
  // A missing resource becomes an empty span, which Dialog turns into a null pointer.
  if (found == nullptr) return {};
  const void* data = LockResource(LoadResource(module_, found));
  return {static_cast<const std::uint8_t*>(data), SizeofResource(module_, found)};
}

const platform::DialogTemplate* RegisteredResources::Dialog(WORD number) const {
  const std::span<const std::uint8_t> bytes = Bytes(number, RT_DIALOG);
  // The dialog's bytes are a DialogTemplate object itself, so they are cast rather than parsed.
  return bytes.empty() ? nullptr : reinterpret_cast<const platform::DialogTemplate*>(bytes.data());
}

const platform::DialogControl* FindControl(const platform::DialogTemplate& dialog, int id) {
  for (const platform::DialogControl& control : dialog.controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

}  // namespace logonuitest
