/*
 * Drives the module through pointers filled in stages: Load takes the class objects, Start the
 * provider and Enumerate the tiles. RunFilter needs only Load. Each enumeration replaces the tiles
 * of the one before, and a finished serialisation is decoded into the two member strings before
 * its buffer is wiped. Finish goes the other way, because a reference released after FreeLibrary
 * would call into code that is gone.
 */
#include "logonuihost/LogonUIHost.h"

#include <string.h>

#include "logonuihost/FieldDescriptors.h"
#include "platform/ObjIdl.h"
#include "platform/WinHandle.h"
#include "platform/WinSynch.h"
#include "src/HostEvents.h"
#include "src/WipedString.h"

namespace logonuihost {

namespace {

// The context the host gives with Advise, so that CredentialsChanged can be
// checked to carry it back.
constexpr UINT_PTR kAdviseContext = 0x5EED;

// A foreign provider beside the password provider, which the filter must
// leave as it is.
constexpr CLSID kSmartCardProvider = {
    0x8FD7E19C, 0x3BF7, 0x489B, {0xA7, 0x2C, 0x84, 0x6A, 0xB3, 0x67, 0x8C, 0x96}};

using GetClassObjectEntry = HRESULT (*)(REFCLSID, REFIID, void**);
using CanUnloadNowEntry = HRESULT (*)();

// The next zero-terminated UTF-16LE text of a serialisation, from `offset`.
std::wstring NextText(const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION& serialization,
                      ULONG& offset) {
  std::wstring text;
  // Room for the rest at once: growing would leave copies of a password in
  // the blocks it let go.
  text.reserve((serialization.cbSerialization - offset) / 2);
  // Stops at a zero unit or when fewer than two bytes are left, so offset never passes the end and
  // a stray last byte is ignored. With "ann" and "pw" in 14 bytes, the first call moves offset
  // from 0 to 8 and the second from 8 to 14.
  while (offset + 1 < serialization.cbSerialization) {
    const BYTE* unit = serialization.rgbSerialization + offset;
    offset += 2;
    const auto value = static_cast<wchar_t>(unit[0] | (unit[1] << 8));
    if (value == 0) break;
    text.push_back(value);
  }
  return text;
}

}  // namespace

LogonUIHost::LogonUIHost()
    : providerEvents_(platform::ComRef<HostProviderEvents>::Adopt(new HostProviderEvents)),
      tileEvents_(platform::ComRef<HostTileEvents>::Adopt(new HostTileEvents)) {}

LogonUIHost::~LogonUIHost() {
  // After an earlier Finish this finds nothing left to release. The serialised texts outlast
  // Finish, so they are wiped separately.
  Finish();
  ForgetSerialisation();
}

// When a later step fails, the module stays loaded and whatever was taken stays held until Finish.
HRESULT LogonUIHost::Load(const std::wstring& moduleName) {
  module_ = LoadLibraryW(moduleName.c_str());
  if (module_ == nullptr) return HRESULT_FROM_WIN32(GetLastError());
  const auto getClassObject =
      reinterpret_cast<GetClassObjectEntry>(GetProcAddress(module_, "DllGetClassObject"));
  canUnloadNow_ = reinterpret_cast<CanUnloadNowEntry>(GetProcAddress(module_, "DllCanUnloadNow"));
  if (getClassObject == nullptr || canUnloadNow_ == nullptr)
    return HRESULT_FROM_WIN32(GetLastError());
  if (const HRESULT result =
          getClassObject(kModuleProviderClass, IID_IClassFactory, providerClass_.PutVoid());
      FAILED(result))
    return result;
  return getClassObject(kModuleFilterClass, IID_IClassFactory, filterClass_.PutVoid());
}

HRESULT LogonUIHost::RunFilter(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario,
                               std::vector<BOOL>& allow) {
  if (filterClass_ == nullptr) return E_UNEXPECTED;
  platform::ComRef<ICredentialProviderFilter> filter;
  if (const HRESULT result = filterClass_->CreateInstance(nullptr, IID_ICredentialProviderFilter,
                                                          filter.PutVoid());
      FAILED(result))
    return result;
  GUID providers[] = {CLSID_PasswordCredentialProvider, kSmartCardProvider};
  // Both start as allowed, in the order of the array above: allow[0] is the password provider and
  // allow[1] the foreign one. Whatever differs afterwards is the filter's doing.
  allow.assign(std::size(providers), TRUE);
  return filter->Filter(scenario, 0, providers, allow.data(), static_cast<DWORD>(allow.size()));
}

HRESULT LogonUIHost::Start(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario) {
  if (providerClass_ == nullptr) return E_UNEXPECTED;
  if (const HRESULT result =
          providerClass_->CreateInstance(nullptr, IID_ICredentialProvider, provider_.PutVoid());
      FAILED(result))
    return result;
  // A failure from here on leaves provider_ set, and Finish releases it.
  if (const HRESULT result = provider_->SetUsageScenario(scenario, 0); FAILED(result))
    return result;
  if (const HRESULT result = provider_->Advise(providerEvents_.Get(), kAdviseContext);
      FAILED(result))
    return result;
  return ReadFieldDescriptors(*provider_);
}

LogonUIHost::Enumeration LogonUIHost::Enumerate() {
  Enumeration enumeration;
  if (provider_ == nullptr) return enumeration;
  // The old tiles are unadvised and released before the provider is asked for its new count.
  ReleaseTiles();
  enumeration.result = provider_->GetCredentialCount(&enumeration.count, &enumeration.defaultTile,
                                                     &enumeration.autoLogon);
  if (FAILED(enumeration.result)) return enumeration;
  for (DWORD index = 0; index < enumeration.count; ++index) {
    platform::ComRef<ICredentialProviderCredential> tile;
    if (FAILED(provider_->GetCredentialAt(index, tile.Put()))) tile.Reset();
    if (tile) {
      ++enumeration.tilesTaken;
      tile->Advise(tileEvents_.Get());
    }
    // A tile that could not be had is stored as an empty entry, so positions still match the
    // provider's indexes, which defaultTile and Tile depend on. With three tiles of which the
    // second fails, tiles_ has 3 entries and tilesTaken is 2.
    tiles_.push_back(std::move(tile));
  }
  // The range check also rules out CREDENTIAL_PROVIDER_NO_DEFAULT, which is the largest DWORD, and
  // the last test rules out an empty entry.
  if (enumeration.autoLogon && enumeration.defaultTile < tiles_.size() &&
      tiles_[enumeration.defaultTile]) {
    enumeration.serialised = true;
    enumeration.serialisationResult = Serialise(*tiles_[enumeration.defaultTile]);
  }
  return enumeration;
}

bool LogonUIHost::AwaitCredentialsChanged(DWORD milliseconds) {
  return providerEvents_->Wait(milliseconds) == WAIT_OBJECT_0;
}

bool LogonUIHost::WaitForCredentialsChanged(DWORD milliseconds, Enumeration& enumeration) {
  // Several changes signalled before this call lead to a single enumeration.
  if (!AwaitCredentialsChanged(milliseconds)) return false;
  enumeration = Enumerate();
  return true;
}

HRESULT LogonUIHost::Serialise(ICredentialProviderCredential& tile) {
  CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE response = CPGSR_NO_CREDENTIAL_NOT_FINISHED;
  CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION serialization{};
  LPWSTR statusText = nullptr;
  CREDENTIAL_PROVIDER_STATUS_ICON statusIcon = CPSI_NONE;
  const HRESULT result =
      tile.GetSerialization(&response, &serialization, &statusText, &statusIcon);
  CoTaskMemFree(statusText);
  // The stored texts are replaced only by a finished credential; after any other answer those of
  // the previous serialisation remain.
  if (SUCCEEDED(result) && response == CPGSR_RETURN_CREDENTIAL_FINISHED) {
    ForgetSerialisation();
    ULONG offset = 0;
    serialisedUser_ = NextText(serialization, offset);
    serialisedPassword_ = NextText(serialization, offset);
  }
  // Done whatever the result was, since the buffer may hold a password even when it was not used.
  // explicit_bzero is used because the compiler may drop a plain memset just before a free.
  if (serialization.rgbSerialization != nullptr) {
    explicit_bzero(serialization.rgbSerialization, serialization.cbSerialization);
    CoTaskMemFree(serialization.rgbSerialization);
  }
  return result;
}

void LogonUIHost::ForgetSerialisation() {
  WipeString(serialisedUser_);
  WipeString(serialisedPassword_);
}

void LogonUIHost::ReleaseTiles() {
  for (platform::ComRef<ICredentialProviderCredential>& tile : tiles_) {
    // Unadvised before the release, so that a tile kept alive by some other reference is told to
    // let go of the host's events object.
    if (tile) tile->UnAdvise();
    tile.Reset();
  }
  tiles_.clear();
}

HRESULT LogonUIHost::Finish() {
  ReleaseTiles();
  if (provider_) provider_->UnAdvise();
  provider_.Reset();
  providerClass_.Reset();
  filterClass_.Reset();
  // This is also the answer when no module was loaded or Finish has already run.
  HRESULT canUnload = S_OK;
  // Asked only after the host has dropped its own references, so that they cannot be what keeps
  // the module busy. The module is freed whatever the answer.
  if (canUnloadNow_ != nullptr) canUnload = canUnloadNow_();
  // The pointer leads into the module, so it must not survive FreeLibrary; clearing it also keeps
  // a second Finish from calling it.
  canUnloadNow_ = nullptr;
  if (module_ != nullptr) FreeLibrary(module_);
  module_ = nullptr;
  return canUnload;
}

ICredentialProviderCredential* LogonUIHost::Tile(DWORD index) const {
  // Null stands both for an index out of range and for a tile that could not be had. The pointer
  // is borrowed and good only until the next enumeration or Finish.
  return index < tiles_.size() ? tiles_[index].Get() : nullptr;
}

UINT_PTR LogonUIHost::AdviseContext() const { return providerEvents_->LastContext(); }

int LogonUIHost::CredentialsChangedCount() const { return providerEvents_->Count(); }

}  // namespace logonuihost
