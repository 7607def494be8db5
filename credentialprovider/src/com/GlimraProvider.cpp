#include "com/GlimraProvider.h"

#include <atomic>
#include <new>

#include "com/ComCallGuard.h"
#include "com/ComModule.h"
#include "com/WipedText.h"
#include "platform/ObjIdl.h"
#include "platform/WinMemory.h"
#include "platform/WinShellStrings.h"
#include "unmanaged/accounts/WinAccount.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"

namespace zandrel {

using platform::ComRef;

namespace {

// The provider that is the controller's current one, holding the reference
// that keeps it alive.
std::atomic<GlimraProvider*> currentProvider{nullptr};
// Whether a provider of this process has initialised the settings.
std::atomic<bool> settingsInitialized{false};

LPWSTR Duplicate(const wchar_t* text) {
  LPWSTR copy = StrDupW(text);
  if (copy == nullptr) ZANDREL_THROW_LOCALALLOC("zandrel::GlimraProvider::OnLogonCredentials");
  return copy;
}

}  // namespace

GlimraProvider::~GlimraProvider() {
  ReleaseWrappers();
  Forget(pending_);
}

void GlimraProvider::ReleaseCurrent() noexcept {
  // The current provider's own reference goes with `current`.
  if (const auto current = ComRef<GlimraProvider>::Adopt(currentProvider.exchange(nullptr))) {
    SetComModuleLogonProvider(nullptr);
  }
}

void GlimraProvider::BecomeCurrent() {
  AddRef();
  SetComModuleLogonProvider(this);
  // The reference just taken stays with the current provider; the one the
  // provider before it held goes.
  ComRef<GlimraProvider>::Adopt(currentProvider.exchange(this)).Reset();
}

void GlimraProvider::Forget(Pending& pending) noexcept {
  WipeAndFreeLocal(pending.password);
  LocalFree(pending.userName);
  LocalFree(pending.domain);
  pending = {};
}

void GlimraProvider::ReleaseWrappers() noexcept { wrappers_.clear(); }

HRESULT GlimraProvider::QueryInterface(REFIID interfaceId, void** object) {
  return AnswerInterface(interfaceId, IID_ICredentialProvider, object);
}

HRESULT GlimraProvider::SetUsageScenario(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario,
                                         DWORD flags) {
  return GuardComCall(GLIMRA_COM_SITE("zandrel::GlimraProvider::SetUsageScenario"), [&] {
    wrapped_.Reset();
    ComRef<ICredentialProvider> system;
    HRESULT result = GuardComCall(GLIMRA_COM_SITE("zandrel::GlimraProvider::SetUsageScenario"), [&] {
      return CoCreateInstance(CLSID_PasswordCredentialProvider, nullptr, CLSCTX_ALL,
                              IID_ICredentialProvider, system.PutVoid());
    });
    if (SUCCEEDED(result)) {
      result = GuardComCall(GLIMRA_COM_SITE("zandrel::GlimraProvider::SetUsageScenario"),
                            [&] { return system->SetUsageScenario(scenario, flags); });
    }
    if (FAILED(result)) return result;
    wrapped_ = std::move(system);
    if (!settingsInitialized) {
      InitializeComModuleSettings();
      settingsInitialized = true;
    }
    BecomeCurrent();
    return result;
  });
}

HRESULT GlimraProvider::SetSerialization(
    const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* serialization) {
  return GuardComCall(GLIMRA_COM_SITE("zandrel::GlimraProvider::SetSerialization"), [&] {
    return wrapped_ == nullptr ? E_UNEXPECTED : wrapped_->SetSerialization(serialization);
  });
}

HRESULT GlimraProvider::Advise(ICredentialProviderEvents* events, UINT_PTR adviseContext) {
  return GuardComCall(GLIMRA_COM_SITE("zandrel::GlimraProvider::Advise"), [&] {
    {
      std::lock_guard guard(lock_);
      events_ = ComRef<ICredentialProviderEvents>(events);
      adviseContext_ = adviseContext;
    }
    return wrapped_ == nullptr ? E_UNEXPECTED : wrapped_->Advise(events, adviseContext);
  });
}

HRESULT GlimraProvider::UnAdvise() {
  return GuardComCall(GLIMRA_COM_SITE("zandrel::GlimraProvider::UnAdvise"), [&] {
    ComRef<ICredentialProviderEvents> events;
    {
      std::lock_guard guard(lock_);
      events.Swap(events_);
    }
    // Released outside the lock, and before the system provider lets go of
    // its own reference.
    events.Reset();
    return wrapped_ == nullptr ? E_UNEXPECTED : wrapped_->UnAdvise();
  });
}

HRESULT GlimraProvider::GetFieldDescriptorCount(DWORD* count) {
  return GuardComCall(GLIMRA_COM_SITE("zandrel::GlimraProvider::GetFieldDescriptorCount"), [&] {
    if (wrapped_ == nullptr) return E_UNEXPECTED;
    if (count == nullptr) return E_INVALIDARG;
    const HRESULT result = wrapped_->GetFieldDescriptorCount(&fieldCount_);
    if (SUCCEEDED(result)) *count = fieldCount_;
    return result;
  });
}

HRESULT GlimraProvider::GetFieldDescriptorAt(DWORD index,
                                             CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR** descriptor) {
  return GuardComCall(GLIMRA_COM_SITE("zandrel::GlimraProvider::GetFieldDescriptorAt"), [&] {
    if (wrapped_ == nullptr) return E_UNEXPECTED;
    if (descriptor == nullptr || index >= fieldCount_) return E_INVALIDARG;
    const HRESULT result = wrapped_->GetFieldDescriptorAt(index, descriptor);
    if (SUCCEEDED(result) && *descriptor != nullptr) {
      if ((*descriptor)->guidFieldType == CPFG_LOGON_USERNAME) {
        userNameField_ = (*descriptor)->dwFieldID;
      } else if ((*descriptor)->guidFieldType == CPFG_LOGON_PASSWORD) {
        passwordField_ = (*descriptor)->dwFieldID;
      }
    }
    return result;
  });
}

HRESULT GlimraProvider::GetCredentialCount(DWORD* count, DWORD* defaultCredential,
                                           BOOL* autoLogonWithDefault) {
  return GuardComCall(GLIMRA_COM_SITE("zandrel::GlimraProvider::GetCredentialCount"), [&] {
    // The old tiles go first, so that no failure below leaves them behind.
    ReleaseWrappers();
    if (wrapped_ == nullptr) return E_UNEXPECTED;
    if (count == nullptr || defaultCredential == nullptr || autoLogonWithDefault == nullptr)
      return E_INVALIDARG;
    DWORD fields = 0;
    if (const HRESULT result = GetFieldDescriptorCount(&fields); FAILED(result)) return result;
    DWORD tiles = 0;
    DWORD defaultTile = CREDENTIAL_PROVIDER_NO_DEFAULT;
    BOOL autoLogon = FALSE;
    const HRESULT result = GuardComCall(
        GLIMRA_COM_SITE("zandrel::GlimraProvider::GetCredentialCount"),
        [&] { return wrapped_->GetCredentialCount(&tiles, &defaultTile, &autoLogon); });
    if (FAILED(result)) return result;
    WrapTiles(tiles, defaultTile, autoLogon);
    // A default among the tiles that could not be wrapped names no tile.
    if (defaultTile >= wrappers_.size()) {
      defaultTile = CREDENTIAL_PROVIDER_NO_DEFAULT;
      autoLogon = FALSE;
    }
    *count = static_cast<DWORD>(wrappers_.size());
    *defaultCredential = defaultTile;
    *autoLogonWithDefault = autoLogon;
    return result;
  });
}

void GlimraProvider::WrapTiles(DWORD tiles, DWORD& defaultTile, BOOL& autoLogon) {
  const bool unlock = ComModuleController().GetUnlockMode() == LogonAppController::kUnlockScenario;
  // Decided once: an enumeration that may fill a delivered password neither
  // starts the UI thread nor names an account to verify, also for the tiles
  // after the user's.
  std::uint64_t offered = 0;
  {
    std::lock_guard guard(lock_);
    if (pending_.userName != nullptr && pending_.password != nullptr) offered = pending_.delivery;
  }
  bool named = false;
  for (DWORD i = 0; i < tiles; ++i) {
    auto wrapper = ComRef<GlimraCredential>::Adopt(new (std::nothrow) GlimraCredential);
    if (!wrapper) break;
    ComRef<ICredentialProviderCredential> system;
    HRESULT status = GuardComCall(GLIMRA_COM_SITE("zandrel::GlimraProvider::GetCredentialCount"),
                                  [&] { return wrapped_->GetCredentialAt(i, system.Put()); });
    if (SUCCEEDED(status) && !system) status = E_POINTER;
    if (SUCCEEDED(status)) status = wrapper->Initialize(system.Get(), passwordField_);
    if (FAILED(status)) break;
    wrappers_.push_back(wrapper);

    LPWSTR userName = nullptr;
    if (FAILED(wrapper->GetStringValue(userNameField_, &userName))) continue;
    named = true;
    if (offered != 0) {
      if (FillPendingPassword(*wrapper, userName)) {
        defaultTile = i;
        autoLogon = TRUE;
      }
    } else if (unlock) {
      ComModuleController().SetAccountToVerifyByName(userName);
    }
    CoTaskMemFree(userName);
  }
  // A delivery is offered to one enumeration: kept for later, credentials
  // whose user has no tile would hold the face-logon tile back for good and
  // keep the password in memory.
  const bool untaken = offered != 0 && ForgetUntaken(offered);
  if (named && (offered == 0 || untaken)) StartComModuleUIThread();
}

bool GlimraProvider::ForgetUntaken(std::uint64_t offered) noexcept {
  Pending untaken;
  {
    std::lock_guard guard(lock_);
    // A delivery that arrived during the enumeration was not offered yet.
    if (pending_.delivery != offered) return false;
    untaken = pending_;
    pending_ = {};
  }
  Forget(untaken);
  return true;
}

bool GlimraProvider::FillPendingPassword(GlimraCredential& tile, LPCWSTR userName) {
  Pending matched;
  {
    std::lock_guard guard(lock_);
    if (pending_.userName == nullptr || StrCmpW(userName, pending_.userName) != 0) return false;
    // Taken out whether or not the tile takes the password: a delivery is
    // used once.
    matched = pending_;
    pending_ = {};
  }
  const bool filled = SUCCEEDED(tile.SetStringValue(passwordField_, matched.password));
  Forget(matched);
  if (filled) {
    // One read of the field just filled is part of the calls the system
    // credential is defined to see after a fill, so it stays; the copy
    // serves nothing else and is wiped at once.
    LPWSTR readBack = nullptr;
    if (SUCCEEDED(tile.GetStringValue(passwordField_, &readBack))) WipeAndFreeTask(readBack);
  }
  return filled;
}

HRESULT GlimraProvider::GetCredentialAt(DWORD index, ICredentialProviderCredential** credential) {
  return GuardComCall(GLIMRA_COM_SITE("zandrel::GlimraProvider::GetCredentialAt"), [&] {
    if (credential == nullptr || index >= wrappers_.size()) return E_INVALIDARG;
    return wrappers_[index]->QueryInterface(IID_ICredentialProviderCredential,
                                            reinterpret_cast<void**>(credential));
  });
}

void GlimraProvider::OnLogonCredentials(LogonCredentials credentials) try {
  const WinAccount account = WinAccount::LookupSid(credentials.sid);
  Pending delivered;
  try {
    delivered.userName = Duplicate(account.GetUserName().c_str());
    delivered.domain = Duplicate(account.GetDomain().c_str());
    delivered.password = Duplicate(credentials.password.text.c_str());
  } catch (...) {
    Forget(delivered);
    throw;
  }
  ComRef<ICredentialProviderEvents> events;
  UINT_PTR context = 0;
  {
    std::lock_guard guard(lock_);
    delivered.delivery = ++deliveries_;
    std::swap(pending_, delivered);
    events = events_;
    context = adviseContext_;
  }
  Forget(delivered);
  if (events) events->CredentialsChanged(context);
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
