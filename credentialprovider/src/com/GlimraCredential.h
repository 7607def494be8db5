// One tile of the system password provider as LogonUI sees it: every call is
// passed to the system credential, so the tile looks and behaves like the
// system's own, while the provider can fill the password into it and its
// events name this wrapper rather than the hidden system credential.
#pragma once

#include "com/ComObjectCount.h"
#include "com/GlimraCredentialEvents.h"
#include "com/ReferenceCounted.h"
#include "platform/ComRef.h"
#include "platform/CredentialProvider.h"
#include "unmanaged/exceptions/ExceptionRecords.h"

namespace zandrel {

class GlimraCredential final
    : public ReferenceCounted<GlimraCredential, ICredentialProviderCredential> {
 public:
  GlimraCredential() = default;
  ~GlimraCredential();
  GlimraCredential(const GlimraCredential&) = delete;
  GlimraCredential& operator=(const GlimraCredential&) = delete;

  // Takes the system credential (with a reference of its own) and the
  // provider's password field. The field is kept rather than the provider,
  // which LogonUI may release before the tile.
  HRESULT Initialize(ICredentialProviderCredential* wrapped, DWORD passwordField);

  HRESULT QueryInterface(REFIID interfaceId, void** object) override;
  HRESULT Advise(ICredentialProviderCredentialEvents* events) override;
  HRESULT UnAdvise() override;
  HRESULT SetSelected(BOOL* autoLogon) override;
  HRESULT SetDeselected() override;
  HRESULT GetFieldState(DWORD fieldId, CREDENTIAL_PROVIDER_FIELD_STATE* state,
                        CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE* interactiveState) override;
  HRESULT GetStringValue(DWORD fieldId, LPWSTR* value) override;
  HRESULT GetBitmapValue(DWORD fieldId, HBITMAP* bitmap) override;
  HRESULT GetCheckboxValue(DWORD fieldId, BOOL* checked, LPWSTR* label) override;
  HRESULT GetSubmitButtonValue(DWORD fieldId, DWORD* adjacentTo) override;
  HRESULT GetComboBoxValueCount(DWORD fieldId, DWORD* itemCount, DWORD* selectedItem) override;
  HRESULT GetComboBoxValueAt(DWORD fieldId, DWORD item, LPWSTR* value) override;
  HRESULT SetStringValue(DWORD fieldId, LPCWSTR value) override;
  HRESULT SetCheckboxValue(DWORD fieldId, BOOL checked) override;
  HRESULT SetComboBoxSelectedValue(DWORD fieldId, DWORD selectedItem) override;
  HRESULT CommandLinkClicked(DWORD fieldId) override;
  // Reads the password field first, as the tile's own value; the text is
  // wiped and freed at once, never kept.
  HRESULT GetSerialization(CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE* response,
                           CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* serialization,
                           LPWSTR* optionalStatusText,
                           CREDENTIAL_PROVIDER_STATUS_ICON* optionalStatusIcon) override;
  HRESULT ReportResult(NTSTATUS status, NTSTATUS subStatus, LPWSTR* optionalStatusText,
                       CREDENTIAL_PROVIDER_STATUS_ICON* optionalStatusIcon) override;

 private:
  // E_UNEXPECTED until initialised; else `call` on the system credential.
  template <typename Call>
  HRESULT Forward(const SourceSite& site, Call call);
  void DropEvents() noexcept;

  CountedComObject counted_;
  platform::ComRef<GlimraCredentialEvents> eventsWrapper_;
  platform::ComRef<ICredentialProviderCredentialEvents> logonEvents_;
  platform::ComRef<ICredentialProviderCredential> wrapped_;
  DWORD passwordField_ = 0;
};

}  // namespace zandrel
