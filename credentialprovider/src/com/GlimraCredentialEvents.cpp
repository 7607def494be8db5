/*
 * Relays field changes from a system credential to LogonUI under the wrapper's identity. Each
 * event method packs its arguments into a small callable and hands it to PassOn, which checks the
 * two bound pointers and runs it inside GuardComCall. The callable receives LogonUI's events and
 * the wrapper, so the credential pointer the caller sent is dropped. Field IDs and values go
 * through unchanged, and LogonUI's HRESULT travels back the same way. Once Detach has cleared the
 * pointers, these methods answer E_FAIL.
 */
#include "com/GlimraCredentialEvents.h"

#include "com/ComCallGuard.h"

namespace zandrel {

// The template is defined here rather than in the header because only the methods of this file
// instantiate it. `call` may capture its caller's parameters by reference, since its result is
// needed before PassOn can return.
template <typename Call>
HRESULT GlimraCredentialEvents::PassOn(const SourceSite& site, Call call) {
  return GuardComCall(site, [&] {
    // Both pointers are tested before either is used: they are uncounted, so after Detach null is
    // the only sign that the objects behind them may be gone.
    if (credential_ == nullptr || logonEvents_ == nullptr) return E_FAIL;
    return call(*logonEvents_, credential_);
  });
}

// Answers IUnknown and this one events interface, adding a reference the caller must release.
// Another interface gets E_NOINTERFACE and a null `*object`; a null `object` gets E_INVALIDARG.
HRESULT GlimraCredentialEvents::QueryInterface(REFIID interfaceId, void** object) {
  return AnswerInterface(interfaceId, IID_ICredentialProviderCredentialEvents, object);
}

// The credential parameter stays unnamed because it is not the tile LogonUI knows; forwarding it
// would name an object LogonUI never received.
HRESULT GlimraCredentialEvents::SetFieldState(ICredentialProviderCredential*, DWORD fieldId,
                                              CREDENTIAL_PROVIDER_FIELD_STATE state) {
  return PassOn(GLIMRA_COM_SITE("zandrel::GlimraCredentialEvents::SetFieldState"),
                [&](auto& events, auto* wrapper) {
                  return events.SetFieldState(wrapper, fieldId, state);
                });
}

HRESULT GlimraCredentialEvents::SetFieldInteractiveState(
    ICredentialProviderCredential*, DWORD fieldId,
    CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE state) {
  return PassOn(GLIMRA_COM_SITE("zandrel::GlimraCredentialEvents::SetFieldInteractiveState"),
                [&](auto& events, auto* wrapper) {
                  return events.SetFieldInteractiveState(wrapper, fieldId, state);
                });
}

HRESULT GlimraCredentialEvents::SetFieldString(ICredentialProviderCredential*, DWORD fieldId,
                                               LPCWSTR text) {
  return PassOn(GLIMRA_COM_SITE("zandrel::GlimraCredentialEvents::SetFieldString"),
                [&](auto& events, auto* wrapper) {
                  return events.SetFieldString(wrapper, fieldId, text);
                });
}

HRESULT GlimraCredentialEvents::SetFieldCheckbox(ICredentialProviderCredential*, DWORD fieldId,
                                                 BOOL checked, LPCWSTR label) {
  return PassOn(GLIMRA_COM_SITE("zandrel::GlimraCredentialEvents::SetFieldCheckbox"),
                [&](auto& events, auto* wrapper) {
                  return events.SetFieldCheckbox(wrapper, fieldId, checked, label);
                });
}

HRESULT GlimraCredentialEvents::SetFieldBitmap(ICredentialProviderCredential*, DWORD fieldId,
                                               HBITMAP bitmap) {
  return PassOn(GLIMRA_COM_SITE("zandrel::GlimraCredentialEvents::SetFieldBitmap"),
                [&](auto& events, auto* wrapper) {
                  return events.SetFieldBitmap(wrapper, fieldId, bitmap);
                });
}

HRESULT GlimraCredentialEvents::SetFieldComboBoxSelectedItem(ICredentialProviderCredential*,
                                                             DWORD fieldId, DWORD selectedItem) {
  return PassOn(GLIMRA_COM_SITE("zandrel::GlimraCredentialEvents::SetFieldComboBoxSelectedItem"),
                [&](auto& events, auto* wrapper) {
                  return events.SetFieldComboBoxSelectedItem(wrapper, fieldId, selectedItem);
                });
}

// Item positions are not translated: deleting item 2 of field 5 reaches LogonUI as item 2 of field
// 5.
HRESULT GlimraCredentialEvents::DeleteFieldComboBoxItem(ICredentialProviderCredential*,
                                                        DWORD fieldId, DWORD item) {
  return PassOn(GLIMRA_COM_SITE("zandrel::GlimraCredentialEvents::DeleteFieldComboBoxItem"),
                [&](auto& events, auto* wrapper) {
                  return events.DeleteFieldComboBoxItem(wrapper, fieldId, item);
                });
}

HRESULT GlimraCredentialEvents::AppendFieldComboBoxItem(ICredentialProviderCredential*,
                                                        DWORD fieldId, LPCWSTR item) {
  return PassOn(GLIMRA_COM_SITE("zandrel::GlimraCredentialEvents::AppendFieldComboBoxItem"),
                [&](auto& events, auto* wrapper) {
                  return events.AppendFieldComboBoxItem(wrapper, fieldId, item);
                });
}

// `adjacentTo` is itself a field ID, and needs no mapping because the wrapper keeps the system
// credential's numbering.
HRESULT GlimraCredentialEvents::SetFieldSubmitButton(ICredentialProviderCredential*,
                                                     DWORD fieldId, DWORD adjacentTo) {
  return PassOn(GLIMRA_COM_SITE("zandrel::GlimraCredentialEvents::SetFieldSubmitButton"),
                [&](auto& events, auto* wrapper) {
                  return events.SetFieldSubmitButton(wrapper, fieldId, adjacentTo);
                });
}

// This event has no credential parameter, so the wrapper goes unused, but PassOn still refuses the
// call after Detach.
HRESULT GlimraCredentialEvents::OnCreatingWindow(HWND* owner) {
  return PassOn(GLIMRA_COM_SITE("zandrel::GlimraCredentialEvents::OnCreatingWindow"),
                [&](auto& events, auto*) { return events.OnCreatingWindow(owner); });
}

}  // namespace zandrel
