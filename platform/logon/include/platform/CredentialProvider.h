// The credential provider interfaces of the logon screen: LogonUI asks each
// registered filter which providers may show tiles, asks each provider for
// its fields and credentials (tiles), and hands a credential's
// serialisation to the logon. Providers and credentials report changes back
// through the events interfaces LogonUI gives them with Advise.
//
// Texts that a provider or credential hands out (labels, string values,
// status texts) are in task memory (CoTaskMemAlloc) and freed by the
// receiver; a field descriptor from GetFieldDescriptorAt is one task-memory
// block whose label the receiver frees first.
//
// The usage scenario CPUS_UNLOCK_WORKSTATION, the field types of the user
// name and the password and the system password provider's class have the
// values the system defines; the interface identifiers and the other
// enumeration values are this platform's own.
#pragma once

#include "platform/ObjIdl.h"
#include "platform/WinGdi.h"
#include "platform/WinUser.h"

using NTSTATUS = LONG;

enum CREDENTIAL_PROVIDER_USAGE_SCENARIO : int {
  CPUS_INVALID = 0,
  CPUS_LOGON = 1,
  CPUS_UNLOCK_WORKSTATION = 2,
  CPUS_CHANGE_PASSWORD = 3,
  CPUS_CREDUI = 4,
  CPUS_PLAP = 5,
};

enum CREDENTIAL_PROVIDER_FIELD_TYPE : int {
  CPFT_INVALID = 0,
  CPFT_LARGE_TEXT = 1,
  CPFT_SMALL_TEXT = 2,
  CPFT_COMMAND_LINK = 3,
  CPFT_EDIT_TEXT = 4,
  CPFT_PASSWORD_TEXT = 5,
  CPFT_TILE_IMAGE = 6,
  CPFT_CHECKBOX = 7,
  CPFT_COMBOBOX = 8,
  CPFT_SUBMIT_BUTTON = 9,
};

// In which tiles a field shows.
enum CREDENTIAL_PROVIDER_FIELD_STATE : int {
  CPFS_HIDDEN = 0,
  CPFS_DISPLAY_IN_SELECTED_TILE = 1,
  CPFS_DISPLAY_IN_DESELECTED_TILE = 2,
  CPFS_DISPLAY_IN_BOTH = 3,
};

enum CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE : int {
  CPFIS_NONE = 0,
  CPFIS_READONLY = 1,
  CPFIS_DISABLED = 2,
  CPFIS_FOCUSED = 3,
};

// What a credential's GetSerialization produced.
enum CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE : int {
  CPGSR_NO_CREDENTIAL_NOT_FINISHED = 0,
  CPGSR_NO_CREDENTIAL_FINISHED = 1,
  CPGSR_RETURN_CREDENTIAL_FINISHED = 2,
  CPGSR_RETURN_NO_CREDENTIAL_FINISHED = 3,
};

enum CREDENTIAL_PROVIDER_STATUS_ICON : int {
  CPSI_NONE = 0,
  CPSI_ERROR = 1,
  CPSI_WARNING = 2,
  CPSI_SUCCESS = 3,
};

struct CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR {
  DWORD dwFieldID;
  CREDENTIAL_PROVIDER_FIELD_TYPE cpft;
  LPWSTR pszLabel;
  // What the field holds (CPFG_LOGON_USERNAME, CPFG_LOGON_PASSWORD), or
  // all zeros.
  GUID guidFieldType;
};

// A credential packed for an authentication package.
struct CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION {
  ULONG ulAuthenticationPackage;
  CLSID clsidCredentialProvider;
  ULONG cbSerialization;
  BYTE* rgbSerialization;
};

// The default credential index of GetCredentialCount when no tile is the
// default.
inline constexpr DWORD CREDENTIAL_PROVIDER_NO_DEFAULT = 0xFFFFFFFF;

inline constexpr GUID CPFG_LOGON_USERNAME = {
    0xDA15BBE8, 0x954D, 0x4FD3, {0xB0, 0xF4, 0x1F, 0xB5, 0xB9, 0x0B, 0x17, 0x4B}};
inline constexpr GUID CPFG_LOGON_PASSWORD = {
    0x60624CFA, 0xA477, 0x47B1, {0x8A, 0x8E, 0x3A, 0x4A, 0x19, 0x98, 0x18, 0x27}};
// The system's password credential provider.
inline constexpr CLSID CLSID_PasswordCredentialProvider = {
    0x6F45DC1E, 0x5384, 0x457A, {0xBC, 0x13, 0x2C, 0xD8, 0x1B, 0x0D, 0x28, 0xED}};

inline constexpr IID IID_ICredentialProvider = {
    0x42722E28, 0x1031, 0x463E, {0xB3, 0x35, 0x19, 0x52, 0x0A, 0xB9, 0x95, 0x67}};
inline constexpr IID IID_ICredentialProviderFilter = {
    0x18677DAC, 0x854B, 0x460E, {0x85, 0xEA, 0xAB, 0xC3, 0xB4, 0x25, 0xD1, 0x77}};
inline constexpr IID IID_ICredentialProviderCredential = {
    0x1497C5E5, 0xD01F, 0x4E65, {0x9A, 0x55, 0x6E, 0x69, 0xF9, 0xB7, 0xF0, 0x08}};
inline constexpr IID IID_ICredentialProviderCredentialEvents = {
    0xE2210EA7, 0xF365, 0x48C0, {0xAC, 0x37, 0x6F, 0x8C, 0x41, 0x2D, 0xDC, 0x00}};
inline constexpr IID IID_ICredentialProviderEvents = {
    0x71BDABB4, 0x1263, 0x4CCE, {0x98, 0xD4, 0x2D, 0x7F, 0x4B, 0x3F, 0xF0, 0xE4}};

struct ICredentialProviderCredential;

// How a credential tells LogonUI that one of its fields changed. The
// credential passes itself as `credential`.
struct ICredentialProviderCredentialEvents : IUnknown {
  virtual HRESULT SetFieldState(ICredentialProviderCredential* credential, DWORD fieldId,
                                CREDENTIAL_PROVIDER_FIELD_STATE state) = 0;
  virtual HRESULT SetFieldInteractiveState(ICredentialProviderCredential* credential,
                                           DWORD fieldId,
                                           CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE state) = 0;
  virtual HRESULT SetFieldString(ICredentialProviderCredential* credential, DWORD fieldId,
                                 LPCWSTR text) = 0;
  virtual HRESULT SetFieldCheckbox(ICredentialProviderCredential* credential, DWORD fieldId,
                                   BOOL checked, LPCWSTR label) = 0;
  virtual HRESULT SetFieldBitmap(ICredentialProviderCredential* credential, DWORD fieldId,
                                 HBITMAP bitmap) = 0;
  virtual HRESULT SetFieldComboBoxSelectedItem(ICredentialProviderCredential* credential,
                                               DWORD fieldId, DWORD selectedItem) = 0;
  virtual HRESULT DeleteFieldComboBoxItem(ICredentialProviderCredential* credential,
                                          DWORD fieldId, DWORD item) = 0;
  virtual HRESULT AppendFieldComboBoxItem(ICredentialProviderCredential* credential,
                                          DWORD fieldId, LPCWSTR item) = 0;
  virtual HRESULT SetFieldSubmitButton(ICredentialProviderCredential* credential, DWORD fieldId,
                                       DWORD adjacentTo) = 0;
  // The window that a credential's own windows are owned by.
  virtual HRESULT OnCreatingWindow(HWND* owner) = 0;
};

// One tile: its fields' values, and the serialised credential it logs on
// with.
struct ICredentialProviderCredential : IUnknown {
  virtual HRESULT Advise(ICredentialProviderCredentialEvents* events) = 0;
  virtual HRESULT UnAdvise() = 0;
  virtual HRESULT SetSelected(BOOL* autoLogon) = 0;
  virtual HRESULT SetDeselected() = 0;
  virtual HRESULT GetFieldState(DWORD fieldId, CREDENTIAL_PROVIDER_FIELD_STATE* state,
                                CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE* interactiveState) = 0;
  virtual HRESULT GetStringValue(DWORD fieldId, LPWSTR* value) = 0;
  virtual HRESULT GetBitmapValue(DWORD fieldId, HBITMAP* bitmap) = 0;
  virtual HRESULT GetCheckboxValue(DWORD fieldId, BOOL* checked, LPWSTR* label) = 0;
  virtual HRESULT GetSubmitButtonValue(DWORD fieldId, DWORD* adjacentTo) = 0;
  virtual HRESULT GetComboBoxValueCount(DWORD fieldId, DWORD* itemCount, DWORD* selectedItem) = 0;
  virtual HRESULT GetComboBoxValueAt(DWORD fieldId, DWORD item, LPWSTR* value) = 0;
  virtual HRESULT SetStringValue(DWORD fieldId, LPCWSTR value) = 0;
  virtual HRESULT SetCheckboxValue(DWORD fieldId, BOOL checked) = 0;
  virtual HRESULT SetComboBoxSelectedValue(DWORD fieldId, DWORD selectedItem) = 0;
  virtual HRESULT CommandLinkClicked(DWORD fieldId) = 0;
  virtual HRESULT GetSerialization(CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE* response,
                                   CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* serialization,
                                   LPWSTR* optionalStatusText,
                                   CREDENTIAL_PROVIDER_STATUS_ICON* optionalStatusIcon) = 0;
  virtual HRESULT ReportResult(NTSTATUS status, NTSTATUS subStatus, LPWSTR* optionalStatusText,
                               CREDENTIAL_PROVIDER_STATUS_ICON* optionalStatusIcon) = 0;
};

// How a provider tells LogonUI to enumerate its credentials again; the
// context is the one LogonUI gave with Advise.
struct ICredentialProviderEvents : IUnknown {
  virtual HRESULT CredentialsChanged(UINT_PTR adviseContext) = 0;
};

struct ICredentialProvider : IUnknown {
  virtual HRESULT SetUsageScenario(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, DWORD flags) = 0;
  virtual HRESULT SetSerialization(
      const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* serialization) = 0;
  virtual HRESULT Advise(ICredentialProviderEvents* events, UINT_PTR adviseContext) = 0;
  virtual HRESULT UnAdvise() = 0;
  virtual HRESULT GetFieldDescriptorCount(DWORD* count) = 0;
  virtual HRESULT GetFieldDescriptorAt(DWORD index,
                                       CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR** descriptor) = 0;
  virtual HRESULT GetCredentialCount(DWORD* count, DWORD* defaultCredential,
                                     BOOL* autoLogonWithDefault) = 0;
  virtual HRESULT GetCredentialAt(DWORD index, ICredentialProviderCredential** credential) = 0;
};

// Decides which providers show tiles: `allow` has one entry per class in
// `providers`, set by LogonUI, which the filter may clear.
struct ICredentialProviderFilter : IUnknown {
  virtual HRESULT Filter(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, DWORD flags,
                         GUID* providers, BOOL* allow, DWORD providerCount) = 0;
  virtual HRESULT UpdateRemoteCredential(
      const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* remote,
      CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* local) = 0;
};

static_assert(CPUS_UNLOCK_WORKSTATION == 2, "the unlock scenario is 2");
static_assert(CPFG_LOGON_USERNAME.Data1 == 0xDA15BBE8 && CPFG_LOGON_PASSWORD.Data1 == 0x60624CFA,
              "the field types of user name and password");
static_assert(CLSID_PasswordCredentialProvider.Data1 == 0x6F45DC1E, "the password provider");
