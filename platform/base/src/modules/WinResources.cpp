// The table of registered module resources and the Win32 lookups over it.
#include "platform/WinResources.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <shared_mutex>
#include <utility>

#include "text/CaseFold.h"
#include "platform/DialogTemplate.h"
#include "platform/WinError.h"

namespace {

using platform::ModuleResources;
using platform::ResourceEntry;
using platform::ResourceName;

// A name asked for is either a 16-bit number carried in the pointer or real text. The number test
// must come first, because such a pointer cannot be read as a string.
bool Matches(const ResourceName& stored, LPCWSTR asked) {
  if (IS_INTRESOURCE(asked)) {
    return stored.text.empty() &&
           stored.number == static_cast<WORD>(reinterpret_cast<ULONG_PTR>(asked));
  }
  return !stored.text.empty() && platform::SameNameIgnoringCase(stored.text, asked);
}

// An empty text marks a name that is a number, so a number and a text are never the same name.
bool SameName(const ResourceName& a, const ResourceName& b) {
  if (a.text.empty() || b.text.empty())
    return a.text.empty() && b.text.empty() && a.number == b.number;
  return platform::SameNameIgnoringCase(a.text, b.text);
}

bool IsDialogType(const ResourceName& type) {
  return type.text.empty() && type.number == kResourceTypeDialog;
}

// Checks a whole table before it is stored; the lookups rely on what is refused here.
bool IsWellFormed(const ModuleResources& table) {
  for (auto entry = table.resources.begin(); entry != table.resources.end(); ++entry) {
    if (entry->data == nullptr) return false;
    // A dialog's data has to be exactly one DialogTemplate in size; other types may have any size.
    if (IsDialogType(entry->type) && entry->size != sizeof(platform::DialogTemplate)) return false;
    // Each entry is compared with those before it, which covers every pair once. The same name
    // under two types is allowed; the same type and name twice is not, since Find stops at the
    // first match and would never reach the second.
    const bool repeated =
        std::any_of(table.resources.begin(), entry, [&](const ResourceEntry& earlier) {
          return SameName(earlier.type, entry->type) && SameName(earlier.name, entry->name);
        });
    if (repeated) return false;
  }
  std::set<UINT> ids;
  for (const platform::StringEntry& string : table.strings) {
    // insert reports false for an id already in the set, so a repeated string id rejects the
    // table.
    if (!ids.insert(string.id).second) return false;
  }
  return true;
}

// Maps each module to its resource table. Lookups share the lock and registration takes it alone.
// Find and String hand out pointers to entries that are used after the lock is released, so a
// module's table must stay registered while its handles or strings are in use.
class ResourceTables {
 public:
  BOOL Register(HMODULE module, const ModuleResources& table) {
    // Checked before the lock is taken, so a malformed table leaves the module's earlier one in
    // place.
    if (!IsWellFormed(table)) return Fail(ERROR_INVALID_PARAMETER);
    std::unique_lock lock(mutex_);
    // A second registration for a module replaces its table as a whole; nothing is merged.
    tables_.insert_or_assign(Key(module), table);
    return TRUE;
  }

  BOOL Unregister(HMODULE module) {
    std::unique_lock lock(mutex_);
    if (tables_.erase(Key(module)) == 0) return Fail(ERROR_RESOURCE_DATA_NOT_FOUND);
    return TRUE;
  }

  // The handle returned is the address of the matching entry itself, which Entry later checks and
  // turns back.
  HRSRC Find(HMODULE module, LPCWSTR name, LPCWSTR type) {
    std::shared_lock lock(mutex_);
    const ModuleResources* table = TableOf(module);
    if (table == nullptr) {
      Fail(ERROR_RESOURCE_TYPE_NOT_FOUND);
      return nullptr;
    }
    // Separates the two errors: a type with no entry at all, and a known type that lacks the name.
    bool typeSeen = false;
    for (const ResourceEntry& entry : table->resources) {
      if (!Matches(entry.type, type)) continue;
      typeSeen = true;
      if (Matches(entry.name, name))
        return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(&entry));
    }
    Fail(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }

  // The entry behind a handle, when FindResourceW gave it for that module.
  const ResourceEntry* Entry(HMODULE module, HRSRC resource) {
    std::shared_lock lock(mutex_);
    const ModuleResources* table = TableOf(module);
    const auto* entry = reinterpret_cast<const ResourceEntry*>(resource);
    if (table == nullptr || resource == nullptr) return nullptr;
    const auto& resources = table->resources;
    // Compared as addresses: a foreign handle need not point into any array.
    const auto address = reinterpret_cast<std::uintptr_t>(entry);
    const auto first = reinterpret_cast<std::uintptr_t>(resources.data());
    const auto end = reinterpret_cast<std::uintptr_t>(resources.data() + resources.size());
    // A valid handle lies inside the array and at the start of an entry. An address one byte into
    // an entry leaves a remainder of 1 and is refused.
    if (address < first || address >= end || (address - first) % sizeof(ResourceEntry) != 0)
      return nullptr;
    return entry;
  }

  // The string's text, or null when the module has no string `id`.
  const std::wstring_view* String(HINSTANCE instance, UINT id) {
    std::shared_lock lock(mutex_);
    const ModuleResources* table = TableOf(instance);
    if (table == nullptr) return nullptr;
    const auto found = std::find_if(table->strings.begin(), table->strings.end(),
                                    [&](const platform::StringEntry& s) { return s.id == id; });
    return found == table->strings.end() ? nullptr : &found->text;
  }

  // Sets the error and returns FALSE, which callers with a DWORD or int result pass on as 0.
  static BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
  }

 private:
  // Null stands for the program, so a table registered under null is also found under the
  // program's own handle.
  static HMODULE Key(HMODULE module) {
    return module != nullptr ? module : GetModuleHandleW(nullptr);
  }

  // Takes no lock itself: the caller must hold mutex_, shared or alone.
  const ModuleResources* TableOf(HMODULE module) const {
    const auto table = tables_.find(Key(module));
    return table == tables_.end() ? nullptr : &table->second;
  }

  std::shared_mutex mutex_;
  std::map<HMODULE, ModuleResources> tables_;
};

// Never destroyed: threads still load resources while the process's
// statics go.
ResourceTables& Tables() {
  static ResourceTables* const tables = new ResourceTables;
  return *tables;
}

}  // namespace

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  // Null has to be refused here, as Matches would take it for the number 0.
  if (name == nullptr || type == nullptr) {
    ResourceTables::Fail(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Tables().Find(module, name, type);
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  const ResourceEntry* entry = Tables().Entry(module, resource);
  if (entry == nullptr) {
    ResourceTables::Fail(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  // The data is constant; the Win32 signature hands it out without const.
  return const_cast<void*>(entry->data);
}

// LoadResource already gives the address of the data, so there is nothing left to lock.
LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  const ResourceEntry* entry = Tables().Entry(module, resource);
  if (entry == nullptr) return ResourceTables::Fail(ERROR_RESOURCE_DATA_NOT_FOUND);
  return static_cast<DWORD>(entry->size);
}

// Returns the number of characters without the terminator. A missing string gives 0 and sets the
// error; an empty string also gives 0 but leaves the last error alone.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
  if (buffer == nullptr || size < 0) return ResourceTables::Fail(ERROR_INVALID_PARAMETER);
  const std::wstring_view* found = Tables().String(instance, id);
  if (found == nullptr) return ResourceTables::Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
  const std::wstring_view text = *found;
  // With size 0 the buffer is taken as the place for a pointer: it receives the address of the
  // stored text, uncopied. That text need not end in a zero, so the caller must use the returned
  // length.
  if (size == 0) {
    *reinterpret_cast<const wchar_t**>(buffer) = text.data();
    return static_cast<int>(text.size());
  }
  // One place is kept for the terminator. A text of 5 characters with size 4 copies 3, writes the
  // zero at index 3 and returns 3; with size 1 only the zero is written.
  const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size) - 1);
  std::wmemcpy(buffer, text.data(), copied);
  buffer[copied] = L'\0';
  return static_cast<int>(copied);
}

namespace platform {

BOOL RegisterModuleResources(HMODULE module, const ModuleResources& table) {
  try {
    // Both the id check and the insertion into the map may allocate, so running out of memory is
    // turned into an error code here.
    return Tables().Register(module, table);
  } catch (const std::bad_alloc&) {
    return ResourceTables::Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL UnregisterModuleResources(HMODULE module) { return Tables().Unregister(module); }

}  // namespace platform
