/*
 * Creates and opens objects in the namespace that processes share, by name or, when creating,
 * without one. A name is first split into scope and text, and the caller's token is fetched where
 * a name is involved. The rest runs under the namespace lock: find the object, check its kind and
 * access list, or add and initialize a new one, then open a handle. Holding the lock throughout
 * makes finding and creating one step, so two processes cannot both create the same name.
 */
#include "objects/NamedObjects.h"

#include <string>
#include <string_view>

#include "objects/ObjectHandle.h"
#include "security/Token.h"
#include "platform/WinError.h"
#include "platform/WinText.h"

namespace platform::kernel {

namespace {

// Prefixes are matched with their exact case. "global\x" is no prefix, and its backslash then
// makes ParseName refuse it with ERROR_PATH_NOT_FOUND.
constexpr std::wstring_view kGlobalPrefix = L"Global\\";
constexpr std::wstring_view kLocalPrefix = L"Local\\";

struct ObjectName {
  Scope scope;
  std::u16string text;
};

// The UTF-16 text of a name; nullopt for values that are no Unicode scalar
// values.
std::optional<std::u16string> ToUtf16(std::wstring_view name) {
  const int size = static_cast<int>(name.size());
  // This first call only measures. The flag makes it return 0 for invalid values; an empty name
  // would give 0 too, but ParseName has turned that away.
  const int utf8Length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name.data(), size,
                                             nullptr, 0, nullptr, nullptr);
  if (utf8Length <= 0) return std::nullopt;
  std::string utf8(static_cast<std::size_t>(utf8Length), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name.data(), size, utf8.data(), utf8Length,
                      nullptr, nullptr);
  // UTF-16 needs no more units than UTF-8 needs bytes: a 2-byte character takes 1 unit, a 4-byte
  // one takes 2. The buffer is therefore large enough and is cut to the real length below.
  std::u16string utf16(utf8.size(), u'\0');
  const int utf16Length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                              utf8Length, utf16.data(), utf8Length);
  utf16.resize(static_cast<std::size_t>(utf16Length));
  return utf16;
}

// The scope and text of a name; unnamed for NULL and the empty text. nullopt
// with the last error set for a name that breaks the rules.
std::optional<ObjectName> ParseName(LPCWSTR name) {
  if (name == nullptr || *name == L'\0') return ObjectName{Scope::kUnnamed, {}};
  std::wstring_view text(name);
  // The session is the default, so "Local\x" and "x" name the same object.
  Scope scope = Scope::kSession;
  if (text.starts_with(kGlobalPrefix)) {
    scope = Scope::kGlobal;
    text.remove_prefix(kGlobalPrefix.size());
  } else if (text.starts_with(kLocalPrefix)) {
    text.remove_prefix(kLocalPrefix.size());
  }
  // Catches a prefix with nothing after it, such as "Global\", which would otherwise name an
  // object with empty text.
  if (text.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return std::nullopt;
  }
  if (text.find(L'\\') != std::wstring_view::npos) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  std::optional<std::u16string> utf16 = ToUtf16(text);
  if (!utf16) {
    SetLastError(ERROR_INVALID_NAME);
    return std::nullopt;
  }
  // Counted in UTF-16 units, the form the slot stores. AddObject copies the name into the slot
  // without checking its length, so the limit has to hold here.
  if (utf16->size() > kMaxNameUnits) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return std::nullopt;
  }
  return ObjectName{scope, std::move(*utf16)};
}

// The named object with an access list that allows the token `access`;
// kNoSlot with the last error set otherwise.
std::uint32_t FindAllowedObject(Namespace::Lock& lock, Namespace& space, const ObjectName& name,
                                ObjectKind kind, const Token& token, ACCESS_MASK access) {
  const std::uint32_t object = space.FindObject(lock, name.scope, name.text);
  if (object == kNoSlot) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return kNoSlot;
  }
  const ObjectSlot& slot = lock.Table().objects[object];
  // Names are shared by all kinds, so a mutex's name cannot be used for a section. The kind is
  // checked before the access list, so a caller with the wrong kind gets ERROR_INVALID_HANDLE
  // whatever its rights.
  if (slot.kind != kind) {
    SetLastError(ERROR_INVALID_HANDLE);
    return kNoSlot;
  }
  if (!slot.access.Allows(token, access)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return kNoSlot;
  }
  return object;
}

// Runs `body` under the lock of the namespace of the calling process's
// settings; NULL with the last error set when the namespace cannot be had.
template <typename Body>
HANDLE UnderNamespaceLock(Body body) {
  const std::shared_ptr<Namespace> space = Namespace::Current();
  if (space == nullptr) return nullptr;
  Namespace::Lock lock(*space);
  // The process's exit may have let go of the namespace before the lock was taken; its table must
  // not be used then.
  if (!lock.Attached()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return body(lock, space);
}

}  // namespace

HANDLE CreateNamedObject(const SECURITY_ATTRIBUTES* attributes, LPCWSTR name, ObjectKind kind,
                         ACCESS_MASK allAccess, const ObjectInitializer& initialize) {
  const std::optional<ObjectName> objectName = ParseName(name);
  if (!objectName) return nullptr;
  const std::optional<AccessList> access =
      ReadSecurityDescriptor(attributes != nullptr ? attributes->lpSecurityDescriptor : nullptr);
  if (!access) {
    SetLastError(ERROR_INVALID_SECURITY_DESCR);
    return nullptr;
  }
  const bool named = objectName->scope != Scope::kUnnamed;
  // An unnamed object can't be found by others through a name, so no token is needed. The lambda
  // uses the token only for named objects, where it is not null.
  const std::shared_ptr<const Token> token = named ? Token::Current() : nullptr;
  if (named && token == nullptr) return nullptr;

  return UnderNamespaceLock([&](Namespace::Lock& lock, const std::shared_ptr<Namespace>& space) {
    // This search tells a missing name, which leads to creation, from a refused one, which must
    // fail. FindAllowedObject searches again, with the same result under the same lock.
    if (named && space->FindObject(lock, objectName->scope, objectName->text) != kNoSlot) {
      const std::uint32_t object =
          FindAllowedObject(lock, *space, *objectName, kind, *token, allAccess);
      if (object == kNoSlot) return HANDLE{};
      HANDLE handle = OpenObjectHandle(lock, space, object, allAccess);
      if (handle != nullptr) SetLastError(ERROR_ALREADY_EXISTS);
      return handle;
    }
    // The privilege is needed only to create: an existing global object was already handled above.
    if (objectName->scope == Scope::kGlobal && !token->MayCreateGlobalObjects()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return HANDLE{};
    }
    const std::uint32_t object =
        space->AddObject(lock, kind, objectName->scope, objectName->text, *access);
    if (object == kNoSlot) return HANDLE{};
    // The initializer runs after AddObject because it may need the new serial, as a section does
    // for its file's path. If it fails, removing the object frees the slot and the name again.
    if (!initialize(*space, lock.Table().objects[object])) {
      space->RemoveObject(lock, object);
      return HANDLE{};
    }
    HANDLE handle = OpenObjectHandle(lock, space, object, allAccess);
    // Clears an older ERROR_ALREADY_EXISTS, which the caller would take to mean that the object
    // was not new.
    if (handle != nullptr) SetLastError(ERROR_SUCCESS);
    return handle;
  });
}

HANDLE OpenNamedObject(ObjectKind kind, ACCESS_MASK desiredAccess, LPCWSTR name) {
  // ParseName accepts a missing name as unnamed, which makes sense for creating but leaves nothing
  // to open.
  if (name == nullptr || *name == L'\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::optional<ObjectName> objectName = ParseName(name);
  if (!objectName) return nullptr;
  const std::shared_ptr<const Token> token = Token::Current();
  if (token == nullptr) return nullptr;

  return UnderNamespaceLock([&](Namespace::Lock& lock, const std::shared_ptr<Namespace>& space) {
    const std::uint32_t object =
        FindAllowedObject(lock, *space, *objectName, kind, *token, desiredAccess);
    return object != kNoSlot ? OpenObjectHandle(lock, space, object, desiredAccess) : HANDLE{};
  });
}

}  // namespace platform::kernel
