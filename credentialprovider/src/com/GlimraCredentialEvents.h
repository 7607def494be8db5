// The events a wrapped system credential reports field changes to: each is
// passed to LogonUI's events with the wrapper credential in place of the
// system one, which LogonUI never sees.
#pragma once

#include "com/ReferenceCounted.h"
#include "platform/CredentialProvider.h"
#include "unmanaged/exceptions/ExceptionRecords.h"

namespace zandrel {

class GlimraCredentialEvents final
    : public ReferenceCounted<GlimraCredentialEvents, ICredentialProviderCredentialEvents> {
 public:
  // Neither is counted: the credential holds this object and LogonUI's
  // events, and detaches this object before it lets either go.
  GlimraCredentialEvents(ICredentialProviderCredential* credential,
                         ICredentialProviderCredentialEvents* logonEvents) noexcept
      : credential_(credential), logonEvents_(logonEvents) {}
  // A late call from the system credential then answers E_FAIL.
  void Detach() noexcept {
    credential_ = nullptr;
    logonEvents_ = nullptr;
  }

  HRESULT QueryInterface(REFIID interfaceId, void** object) override;
  HRESULT SetFieldState(ICredentialProviderCredential* credential, DWORD fieldId,
                        CREDENTIAL_PROVIDER_FIELD_STATE state) override;
  HRESULT SetFieldInteractiveState(ICredentialProviderCredential* credential, DWORD fieldId,
                                   CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE state) override;
  HRESULT SetFieldString(ICredentialProviderCredential* credential, DWORD fieldId,
                         LPCWSTR text) override;
  HRESULT SetFieldCheckbox(ICredentialProviderCredential* credential, DWORD fieldId, BOOL checked,
                           LPCWSTR label) override;
  HRESULT SetFieldBitmap(ICredentialProviderCredential* credential, DWORD fieldId,
                         HBITMAP bitmap) override;
  HRESULT SetFieldComboBoxSelectedItem(ICredentialProviderCredential* credential, DWORD fieldId,
                                       DWORD selectedItem) override;
  HRESULT DeleteFieldComboBoxItem(ICredentialProviderCredential* credential, DWORD fieldId,
                                  DWORD item) override;
  HRESULT AppendFieldComboBoxItem(ICredentialProviderCredential* credential, DWORD fieldId,
                                  LPCWSTR item) override;
  HRESULT SetFieldSubmitButton(ICredentialProviderCredential* credential, DWORD fieldId,
                               DWORD adjacentTo) override;
  HRESULT OnCreatingWindow(HWND* owner) override;

 private:
  // E_FAIL unless bound; else `call` on LogonUI's events with the wrapper.
  template <typename Call>
  HRESULT PassOn(const SourceSite& site, Call call);

  ICredentialProviderCredential* credential_;
  ICredentialProviderCredentialEvents* logonEvents_;
};

}  // namespace zandrel
