// The operations of a wrapped credential and of its events, as tables that
// the tests of the objects and the tests through the LogonUI host share:
// each forwarded operation with the call the system credential records, and
// each field event with LogonUI's events object that records which
// credential it named.
#pragma once

#include <functional>
#include <utility>

#include "platform/CredentialProvider.h"

namespace comtests {

// One row of the forwarding table: a call to make on the wrapper and the record expected from the
// system credential. That record holds the name, the tile and the arguments, so call and text must
// be changed together.
struct Operation {
  const char* name;
  // Generic lambdas fill this, so the interface type is named here once. ReportResult passes -5,
  // which is recorded as 4294967291, the same 32 bits read as unsigned (4294967296 - 5).
  std::function<HRESULT(ICredentialProviderCredential&)> call;
  // What the system credential records when it is reached.
  const char* systemCall;
};

// Where the operations put what they read; a text read is the caller's to
// free.
inline CREDENTIAL_PROVIDER_FIELD_STATE state;
inline CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE interactive;
// Shared by the rows that read text, so a caller must free it before the next such row overwrites
// the pointer, and must not free the same pointer twice.
inline LPWSTR text;
inline BOOL flag;
// GetComboBoxValueCount gets this address for both of its outputs, so the count and the selected
// item land in the same place and just the last one written stays.
inline DWORD number;
inline HBITMAP bitmap;

// Every operation a wrapped tile passes on, on the system's tile 1 (bob's).
inline const Operation kForwarded[] = {
    {"SetSelected", [](auto& c) { return c.SetSelected(&flag); }, "SetSelected tile 1"},
    {"SetDeselected", [](auto& c) { return c.SetDeselected(); }, "SetDeselected tile 1"},
    {"GetFieldState", [](auto& c) { return c.GetFieldState(2, &state, &interactive); },
     "GetFieldState tile 1 2"},
    {"GetBitmapValue", [](auto& c) { return c.GetBitmapValue(4, &bitmap); },
     "GetBitmapValue tile 1 4"},
    {"GetCheckboxValue", [](auto& c) { return c.GetCheckboxValue(5, &flag, &text); },
     "GetCheckboxValue tile 1 5"},
    {"GetSubmitButtonValue", [](auto& c) { return c.GetSubmitButtonValue(2, &number); },
     "GetSubmitButtonValue tile 1 2"},
    {"GetComboBoxValueCount", [](auto& c) { return c.GetComboBoxValueCount(6, &number, &number); },
     "GetComboBoxValueCount tile 1 6"},
    {"GetComboBoxValueAt", [](auto& c) { return c.GetComboBoxValueAt(6, 3, &text); },
     "GetComboBoxValueAt tile 1 6 3"},
    {"SetStringValue", [](auto& c) { return c.SetStringValue(0, L"bob"); },
     "SetStringValue tile 1 0 text"},
    {"SetCheckboxValue", [](auto& c) { return c.SetCheckboxValue(5, TRUE); },
     "SetCheckboxValue tile 1 5 1"},
    {"SetComboBoxSelectedValue", [](auto& c) { return c.SetComboBoxSelectedValue(6, 2); },
     "SetComboBoxSelectedValue tile 1 6 2"},
    {"CommandLinkClicked", [](auto& c) { return c.CommandLinkClicked(7); },
     "CommandLinkClicked tile 1 7"},
    {"ReportResult", [](auto& c) { return c.ReportResult(-5, 9, &text, nullptr); },
     "ReportResult tile 1 4294967291 9"},
    {"GetStringValue", [](auto& c) { return c.GetStringValue(0, &text); },
     "GetStringValue tile 1 0"},
};

// LogonUI's credential events: records which credential each call named.
class RecordingCredentialEvents final : public ICredentialProviderCredentialEvents {
 public:
  // Offers no interface, not even IUnknown, and clears the out pointer as COM asks on failure.
  // Whoever keeps this object must use the pointer it was given.
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references; }
  // Counts but does not delete, so the recorder can be a plain member of a fixture. The final
  // count tells whether each reference was given back.
  ULONG Release() override { return --references; }
  // Like the other field events, this drops the new value and notes just the credential and the
  // field.
  HRESULT SetFieldState(ICredentialProviderCredential* c, DWORD field,
                        CREDENTIAL_PROVIDER_FIELD_STATE) override {
    return Record(c, field);
  }
  HRESULT SetFieldInteractiveState(ICredentialProviderCredential* c, DWORD field,
                                   CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE) override {
    return Record(c, field);
  }
  HRESULT SetFieldString(ICredentialProviderCredential* c, DWORD field, LPCWSTR) override {
    return Record(c, field);
  }
  HRESULT SetFieldCheckbox(ICredentialProviderCredential* c, DWORD field, BOOL,
                           LPCWSTR) override {
    return Record(c, field);
  }
  HRESULT SetFieldBitmap(ICredentialProviderCredential* c, DWORD field, HBITMAP) override {
    return Record(c, field);
  }
  HRESULT SetFieldComboBoxSelectedItem(ICredentialProviderCredential* c, DWORD field,
                                       DWORD) override {
    return Record(c, field);
  }
  HRESULT DeleteFieldComboBoxItem(ICredentialProviderCredential* c, DWORD field, DWORD) override {
    return Record(c, field);
  }
  HRESULT AppendFieldComboBoxItem(ICredentialProviderCredential* c, DWORD field,
                                  LPCWSTR) override {
    return Record(c, field);
  }
  HRESULT SetFieldSubmitButton(ICredentialProviderCredential* c, DWORD field, DWORD) override {
    return Record(c, field);
  }
  HRESULT OnCreatingWindow(HWND* owner) override {
    *owner = reinterpret_cast<HWND>(0x1234);
    // This event names no credential or field, so it leaves null and 0 behind, but it still counts
    // as a call.
    return Record(nullptr, 0);
  }

  HRESULT Record(ICredentialProviderCredential* c, DWORD field) {
    credential = c;
    fieldId = field;
    ++calls;
    // S_FALSE is a success code other than S_OK, so a test can tell that this answer came through
    // the wrapper unchanged.
    return S_FALSE;
  }

  // Starts at 1 for the owner that declares the recorder. It is a plain integer, so calls must not
  // come from several threads at once.
  ULONG references = 1;
  // Kept without AddRef, so compare it but do not call through it: the credential may be gone by
  // then.
  ICredentialProviderCredential* credential = nullptr;
  DWORD fieldId = 0;
  int calls = 0;
};

using EventCall = std::function<HRESULT(ICredentialProviderCredentialEvents&,
                                        ICredentialProviderCredential*)>;
// The nine field events, each on field 3.
inline const std::pair<const char*, EventCall> kFieldEvents[] = {
    {"SetFieldState", [](auto& e, auto* c) { return e.SetFieldState(c, 3, CPFS_HIDDEN); }},
    {"SetFieldInteractiveState",
     [](auto& e, auto* c) { return e.SetFieldInteractiveState(c, 3, CPFIS_FOCUSED); }},
    {"SetFieldString", [](auto& e, auto* c) { return e.SetFieldString(c, 3, L"x"); }},
    {"SetFieldCheckbox", [](auto& e, auto* c) { return e.SetFieldCheckbox(c, 3, TRUE, L"x"); }},
    {"SetFieldBitmap", [](auto& e, auto* c) { return e.SetFieldBitmap(c, 3, nullptr); }},
    {"SetFieldComboBoxSelectedItem",
     [](auto& e, auto* c) { return e.SetFieldComboBoxSelectedItem(c, 3, 1); }},
    {"DeleteFieldComboBoxItem",
     [](auto& e, auto* c) { return e.DeleteFieldComboBoxItem(c, 3, 1); }},
    {"AppendFieldComboBoxItem",
     [](auto& e, auto* c) { return e.AppendFieldComboBoxItem(c, 3, L"x"); }},
    {"SetFieldSubmitButton", [](auto& e, auto* c) { return e.SetFieldSubmitButton(c, 3, 1); }},
};

}  // namespace comtests
