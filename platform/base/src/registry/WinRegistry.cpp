/*
 * Implements the registry calls on top of the in-memory hive trees. A handle holds no pointer into
 * a tree, only a hive, a path of names and the rights granted; OnKey resolves it, checks the
 * rights and walks the path anew inside ReadHive or ModifyHive for each call. Work that alters a
 * tree must set `changed`, or the hive is not written. Text data is converted between the caller's
 * WCHAR form and stored UTF-16LE on the way in and out. The table of open handles is shared by all
 * threads under handlesMutex.
 */
#include "platform/WinRegistry.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "registry/HiveStore.h"
#include "text/Utf.h"
#include "text/WideStrings.h"
#include "platform/WinError.h"

namespace {

using platform::registry::HiveId;
using platform::registry::Key;
using platform::registry::Value;

// Both limits count wchar_t elements without a terminator: a key name of 255 passes, one of 256 is
// refused.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxValueNameLength = 16383;

// A key as a handle names it: the hive, the names of the keys from the
// hive's root down to it, and the rights the handle was opened with.
struct KeyRef {
  HiveId hive;
  // Spelled as the hive stores the names, not as the caller typed them; empty for the root.
  std::vector<std::wstring> path;
  // Already passed through Rights, so OnKey can test plain bits.
  REGSAM access;
};

// Its address is the HKEY value handed out. It lives from NewHandle until RegCloseKey.
struct OpenKey {
  KeyRef ref;
};

// The handles given out, so that a closed or foreign handle is refused
// instead of being read. Never destroyed: threads and static destructors
// still close keys while the process's statics go.
std::mutex handlesMutex;
std::set<const OpenKey*>& OpenKeys() {
  static auto* const keys = new std::set<const OpenKey*>;
  return *keys;
}

std::optional<KeyRef> Resolve(HKEY key) {
  // The predefined roots are constants rather than addresses of OpenKey objects, so they are
  // matched before the table is consulted.
  if (key == HKEY_LOCAL_MACHINE) return KeyRef{HiveId::LocalMachine, {}, KEY_ALL_ACCESS};
  if (key == HKEY_CURRENT_USER) return KeyRef{HiveId::CurrentUser, {}, KEY_ALL_ACCESS};
  if (key == HKEY_USERS) return KeyRef{HiveId::Users, {}, KEY_ALL_ACCESS};
  std::lock_guard lock(handlesMutex);
  const auto* open = reinterpret_cast<const OpenKey*>(key);
  // The pointer is only compared until the table confirms it; reading through it earlier could
  // touch freed memory.
  if (OpenKeys().count(open) == 0) return std::nullopt;
  // A copy, taken under the lock, so that another thread may close the handle while this call goes
  // on.
  return open->ref;
}

HKEY NewHandle(KeyRef ref) {
  auto open = std::make_unique<OpenKey>(OpenKey{std::move(ref)});
  std::lock_guard lock(handlesMutex);
  // Inserted before the release: if the insertion throws, the unique_ptr still owns the object and
  // frees it.
  OpenKeys().insert(open.get());
  return reinterpret_cast<HKEY>(open.release());
}

REGSAM Rights(REGSAM access) { return (access & MAXIMUM_ALLOWED) != 0 ? KEY_ALL_ACCESS : access; }

// The key at the end of a path of names, or nullptr when one is missing.
Key* FindKey(const Key& root, const std::vector<std::wstring>& path, std::size_t count) {
  // A count of 0 yields the root itself, and a count below the path's length stops at an ancestor,
  // which is how RegDeleteKeyW reaches the parent.
  const Key* key = &root;
  for (std::size_t i = 0; i < count && key != nullptr; ++i) key = key->FindSubkey(path[i]);
  // One walk serves both reading and changing; OnKey takes the result as const again when it only
  // reads.
  return const_cast<Key*>(key);
}

Key* FindKey(const Key& root, const std::vector<std::wstring>& path) {
  return FindKey(root, path, path.size());
}

// A name the hive can store as it is given. The hive holds names as
// UTF-16, which has no form for a lone surrogate or a value past U+10FFFF:
// such a name would reach every later reader as another one, with U+FFFD
// in its place, and two of them in one key as one name twice, which makes
// the hive unreadable.
bool IsStorableName(std::wstring_view name) {
  // An empty name passes, which the key's default value relies on.
  return std::all_of(name.begin(), name.end(), [](wchar_t c) {
    return platform::utf::IsScalarValue(static_cast<char32_t>(c));
  });
}

// A value name as the functions take it: null names the key's default value.
std::wstring_view ValueNameOf(LPCWSTR valueName) { return valueName != nullptr ? valueName : L""; }

// Splits "a\b\c" into key names; empty names are skipped. nullopt for a
// name longer than the registry allows or that it cannot store.
std::optional<std::vector<std::wstring>> SplitSubKey(LPCWSTR subKey) {
  std::vector<std::wstring> names;
  const std::wstring_view text = subKey != nullptr ? subKey : L"";
  if (!IsStorableName(text)) return std::nullopt;
  std::size_t start = 0;
  // Runs one step past the end so that the last name is closed like the others. For "a\\b" with
  // two backslashes, i = 1 stores "a", i = 2 finds an empty name and skips it, and i = 4, the end,
  // stores "b".
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == L'\\') {
      if (i - start > kMaxKeyNameLength) return std::nullopt;
      if (i > start) names.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return names;
}

std::uint64_t Now() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  // Widened before the shift, because shifting a 32-bit value by 32 is undefined.
  return (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
}

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// The caller's bytes in the stored form: WCHAR text becomes UTF-16LE.
std::vector<BYTE> ToStored(DWORD type, const BYTE* data, DWORD size) {
  // Also covers null data, which the callers allow only with size 0.
  if (size == 0) return {};
  if (!IsText(type)) return std::vector<BYTE>(data, data + size);
  // The division loses nothing: RegSetValueExW has refused text whose size is not a multiple of
  // WCHAR.
  std::wstring text(size / sizeof(WCHAR), L'\0');
  std::memcpy(text.data(), data, text.size() * sizeof(WCHAR));
  return platform::WideToUtf16Bytes(text);
}

// A stored value's bytes as the caller sees them: UTF-16LE text becomes
// WCHAR text; an odd last byte of stored text is dropped.
std::vector<BYTE> ToCaller(const Value& value) {
  if (!IsText(value.type)) return value.data;
  const std::wstring text = platform::Utf16BytesToWide(value.data);
  // The caller's size can differ from the stored one: where WCHAR has four bytes, "ab" with its
  // terminator is stored in 6 bytes and returned as 12.
  std::vector<BYTE> bytes(text.size() * sizeof(WCHAR));
  if (!bytes.empty()) std::memcpy(bytes.data(), text.data(), bytes.size());
  return bytes;
}

DWORD CopyData(const Value& value, LPDWORD type, LPBYTE data, LPDWORD size) {
  // Set before the size check, so the caller learns the type even with ERROR_MORE_DATA.
  if (type != nullptr) *type = value.type;
  if (size == nullptr) return ERROR_SUCCESS;
  const std::vector<BYTE> bytes = ToCaller(value);
  const DWORD needed = static_cast<DWORD>(bytes.size());
  // A short buffer receives no data, only the size needed. Null data is a plain size query and
  // succeeds with the same number.
  if (data != nullptr && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data != nullptr && !bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  *size = needed;
  return ERROR_SUCCESS;
}

DWORD CopyName(const std::wstring& name, LPWSTR buffer, LPDWORD length) {
  // On entry *length is the capacity with room for the terminator, on success the length without
  // it: "abc" needs 4 and reports 3. When the buffer is too small, *length stays as it was.
  if (*length < name.size() + 1) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.data(), name.size() * sizeof(WCHAR));
  buffer[name.size()] = L'\0';
  *length = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// Runs `work` on the handle's key, read-only or changing the hive.
template <bool Modify, typename Work>
LSTATUS OnKey(HKEY key, REGSAM needed, Work work) {
  const std::optional<KeyRef> ref = Resolve(key);
  if (!ref) return ERROR_INVALID_HANDLE;
  // Every bit of `needed` must have been granted; 0 admits a handle with whatever rights.
  if ((ref->access & needed) != needed) return ERROR_ACCESS_DENIED;
  if constexpr (Modify) {
    return static_cast<LSTATUS>(platform::registry::ModifyHive(ref->hive, [&](Key& root, bool& changed) -> DWORD {
      // Looked up again on each call, since the key may have been deleted after the handle was
      // opened.
      Key* found = FindKey(root, ref->path);
      return found != nullptr ? work(*ref, *found, changed) : ERROR_KEY_DELETED;
    }));
  } else {
    return static_cast<LSTATUS>(platform::registry::ReadHive(ref->hive, [&](const Key& root) -> DWORD {
      const Key* found = FindKey(root, ref->path);
      return found != nullptr ? work(*ref, *found) : ERROR_KEY_DELETED;
    }));
  }
}

}  // namespace

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access,
                        const LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) try {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  const std::optional<std::vector<std::wstring>> names = SplitSubKey(subKey);
  // Null is refused, but an empty string gives no names and so opens the key itself.
  if (subKey == nullptr || !names) return ERROR_INVALID_PARAMETER;
  KeyRef opened;
  bool created = false;
  // Asks for no rights up front: walking over existing keys needs none, and KEY_CREATE_SUB_KEY is
  // checked only when a name is missing.
  const LSTATUS status = OnKey<true>(key, 0, [&](const KeyRef& parent, Key& start, bool& changed) -> DWORD {
    opened = KeyRef{parent.hive, parent.path, Rights(access)};
    Key* current = &start;
    for (const std::wstring& name : *names) {
      Key* next = current->FindSubkey(name);
      if (next == nullptr) {
        // The same rights apply to the whole walk, so a refusal comes at the first missing name,
        // before anything has been added.
        if ((parent.access & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
        // One time for both keys, as adding the sub-key is also a change to its parent.
        const std::uint64_t now = Now();
        current->SetLastWrite(now);
        next = &current->AddSubkey(name);
        next->SetLastWrite(now);
        // Stays false when the whole path exists, so that merely opening keys does not write the
        // hive.
        created = changed = true;
      }
      // Takes the stored spelling: opening "SOFTWARE" where the key is named "Software" records
      // "Software".
      opened.path.push_back(next->Name());
      current = next;
    }
    return ERROR_SUCCESS;
  });
  if (status != ERROR_SUCCESS) return status;
  *result = NewHandle(std::move(opened));
  if (disposition != nullptr) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
} catch (const std::bad_alloc&) {
  // Turns a failed allocation into an error code, so that this exception does not reach the
  // caller.
  return static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY);
}

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) try {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  const std::optional<std::vector<std::wstring>> names = SplitSubKey(subKey);
  // Unlike in RegCreateKeyExW, a null subKey is accepted; it yields another handle to the same
  // key.
  if (!names) return ERROR_INVALID_PARAMETER;
  KeyRef opened;
  const LSTATUS status = OnKey<false>(key, 0, [&](const KeyRef& parent, const Key& start) -> DWORD {
    // The new handle carries the rights asked for in this call, not those of the handle it was
    // opened from.
    opened = KeyRef{parent.hive, parent.path, Rights(access)};
    const Key* current = &start;
    for (const std::wstring& name : *names) {
      current = current->FindSubkey(name);
      if (current == nullptr) return ERROR_FILE_NOT_FOUND;
      opened.path.push_back(current->Name());
    }
    return ERROR_SUCCESS;
  });
  if (status != ERROR_SUCCESS) return status;
  *result = NewHandle(std::move(opened));
  return ERROR_SUCCESS;
} catch (const std::bad_alloc&) {
  return static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY);
}

LSTATUS RegCloseKey(HKEY key) {
  // The roots are not in the table, so closing one does nothing and may be repeated.
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER || key == HKEY_USERS) return ERROR_SUCCESS;
  const auto* open = reinterpret_cast<const OpenKey*>(key);
  {
    std::lock_guard lock(handlesMutex);
    // The erase decides between two threads closing the same handle: one finds the entry and goes
    // on to delete the object, the other gets ERROR_INVALID_HANDLE.
    if (OpenKeys().erase(open) == 0) return ERROR_INVALID_HANDLE;
  }
  // No other thread can still be reading it, as Resolve copies the contents under the lock and
  // only for handles in the table.
  delete open;
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize) try {
  const std::wstring_view name = ValueNameOf(valueName);
  // Data without a size is refused because the buffer's capacity would be unknown.
  if ((data != nullptr && dataSize == nullptr) || !IsStorableName(name)) return ERROR_INVALID_PARAMETER;
  return OnKey<false>(key, KEY_QUERY_VALUE, [&](const KeyRef&, const Key& found) -> DWORD {
    const Value* value = found.FindValue(name);
    return value != nullptr ? CopyData(*value, type, data, dataSize) : ERROR_FILE_NOT_FOUND;
  });
} catch (const std::bad_alloc&) {
  return static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data,
                       DWORD dataSize) try {
  const std::wstring_view name = ValueNameOf(valueName);
  if ((data == nullptr && dataSize != 0) || name.size() > kMaxValueNameLength || !IsStorableName(name) ||
      (IsText(type) && dataSize % sizeof(WCHAR) != 0)) {
    return ERROR_INVALID_PARAMETER;
  }
  // Converted before the hive is locked, so the lock is held for less time and a failed allocation
  // here leaves the hive alone.
  std::vector<BYTE> stored = ToStored(type, data, dataSize);
  return OnKey<true>(key, KEY_SET_VALUE, [&](const KeyRef&, Key& found, bool& changed) -> DWORD {
    found.SetValue(name, type, std::move(stored));
    found.SetLastWrite(Now());
    // Set without comparing old and new data: storing an equal value still writes the hive and
    // moves the key's time.
    changed = true;
    return ERROR_SUCCESS;
  });
} catch (const std::bad_alloc&) {
  return static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY);
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) try {
  const std::wstring_view name = ValueNameOf(valueName);
  if (!IsStorableName(name)) return ERROR_INVALID_PARAMETER;
  return OnKey<true>(key, KEY_SET_VALUE, [&](const KeyRef&, Key& found, bool& changed) -> DWORD {
    // Returns with `changed` unset, so a missing value causes no write.
    if (!found.RemoveValue(name)) return ERROR_FILE_NOT_FOUND;
    found.SetLastWrite(Now());
    changed = true;
    return ERROR_SUCCESS;
  });
} catch (const std::bad_alloc&) {
  return static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY);
}

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) try {
  const std::optional<std::vector<std::wstring>> names = SplitSubKey(subKey);
  // An empty list must stop here: size() - 1 would wrap around below and back() would have no
  // element.
  if (subKey == nullptr || !names || names->empty()) return ERROR_INVALID_PARAMETER;
  return OnKey<true>(key, 0, [&](const KeyRef&, Key& start, bool& changed) -> DWORD {
    // Walks all names but the last: for "a\b\c" the parent is "b" and the target is "c".
    Key* parent = FindKey(start, *names, names->size() - 1);
    Key* target = parent != nullptr ? parent->FindSubkey(names->back()) : nullptr;
    if (target == nullptr) return ERROR_FILE_NOT_FOUND;
    // Only a key without sub-keys can be deleted; values do not prevent it and go with the key.
    if (!target->Subkeys().empty()) return ERROR_ACCESS_DENIED;
    // This destroys the target, so only the parent may be used from here on.
    parent->RemoveSubkey(*target);
    parent->SetLastWrite(Now());
    changed = true;
    return ERROR_SUCCESS;
  });
} catch (const std::bad_alloc&) {
  return static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY);
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD,
                      LPWSTR keyClass, LPDWORD classLength, PFILETIME lastWriteTime) try {
  if (name == nullptr || nameLength == nullptr || (keyClass != nullptr && classLength == nullptr)) {
    return ERROR_INVALID_PARAMETER;
  }
  return OnKey<false>(key, KEY_ENUMERATE_SUB_KEYS, [&](const KeyRef&, const Key& found) -> DWORD {
    // The index counts in folded-name order, so adding or deleting a sub-key between calls can
    // shift the ones that follow.
    if (index >= found.Subkeys().size()) return ERROR_NO_MORE_ITEMS;
    const Key& subkey = *found.Subkeys()[index];
    if (const DWORD status = CopyName(subkey.Name(), name, nameLength); status != ERROR_SUCCESS) {
      return status;
    }
    if (keyClass != nullptr) {  // keys have no class here
      if (*classLength > 0) keyClass[0] = L'\0';
      *classLength = 0;
    }
    if (lastWriteTime != nullptr) {
      // The cast keeps the low 32 bits; this is the reverse of the joining in Now.
      lastWriteTime->dwLowDateTime = static_cast<DWORD>(subkey.LastWrite());
      lastWriteTime->dwHighDateTime = static_cast<DWORD>(subkey.LastWrite() >> 32);
    }
    return ERROR_SUCCESS;
  });
} catch (const std::bad_alloc&) {
  return static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY);
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameLength, LPDWORD,
                      LPDWORD type, LPBYTE data, LPDWORD dataSize) try {
  if (valueName == nullptr || valueNameLength == nullptr || (data != nullptr && dataSize == nullptr)) {
    return ERROR_INVALID_PARAMETER;
  }
  return OnKey<false>(key, KEY_QUERY_VALUE, [&](const KeyRef&, const Key& found) -> DWORD {
    if (index >= found.Values().size()) return ERROR_NO_MORE_ITEMS;
    const Value& value = found.Values()[index];
    // The name is copied first, so when CopyData then reports ERROR_MORE_DATA, *valueNameLength
    // already holds the name's length. The caller has to set it back to the buffer's capacity
    // before trying again.
    if (const DWORD status = CopyName(value.name, valueName, valueNameLength); status != ERROR_SUCCESS) {
      return status;
    }
    return CopyData(value, type, data, dataSize);
  });
} catch (const std::bad_alloc&) {
  return static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY);
}

std::uint64_t platform::RegistryHiveVersion(HKEY root) try {
  if (root == HKEY_LOCAL_MACHINE) return registry::HiveVersion(HiveId::LocalMachine);
  if (root == HKEY_CURRENT_USER) return registry::HiveVersion(HiveId::CurrentUser);
  if (root == HKEY_USERS) return registry::HiveVersion(HiveId::Users);
  // Handles from RegOpenKeyExW end here too, with the same 0 as an unreadable hive.
  return 0;
} catch (const std::bad_alloc&) {
  return 0;
}
