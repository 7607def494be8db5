/*
 * Forwards page and message requests to the real factory and records them on the way, handing back
 * the base class's own page or result. Creation passes through Made, which files the page's kind
 * in kinds_; destruction passes through Given, which looks the kind up again and drops it. Given
 * has to run while the page is still alive, so both destroy methods call it before they release
 * anything.
 */
#include "logonui/support/RecordingPageFactory.h"

#include "pages/xpwrap/CLogonUIMFC_XPLogonWrap.h"
#include "unmanaged/text/TextConversions.h"

namespace logonuitest {

using Factory = zandrel::LogonUIMFC_Provider;

// The page argument is evaluated before this body runs, so "create" is recorded once the page has
// been built, after anything its construction may have recorded. CreateStartUp, for example,
// leaves "create StartUp", and the matching DestroyUI leaves "destroy StartUp".
template <typename Page>
Page* RecordingPageFactory::Made(const char* kind, Page* page) {
  Record(std::string("create ") + kind);
  // dynamic_cast to void* yields the address of the most derived object, whichever base the
  // pointer names. That makes it a key DestroyUI can compute again from a LogonUIWindow pointer;
  // Page must be polymorphic for this to compile.
  kinds_[dynamic_cast<void*>(page)] = kind;
  return page;
}

// An address that is not in the map is ignored, so a page made elsewhere, or one already given
// back, leaves no record.
void RecordingPageFactory::Given(const void* whole) {
  const auto made = kinds_.find(whole);
  if (made == kinds_.end()) return;
  Record("destroy " + made->second);
  // Erasing comes last because the record text is read from this entry.
  kinds_.erase(made);
}

std::int32_t RecordingPageFactory::ShowMessage(const zandrel::Message& message,
                                               zandrel::LogonAppController* controller) {
  // Recorded before the base call, so the message's line precedes whatever is recorded while it is
  // being shown.
  Record("message " + zandrel::ToNarrow(message.Name()));
  return Factory::ShowMessage(message, controller);
}

zandrel::LogonUI_VistaLogon* RecordingPageFactory::CreateVistaLogon(
    std::int32_t* result, zandrel::LogonAppController* controller) {
  return Made("VistaLogon", Factory::CreateVistaLogon(result, controller));
}

zandrel::LogonUI_FaceCapture* RecordingPageFactory::CreateFaceIdentification(
    zandrel::LogonAppController* controller) {
  return Made("FaceIdentification", Factory::CreateFaceIdentification(controller));
}

zandrel::LogonUI_FaceCapture* RecordingPageFactory::CreateFaceEnrollment(
    zandrel::LogonAppController* controller) {
  // Identification and enrollment share one page type, so the kind is passed as text; the type
  // alone could not tell them apart.
  return Made("FaceEnrollment", Factory::CreateFaceEnrollment(controller));
}

zandrel::LogonUI_ProfileMgr_SelectOperation* RecordingPageFactory::CreateProfileMgr_SelectOperation(
    zandrel::OperationChoice* choice, zandrel::LogonAppController* controller) {
  return Made("ProfileMgr_SelectOperation",
              Factory::CreateProfileMgr_SelectOperation(choice, controller));
}

zandrel::LogonUI_ProfileMgr_Confirm* RecordingPageFactory::CreateProfileMgr_Confirm(
    zandrel::ProfileMgrConfirmData* data, zandrel::LogonAppController* controller) {
  return Made("ProfileMgr_Confirm", Factory::CreateProfileMgr_Confirm(data, controller));
}

zandrel::LogonUI_ProfileMgr_Logon* RecordingPageFactory::CreateProfileMgr_Logon(
    zandrel::ProfileMgrLogonData* data, zandrel::LogonAppController* controller) {
  return Made("ProfileMgr_Logon", Factory::CreateProfileMgr_Logon(data, controller));
}

zandrel::LogonUI_ProfileMgr_SelectAccount* RecordingPageFactory::CreateProfileMgr_SelectAccount(
    zandrel::ProfileMgrSelectAccountData* data, zandrel::LogonAppController* controller) {
  return Made("ProfileMgr_SelectAccount",
              Factory::CreateProfileMgr_SelectAccount(data, controller));
}

zandrel::LogonUI_SelectAccountForLogon* RecordingPageFactory::CreateSelectAccountForLogon(
    zandrel::SelectAccountForLogonData* data, zandrel::LogonAppController* controller) {
  return Made("SelectAccountForLogon", Factory::CreateSelectAccountForLogon(data, controller));
}

zandrel::LogonUI_SetNewPassword* RecordingPageFactory::CreateSetNewPassword(
    zandrel::LogonCredentials* credentials, zandrel::LogonAppController* controller) {
  return Made("SetNewPassword", Factory::CreateSetNewPassword(credentials, controller));
}

zandrel::LogonUI_ProfileMgr_Manage* RecordingPageFactory::CreateProfileMgr_Manage(
    zandrel::ProfileMgrManageData* data, zandrel::LogonAppController* controller) {
  return Made("ProfileMgr_Manage", Factory::CreateProfileMgr_Manage(data, controller));
}

zandrel::LogonUI_FaceSettingsBasic* RecordingPageFactory::CreateFaceSettingsBasic(
    zandrel::FaceSettingsBasic* settings, zandrel::LogonAppController* controller) {
  return Made("FaceSettingsBasic", Factory::CreateFaceSettingsBasic(settings, controller));
}

zandrel::LogonUI_StartUp* RecordingPageFactory::CreateStartUp(
    zandrel::StartUpData* data, zandrel::LogonAppController* controller) {
  return Made("StartUp", Factory::CreateStartUp(data, controller));
}

void RecordingPageFactory::DestroyUI(zandrel::LogonUIWindow* page) {
  // The cast reads the live object's type information, so it must come before the base class
  // destroys the page.
  if (page != nullptr) Given(dynamic_cast<void*>(page));
  Factory::DestroyUI(page);
}

zandrel::CLogonUIMFC_XPLogonWrap* RecordingPageFactory::CreateXPLogonWrap(
    zandrel::LogonAppController* controller) {
  // Made with plain new rather than by the base factory, so it has to come back through
  // DestroyXPLogonWrap, whose delete matches it.
  return Made("XPLogonWrap", new zandrel::CLogonUIMFC_XPLogonWrap(controller));
}

void RecordingPageFactory::DestroyXPLogonWrap(zandrel::CLogonUIMFC_XPLogonWrap* window) {
  Given(dynamic_cast<void*>(window));
  delete window;
}

}  // namespace logonuitest
