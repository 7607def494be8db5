// One tile of the fake password provider.
#pragma once

#include <atomic>
#include <string>

#include "logonuihost/FakePasswordProvider.h"
#include "platform/ComRef.h"

namespace logonuihost {

// Starts with one reference, which belongs to whoever made it, and deletes itself when the last
// one goes; it must therefore be created with new and never deleted directly. It may outlive the
// provider that made it if a caller still holds a reference, but not the owner.
class FakeCredential final : public ICredentialProviderCredential {
 public:
  FakeCredential(FakePasswordProvider& owner, DWORD tile, std::wstring userName);
  ~FakeCredential();
  FakeCredential(const FakeCredential&) = delete;
  FakeCredential& operator=(const FakeCredential&) = delete;

  HRESULT QueryInterface(REFIID interfaceId, void** object) override;
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override;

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
  HRESULT GetSerialization(CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE* response,
                           CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* serialization,
                           LPWSTR* optionalStatusText,
                           CREDENTIAL_PROVIDER_STATUS_ICON* optionalStatusIcon) override;
  HRESULT ReportResult(NTSTATUS status, NTSTATUS subStatus, LPWSTR* optionalStatusText,
                       CREDENTIAL_PROVIDER_STATUS_ICON* optionalStatusIcon) override;

 private:
  // Runs at the start of the provider-defined methods. A failing result must be returned at once,
  // and an armed failure may also leave as an exception.
  HRESULT Enter(const char* call, const std::string& arguments = {});

  // Used until the very end of the destructor.
  FakePasswordProvider& owner_;
  // Position in the owner's list of users, fixed for life; it also selects the entry that
  // SetTileEvents changes.
  const DWORD tile_;
  // Starts as the owner's configured name and is replaced when the user name field is set.
  std::wstring userName_;
  // Wiped before it is released or replaced.
  std::wstring password_;
  // Empty unless advised; the destructor uses that to decide whether the owner's entry needs
  // clearing.
  platform::ComRef<ICredentialProviderCredentialEvents> events_;
  // Atomic, so references may be taken and dropped on different threads; the other members have no
  // such protection.
  std::atomic<ULONG> references_{1};
};

}  // namespace logonuihost
