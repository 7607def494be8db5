// Resources of a module: dialog templates, string tables, bitmaps and raw
// blobs (such as "RTF" help texts), found by number or name.
//
// A shared object has no resource section, so each module hands the base
// layer one table of constant data with platform::RegisterModuleResources;
// a generated C++ source can hold the whole table (wide strings, template
// records, packed DIB bytes, RTF bytes) so that registering it runs no code
// beyond that call. Lookups then go through the Win32 calls as on Windows,
// under the module's handle (null names the program).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/WinModule.h"
#include "platform/WinTypes.h"

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;

inline constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
inline constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// A resource number carried in a name pointer, as the Win32 calls take it:
// a pointer value below 0x10000 is a number, anything else names by text.
inline LPWSTR MAKEINTRESOURCEW(WORD number) {
  return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(number));
}
inline bool IS_INTRESOURCE(LPCWSTR name) { return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0; }

// The standard resource types, by number.
inline constexpr WORD kResourceTypeBitmap = 2;
inline constexpr WORD kResourceTypeDialog = 5;
inline constexpr WORD kResourceTypeString = 6;
inline constexpr WORD kResourceTypeRcData = 10;
#define RT_BITMAP MAKEINTRESOURCEW(kResourceTypeBitmap)
#define RT_DIALOG MAKEINTRESOURCEW(kResourceTypeDialog)
#define RT_STRING MAKEINTRESOURCEW(kResourceTypeString)
#define RT_RCDATA MAKEINTRESOURCEW(kResourceTypeRcData)

// Null with ERROR_RESOURCE_TYPE_NOT_FOUND when the module has no resource of
// that type (or no table at all), ERROR_RESOURCE_NAME_NOT_FOUND when the type
// is there but not the name. A number and a text never name each other: the
// text "1500" does not find the resource numbered 1500. Texts compare
// without regard to case.
WINBASEAPI HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// The resource's data, which lives as long as the module's table is
// registered; null with ERROR_RESOURCE_DATA_NOT_FOUND for a handle that
// FindResourceW did not give for that module.
WINBASEAPI HGLOBAL LoadResource(HMODULE module, HRSRC resource);
WINBASEAPI LPVOID LockResource(HGLOBAL data);
// The data's size in bytes; 0 with ERROR_RESOURCE_DATA_NOT_FOUND for a
// foreign handle.
WINBASEAPI DWORD SizeofResource(HMODULE module, HRSRC resource);
// Copies string `id` into `buffer`, cut to size - 1 characters and
// terminated, and returns the characters copied. With size 0 `buffer` is
// taken as a `const wchar_t**` that receives a pointer to the string in the
// table (not terminated) and the result is its length. 0 with
// ERROR_RESOURCE_NAME_NOT_FOUND for a number the module has no string for,
// and ERROR_INVALID_PARAMETER for a null buffer.
WINBASEAPI int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);

namespace platform {

// A resource's type or name: a number, or (where `text` is not empty) a text.
struct ResourceName {
  WORD number = 0;
  std::wstring_view text;

  constexpr ResourceName(WORD n) : number(n) {}  // NOLINT: numbers stand for names as in Win32
  constexpr ResourceName(std::wstring_view t) : text(t) {}  // NOLINT
  constexpr ResourceName(const wchar_t* t) : text(t) {}  // NOLINT
};

// One resource. Its bytes are what LockResource hands out:
// - RT_DIALOG: one platform::DialogTemplate record (DialogTemplate.h), with
//   `size` sizeof(DialogTemplate);
// - RT_BITMAP: a packed DIB, a BITMAPINFOHEADER followed by the colour table
//   and the pixel rows, as in a bitmap file after its file header;
// - any other type (for example the text type "RTF"): the bytes as stored.
struct ResourceEntry {
  ResourceName type;
  ResourceName name;
  const void* data = nullptr;
  std::size_t size = 0;
};

// One string of the module's string table.
struct StringEntry {
  UINT id = 0;
  std::wstring_view text;
};

// A module's resources. The table and everything it points to must stay
// valid while it is registered; a generated table is constant data.
struct ModuleResources {
  std::span<const StringEntry> strings;
  std::span<const ResourceEntry> resources;
};

// Registers (or replaces) the table of `module`; null names the program.
// FALSE with ERROR_INVALID_PARAMETER when an entry has no data, names a
// dialog with data that is not a template record, or repeats a type and
// name (or a string number) that the table already has: a lookup never
// has to choose.
WINBASEAPI BOOL RegisterModuleResources(HMODULE module, const ModuleResources& table);
// Forgets the module's table, as unloading the module would; FALSE with
// ERROR_RESOURCE_DATA_NOT_FOUND when it had none.
WINBASEAPI BOOL UnregisterModuleResources(HMODULE module);

}  // namespace platform
