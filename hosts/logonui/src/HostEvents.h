// The events objects the host hands to the module: the provider's, which
// wakes the host when the credentials changed, and the tiles', which only
// counts the field changes the tiles report.
#pragma once

#include <atomic>

#include "platform/CredentialProvider.h"

namespace logonuihost {

// A reference-counted object of the host that is not a module's: freed when
// the last reference goes.
template <typename Interface>
class HostObject : public Interface {
 public:
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~HostObject() = default;
  HRESULT Answer(REFIID interfaceId, REFIID own, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (interfaceId != IID_IUnknown && interfaceId != own) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<Interface*>(this);
    return S_OK;
  }

 private:
  std::atomic<ULONG> references_{1};
};

class HostProviderEvents final : public HostObject<ICredentialProviderEvents> {
 public:
  HostProviderEvents();
  ~HostProviderEvents() override;

  HRESULT QueryInterface(REFIID interfaceId, void** object) override {
    return Answer(interfaceId, IID_ICredentialProviderEvents, object);
  }
  // May come from any thread: records the context and wakes the host.
  HRESULT CredentialsChanged(UINT_PTR adviseContext) override;

  // WAIT_OBJECT_0 when CredentialsChanged came within the time.
  DWORD Wait(DWORD milliseconds);
  UINT_PTR LastContext() const { return lastContext_; }
  int Count() const { return count_; }

 private:
  HANDLE changed_;
  std::atomic<UINT_PTR> lastContext_{0};
  std::atomic<int> count_{0};
};

class HostTileEvents final : public HostObject<ICredentialProviderCredentialEvents> {
 public:
  HRESULT QueryInterface(REFIID interfaceId, void** object) override {
    return Answer(interfaceId, IID_ICredentialProviderCredentialEvents, object);
  }
  HRESULT SetFieldState(ICredentialProviderCredential*, DWORD,
                        CREDENTIAL_PROVIDER_FIELD_STATE) override {
    return Count();
  }
  HRESULT SetFieldInteractiveState(ICredentialProviderCredential*, DWORD,
                                   CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE) override {
    return Count();
  }
  HRESULT SetFieldString(ICredentialProviderCredential*, DWORD, LPCWSTR) override {
    return Count();
  }
  HRESULT SetFieldCheckbox(ICredentialProviderCredential*, DWORD, BOOL, LPCWSTR) override {
    return Count();
  }
  HRESULT SetFieldBitmap(ICredentialProviderCredential*, DWORD, HBITMAP) override {
    return Count();
  }
  HRESULT SetFieldComboBoxSelectedItem(ICredentialProviderCredential*, DWORD, DWORD) override {
    return Count();
  }
  HRESULT DeleteFieldComboBoxItem(ICredentialProviderCredential*, DWORD, DWORD) override {
    return Count();
  }
  HRESULT AppendFieldComboBoxItem(ICredentialProviderCredential*, DWORD, LPCWSTR) override {
    return Count();
  }
  HRESULT SetFieldSubmitButton(ICredentialProviderCredential*, DWORD, DWORD) override {
    return Count();
  }
  HRESULT OnCreatingWindow(HWND* owner) override {
    if (owner != nullptr) *owner = nullptr;
    return Count();
  }

  int FieldChanges() const { return changes_; }

 private:
  HRESULT Count() {
    ++changes_;
    return S_OK;
  }
  std::atomic<int> changes_{0};
};

}  // namespace logonuihost
