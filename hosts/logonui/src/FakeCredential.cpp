/*
 * Plays one logon tile with a user name, a password and a submit button. Apart from the
 * reference-counting methods, a call first goes through Enter, where the owner records it and may
 * answer with an armed failure; arguments are checked and state is touched only afterwards, so an
 * armed failure leaves the tile unchanged. Text given to SetStringValue comes back from
 * GetStringValue, and GetSerialization packs it into task memory that the caller frees. Advise and
 * UnAdvise keep the owner's view of the tile's events in step with events_. Operations on field
 * kinds the tile lacks end in E_NOTIMPL.
 */
#include "src/FakeCredential.h"

#include <cstring>

#include "platform/ObjIdl.h"
#include "src/WipedString.h"

namespace logonuihost {

namespace {

std::string Decimal(std::uint64_t value) { return std::to_string(value); }

// The serialised logon: user name and password, each with its terminator,
// as UTF-16 code units in task memory.
HRESULT Serialise(const std::wstring& userName, const std::wstring& password,
                  CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION& serialization) {
  // Both terminators count: "ann" and "pw" need 3 + 1 + 2 + 1 = 7 units, so 14 bytes.
  const std::size_t units = userName.size() + 1 + password.size() + 1;
  auto* bytes = static_cast<BYTE*>(CoTaskMemAlloc(units * sizeof(char16_t)));
  if (bytes == nullptr) return E_OUTOFMEMORY;
  BYTE* next = bytes;
  for (const std::wstring* text : {&userName, &password}) {
    // The bound takes in size() itself, so the last pass writes the terminator. The host's
    // NextText relies on it to tell where the user name ends and the password begins.
    for (std::size_t i = 0; i <= text->size(); ++i) {
      // The low byte goes first whatever the machine's own byte order: 0x0041 is stored as 41 00.
      const auto unit = static_cast<char16_t>(i < text->size() ? (*text)[i] : 0);
      *next++ = static_cast<BYTE>(unit & 0xFF);
      *next++ = static_cast<BYTE>(unit >> 8);
    }
  }
  // Filled in only once the allocation has succeeded, so on E_OUTOFMEMORY the structure stays as
  // the caller cleared it. From here on the buffer is the caller's to free.
  serialization.ulAuthenticationPackage = 0;
  serialization.clsidCredentialProvider = CLSID_PasswordCredentialProvider;
  serialization.cbSerialization = static_cast<ULONG>(units * sizeof(char16_t));
  serialization.rgbSerialization = bytes;
  return S_OK;
}

}  // namespace

FakeCredential::FakeCredential(FakePasswordProvider& owner, DWORD tile, std::wstring userName)
    : owner_(owner), tile_(tile), userName_(std::move(userName)) {
  // Paired with ObjectDeleted in the destructor, which is why the owner must outlive every tile.
  owner_.ObjectMade();
}

FakeCredential::~FakeCredential() {
  // A tile still advised clears its entry at the owner, because events_ goes with this object. A
  // tile already unadvised leaves the entry alone: by then another tile with the same index may
  // have set it.
  if (events_) owner_.SetTileEvents(tile_, nullptr);
  WipeString(password_);
  owner_.ObjectDeleted();
}

// Adds the tile's index, so that the owner can log it and match failures armed for this tile
// alone.
HRESULT FakeCredential::Enter(const char* call, const std::string& arguments) {
  return owner_.Enter(call, tile_, arguments);
}

HRESULT FakeCredential::QueryInterface(REFIID interfaceId, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // This method does not pass through Enter, so queries do not show up among the recorded calls
  // and cannot be made to fail.
  if (interfaceId != IID_IUnknown && interfaceId != IID_ICredentialProviderCredential)
    return E_NOINTERFACE;
  AddRef();
  *object = static_cast<ICredentialProviderCredential*>(this);
  return S_OK;
}

ULONG FakeCredential::Release() {
  const ULONG left = --references_;
  // The count is kept in a local because references_ no longer exists after the delete.
  if (left == 0) delete this;
  return left;
}

HRESULT FakeCredential::Advise(ICredentialProviderCredentialEvents* events) {
  if (const HRESULT result = Enter("Advise"); FAILED(result)) return result;
  events_ = platform::ComRef<ICredentialProviderCredentialEvents>(events);
  // The owner gets the bare pointer, so events_ and the owner's entry have to change together,
  // here as in UnAdvise.
  owner_.SetTileEvents(tile_, events);
  return S_OK;
}

HRESULT FakeCredential::UnAdvise() {
  if (const HRESULT result = Enter("UnAdvise"); FAILED(result)) return result;
  events_.Reset();
  owner_.SetTileEvents(tile_, nullptr);
  return S_OK;
}

HRESULT FakeCredential::SetSelected(BOOL* autoLogon) {
  if (const HRESULT result = Enter("SetSelected"); FAILED(result)) return result;
  if (autoLogon == nullptr) return E_INVALIDARG;
  *autoLogon = FALSE;
  return S_OK;
}

HRESULT FakeCredential::SetDeselected() { return Enter("SetDeselected"); }

HRESULT FakeCredential::GetFieldState(DWORD fieldId, CREDENTIAL_PROVIDER_FIELD_STATE* state,
                                      CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE* interactive) {
  if (const HRESULT result = Enter("GetFieldState", Decimal(fieldId)); FAILED(result))
    return result;
  // Both outputs are required, and nothing is written when the call is refused. The user name
  // shows whether or not the tile is selected; the password and the submit button show only on the
  // selected tile, with the focus on the password.
  if (state == nullptr || interactive == nullptr || fieldId >= kFieldCount) return E_INVALIDARG;
  *state = fieldId == kUserNameField ? CPFS_DISPLAY_IN_BOTH : CPFS_DISPLAY_IN_SELECTED_TILE;
  *interactive = fieldId == kPasswordField ? CPFIS_FOCUSED : CPFIS_NONE;
  return S_OK;
}

HRESULT FakeCredential::GetStringValue(DWORD fieldId, LPWSTR* value) {
  if (const HRESULT result = Enter("GetStringValue", Decimal(fieldId)); FAILED(result))
    return result;
  if (value == nullptr) return E_INVALIDARG;
  *value = nullptr;
  // The output is already null here, so a caller that frees it after a refused field, such as the
  // submit button, frees nothing.
  if (fieldId != kUserNameField && fieldId != kPasswordField) return E_INVALIDARG;
  *value = TaskMemoryText(fieldId == kUserNameField ? userName_ : password_);
  return *value != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT FakeCredential::GetBitmapValue(DWORD fieldId, HBITMAP* bitmap) {
  if (const HRESULT result = Enter("GetBitmapValue", Decimal(fieldId)); FAILED(result))
    return result;
  // Cleared even though the call is refused, so that the caller is not left with a stale handle.
  if (bitmap != nullptr) *bitmap = nullptr;
  return E_NOTIMPL;
}

HRESULT FakeCredential::GetCheckboxValue(DWORD fieldId, BOOL*, LPWSTR*) {
  if (const HRESULT result = Enter("GetCheckboxValue", Decimal(fieldId)); FAILED(result))
    return result;
  return E_NOTIMPL;
}

HRESULT FakeCredential::GetSubmitButtonValue(DWORD fieldId, DWORD* adjacentTo) {
  if (const HRESULT result = Enter("GetSubmitButtonValue", Decimal(fieldId)); FAILED(result))
    return result;
  // Only the submit field has a neighbour to report, and that is the password field.
  if (adjacentTo == nullptr || fieldId != kSubmitField) return E_INVALIDARG;
  *adjacentTo = kPasswordField;
  return S_OK;
}

HRESULT FakeCredential::GetComboBoxValueCount(DWORD fieldId, DWORD*, DWORD*) {
  if (const HRESULT result = Enter("GetComboBoxValueCount", Decimal(fieldId)); FAILED(result))
    return result;
  return E_NOTIMPL;
}

HRESULT FakeCredential::GetComboBoxValueAt(DWORD fieldId, DWORD item, LPWSTR*) {
  if (const HRESULT result =
          Enter("GetComboBoxValueAt", Decimal(fieldId) + " " + Decimal(item));
      FAILED(result))
    return result;
  return E_NOTIMPL;
}

HRESULT FakeCredential::SetStringValue(DWORD fieldId, LPCWSTR value) {
  // The value may be a password, so only its presence is recorded.
  if (const HRESULT result =
          Enter("SetStringValue", Decimal(fieldId) + (value != nullptr ? " text" : " null"));
      FAILED(result))
    return result;
  // Null must be refused before the assignments below, since a std::wstring cannot be assigned
  // from a null pointer.
  if (value == nullptr || (fieldId != kUserNameField && fieldId != kPasswordField))
    return E_INVALIDARG;
  if (fieldId == kUserNameField) {
    userName_ = value;
  } else {
    // The old password is wiped first because the assignment may move to a new buffer and let the
    // old one go with its text still in it.
    WipeString(password_);
    password_ = value;
  }
  return S_OK;
}

HRESULT FakeCredential::SetCheckboxValue(DWORD fieldId, BOOL checked) {
  if (const HRESULT result = Enter("SetCheckboxValue", Decimal(fieldId) + " " + Decimal(checked));
      FAILED(result))
    return result;
  return E_NOTIMPL;
}

HRESULT FakeCredential::SetComboBoxSelectedValue(DWORD fieldId, DWORD selectedItem) {
  if (const HRESULT result =
          Enter("SetComboBoxSelectedValue", Decimal(fieldId) + " " + Decimal(selectedItem));
      FAILED(result))
    return result;
  return E_NOTIMPL;
}

HRESULT FakeCredential::CommandLinkClicked(DWORD fieldId) {
  if (const HRESULT result = Enter("CommandLinkClicked", Decimal(fieldId)); FAILED(result))
    return result;
  return E_NOTIMPL;
}

HRESULT FakeCredential::GetSerialization(
    CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE* response,
    CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* serialization, LPWSTR* optionalStatusText,
    CREDENTIAL_PROVIDER_STATUS_ICON* optionalStatusIcon) {
  if (const HRESULT result = Enter("GetSerialization"); FAILED(result)) return result;
  // The status text and icon are optional, but without the other two there is nowhere to put the
  // answer.
  if (response == nullptr || serialization == nullptr) return E_INVALIDARG;
  if (optionalStatusText != nullptr) *optionalStatusText = nullptr;
  if (optionalStatusIcon != nullptr) *optionalStatusIcon = CPSI_NONE;
  *serialization = {};
  // Without a password the tile still waits for the user to type one.
  if (password_.empty()) {
    *response = CPGSR_NO_CREDENTIAL_NOT_FINISHED;
    // An unfinished tile is a success with an empty serialisation, so callers must look at the
    // response and not just at the result.
    return S_OK;
  }
  const HRESULT result = Serialise(userName_, password_, *serialization);
  *response = SUCCEEDED(result) ? CPGSR_RETURN_CREDENTIAL_FINISHED : CPGSR_NO_CREDENTIAL_FINISHED;
  return result;
}

HRESULT FakeCredential::ReportResult(NTSTATUS status, NTSTATUS subStatus, LPWSTR* text,
                                     CREDENTIAL_PROVIDER_STATUS_ICON* icon) {
  // The casts keep a negative status within 32 bits: 0xC0000001 is recorded as 3221225473, whereas
  // widening the signed value straight to 64 bits would give 18446744072635809793.
  if (const HRESULT result = Enter("ReportResult", Decimal(static_cast<std::uint32_t>(status)) +
                                                       " " +
                                                       Decimal(static_cast<std::uint32_t>(subStatus)));
      FAILED(result))
    return result;
  if (text != nullptr) *text = nullptr;
  if (icon != nullptr) *icon = CPSI_NONE;
  return S_OK;
}

}  // namespace logonuihost
