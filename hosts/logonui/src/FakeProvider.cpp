/*
 * Acts as a password provider with a fixed table of three fields and one tile for each user the
 * owner lists. SetUsageScenario builds the tiles, so until it has run GetCredentialCount reports
 * none and GetCredentialAt refuses every index. Calls other than the reference-counting ones are
 * passed to the owner's Enter before anything else, which logs them and may make them fail. Field
 * descriptors are handed out in task memory, and tiles as counted references.
 */
#include "src/FakeProvider.h"

#include <iterator>
#include <new>

#include "platform/ObjIdl.h"

namespace logonuihost {

namespace {

// The fixed part of a field descriptor; the identifier is not stored because it is the row's
// index.
struct FieldRow {
  CREDENTIAL_PROVIDER_FIELD_TYPE type;
  const wchar_t* label;
  GUID fieldType;
};

// Indexed by field identifier.
constexpr FieldRow kFields[] = {
    {CPFT_EDIT_TEXT, L"User name", CPFG_LOGON_USERNAME},
    {CPFT_PASSWORD_TEXT, L"Password", CPFG_LOGON_PASSWORD},
    {CPFT_SUBMIT_BUTTON, L"Submit", GUID{}},
};
// Catches an identifier added without a row, or the reverse. It does not check the order of the
// rows.
static_assert(std::size(kFields) == kFieldCount);

// Makes Enter leave the tile out of the log line. A failure armed for one particular tile does not
// match such a call.
constexpr DWORD kNoTile = kAnyTile;

}  // namespace

FakeProvider::FakeProvider(FakePasswordProvider& owner) : owner_(owner) { owner_.ObjectMade(); }

// This body runs before the members are destroyed, so the owner hears of the provider's end before
// that of any tile released with it.
FakeProvider::~FakeProvider() { owner_.ObjectDeleted(); }

HRESULT FakeProvider::QueryInterface(REFIID interfaceId, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (interfaceId != IID_IUnknown && interfaceId != IID_ICredentialProvider) return E_NOINTERFACE;
  AddRef();
  *object = static_cast<ICredentialProvider*>(this);
  return S_OK;
}

ULONG FakeProvider::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT FakeProvider::SetUsageScenario(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, DWORD flags) {
  if (const HRESULT result = owner_.Enter(
          "SetUsageScenario", kNoTile,
          std::to_string(static_cast<int>(scenario)) + " " + std::to_string(flags));
      FAILED(result))
    return result;
  // A repeated call starts afresh: the new tiles have the owner's user names and no password,
  // whatever was typed into the old ones. An old tile that a caller still references lives on
  // outside this list.
  tiles_.clear();
  const std::vector<std::wstring>& users = owner_.TileUsers();
  for (DWORD tile = 0; tile < users.size(); ++tile) {
    auto credential = platform::ComRef<FakeCredential>::Adopt(
        new (std::nothrow) FakeCredential(owner_, tile, users[tile]));
    // Tiles made before the failure stay in the list.
    if (!credential) return E_OUTOFMEMORY;
    tiles_.push_back(std::move(credential));
  }
  return S_OK;
}

HRESULT FakeProvider::SetSerialization(const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION*) {
  if (const HRESULT result = owner_.Enter("SetSerialization", kNoTile, {}); FAILED(result))
    return result;
  return E_NOTIMPL;
}

HRESULT FakeProvider::Advise(ICredentialProviderEvents* events, UINT_PTR adviseContext) {
  // The context goes only into the log; the object itself keeps just the events pointer.
  if (const HRESULT result = owner_.Enter("Advise", kNoTile, std::to_string(adviseContext));
      FAILED(result))
    return result;
  events_ = platform::ComRef<ICredentialProviderEvents>(events);
  return S_OK;
}

HRESULT FakeProvider::UnAdvise() {
  if (const HRESULT result = owner_.Enter("UnAdvise", kNoTile, {}); FAILED(result)) return result;
  events_.Reset();
  return S_OK;
}

HRESULT FakeProvider::GetFieldDescriptorCount(DWORD* count) {
  if (const HRESULT result = owner_.Enter("GetFieldDescriptorCount", kNoTile, {}); FAILED(result))
    return result;
  if (count == nullptr) return E_INVALIDARG;
  *count = kFieldCount;
  return S_OK;
}

HRESULT FakeProvider::GetFieldDescriptorAt(DWORD index,
                                           CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR** descriptor) {
  if (const HRESULT result = owner_.Enter("GetFieldDescriptorAt", kNoTile, std::to_string(index));
      FAILED(result))
    return result;
  if (descriptor == nullptr || index >= kFieldCount) return E_INVALIDARG;
  *descriptor = static_cast<CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR*>(
      CoTaskMemAlloc(sizeof(CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR)));
  // The descriptor and its label are two separate blocks, and the caller frees both, as
  // ReadFieldDescriptors does.
  if (*descriptor == nullptr) return E_OUTOFMEMORY;
  const FieldRow& row = kFields[index];
  **descriptor = {index, row.type, TaskMemoryText(row.label), row.fieldType};
  return S_OK;
}

HRESULT FakeProvider::GetCredentialCount(DWORD* count, DWORD* defaultCredential,
                                         BOOL* autoLogonWithDefault) {
  if (const HRESULT result = owner_.Enter("GetCredentialCount", kNoTile, {}); FAILED(result))
    return result;
  // All three outputs are required. With no default tile and no auto-logon, LogonUIHost::Enumerate
  // takes the tiles but does not ask any of them for a serialisation.
  if (count == nullptr || defaultCredential == nullptr || autoLogonWithDefault == nullptr)
    return E_INVALIDARG;
  *count = static_cast<DWORD>(tiles_.size());
  *defaultCredential = CREDENTIAL_PROVIDER_NO_DEFAULT;
  *autoLogonWithDefault = FALSE;
  return S_OK;
}

HRESULT FakeProvider::GetCredentialAt(DWORD index, ICredentialProviderCredential** credential) {
  // The index is passed both as tile and as argument, so a failure can be armed for one tile;
  // index 1 is logged as "GetCredentialAt tile 1 1".
  if (const HRESULT result = owner_.Enter("GetCredentialAt", index, std::to_string(index));
      FAILED(result))
    return result;
  if (credential == nullptr || index >= tiles_.size()) return E_INVALIDARG;
  // The caller gets a reference of its own, so the tile stays valid for it even after the list is
  // rebuilt.
  return tiles_[index]->QueryInterface(IID_ICredentialProviderCredential,
                                       reinterpret_cast<void**>(credential));
}

}  // namespace logonuihost
