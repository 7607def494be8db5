/*
 * Builds real pages where the base factory would supply scripted ones, and writes their creation
 * and destruction to the same record. Creation runs through Remember, which notes the page's kind
 * in realKinds_; DestroyUI looks there to tell a real page, which it deletes, from a fake one,
 * which it passes to the base class. A real page must therefore come back through DestroyUI, or
 * its entry stays in the map and no "destroy" is recorded. Messages are recorded and then go to
 * the catalogue.
 */
#include "logonui/support/CataloguePageFactory.h"

#include "messages/ShowCatalogueMessage.h"
#include "pages/capture/CLogonUIMFC_FaceEnrollment.h"
#include "pages/capture/CLogonUIMFC_FaceIdentification.h"
#include "pages/logon/CLogonUIMFC_SelectAccountForLogon.h"
#include "pages/logon/CLogonUIMFC_SetNewPassword.h"
#include "pages/manager/CLogonUIMFC_FaceSettingsBasic.h"
#include "pages/manager/CLogonUIMFC_ProfileMgr_Confirm.h"
#include "pages/manager/CLogonUIMFC_ProfileMgr_Logon.h"
#include "pages/manager/CLogonUIMFC_ProfileMgr_Manage.h"
#include "pages/manager/CLogonUIMFC_ProfileMgr_SelectAccount.h"
#include "pages/manager/CLogonUIMFC_ProfileMgr_SelectOperation.h"
#include "pages/manager/CLogonUIMFC_StartUp.h"
#include "pages/tile/CLogonUIMFC_VistaLogon.h"
#include "unmanaged/text/TextConversions.h"

namespace logonuitest {

// The record is written first, so whatever is recorded while the message is being shown comes
// after it. The result is the catalogue's own answer, not a scripted one.
std::int32_t CataloguePageFactory::ShowMessage(const zandrel::Message& message,
                                               zandrel::LogonAppController* controller) {
  Record("message " + zandrel::ToNarrow(message.Name()));
  return zandrel::ShowCatalogueMessage(message, controller);
}

// Serves the pages whose constructor takes a data pointer and the controller. The caller names
// Page, and Data is deduced from the argument. The pointer is passed straight on, so the page
// works on the caller's object and the factory keeps no hold on it.
template <typename Page, typename Data>
Page* CataloguePageFactory::MakeReal(const char* kind, Data* data,
                                     zandrel::LogonAppController* controller) {
  return Remember(kind, new Page(data, controller));
}

// The page is already constructed when this runs, so a constructor that throws leaves neither a
// record nor a map entry. The concrete type is returned, and the calling method converts it to the
// page interface.
template <typename Page>
Page* CataloguePageFactory::Remember(const char* kind, Page* page) {
  Record(std::string("create ") + kind);
  // dynamic_cast to void* yields the address of the complete object, whichever base the pointer
  // refers to. DestroyUI computes the same key from its LogonUIWindow pointer, which may hold a
  // different address.
  realKinds_[dynamic_cast<void*>(page)] = kind;
  return page;
}

// Both capture pages are returned as the same interface, so the kind text is what tells them apart
// in the record. They take no data, hence the direct call to Remember.
zandrel::LogonUI_FaceCapture* CataloguePageFactory::CreateFaceIdentification(
    zandrel::LogonAppController* controller) {
  return Remember("FaceIdentification", new zandrel::CLogonUIMFC_FaceIdentification(controller));
}

zandrel::LogonUI_FaceCapture* CataloguePageFactory::CreateFaceEnrollment(
    zandrel::LogonAppController* controller) {
  return Remember("FaceEnrollment", new zandrel::CLogonUIMFC_FaceEnrollment(controller));
}

zandrel::LogonUI_VistaLogon* CataloguePageFactory::CreateVistaLogon(
    std::int32_t* result, zandrel::LogonAppController* controller) {
  return Remember("VistaLogon", new zandrel::CLogonUIMFC_VistaLogon(result, controller));
}

zandrel::LogonUI_ProfileMgr_SelectOperation* CataloguePageFactory::CreateProfileMgr_SelectOperation(
    zandrel::OperationChoice* choice, zandrel::LogonAppController* controller) {
  return MakeReal<zandrel::CLogonUIMFC_ProfileMgr_SelectOperation>("ProfileMgr_SelectOperation",
                                                                   choice, controller);
}

zandrel::LogonUI_ProfileMgr_Confirm* CataloguePageFactory::CreateProfileMgr_Confirm(
    zandrel::ProfileMgrConfirmData* data, zandrel::LogonAppController* controller) {
  return MakeReal<zandrel::CLogonUIMFC_ProfileMgr_Confirm>("ProfileMgr_Confirm", data, controller);
}

zandrel::LogonUI_ProfileMgr_Logon* CataloguePageFactory::CreateProfileMgr_Logon(
    zandrel::ProfileMgrLogonData* data, zandrel::LogonAppController* controller) {
  return MakeReal<zandrel::CLogonUIMFC_ProfileMgr_Logon>("ProfileMgr_Logon", data, controller);
}

zandrel::LogonUI_ProfileMgr_SelectAccount* CataloguePageFactory::CreateProfileMgr_SelectAccount(
    zandrel::ProfileMgrSelectAccountData* data, zandrel::LogonAppController* controller) {
  return MakeReal<zandrel::CLogonUIMFC_ProfileMgr_SelectAccount>("ProfileMgr_SelectAccount", data,
                                                                 controller);
}

zandrel::LogonUI_SelectAccountForLogon* CataloguePageFactory::CreateSelectAccountForLogon(
    zandrel::SelectAccountForLogonData* data, zandrel::LogonAppController* controller) {
  return MakeReal<zandrel::CLogonUIMFC_SelectAccountForLogon>("SelectAccountForLogon", data,
                                                              controller);
}

zandrel::LogonUI_SetNewPassword* CataloguePageFactory::CreateSetNewPassword(
    zandrel::LogonCredentials* credentials, zandrel::LogonAppController* controller) {
  return MakeReal<zandrel::CLogonUIMFC_SetNewPassword>("SetNewPassword", credentials, controller);
}

zandrel::LogonUI_ProfileMgr_Manage* CataloguePageFactory::CreateProfileMgr_Manage(
    zandrel::ProfileMgrManageData* data, zandrel::LogonAppController* controller) {
  return MakeReal<zandrel::CLogonUIMFC_ProfileMgr_Manage>("ProfileMgr_Manage", data, controller);
}

zandrel::LogonUI_FaceSettingsBasic* CataloguePageFactory::CreateFaceSettingsBasic(
    zandrel::FaceSettingsBasic* settings, zandrel::LogonAppController* controller) {
  return MakeReal<zandrel::CLogonUIMFC_FaceSettingsBasic>("FaceSettingsBasic", settings,
                                                          controller);
}

zandrel::LogonUI_StartUp* CataloguePageFactory::CreateStartUp(
    zandrel::StartUpData* data, zandrel::LogonAppController* controller) {
  return MakeReal<zandrel::CLogonUIMFC_StartUp>("StartUp", data, controller);
}

void CataloguePageFactory::DestroyUI(zandrel::LogonUIWindow* page) {
  // A page has a window interface through its dialog base and through its
  // page interface; its whole object is the one key both roads reach.
  const auto real = realKinds_.find(dynamic_cast<void*>(page));
  // Pages not found here were not built by this class and belong to the fake factory. A null page
  // ends up there too, since its key is null and no entry has a null key.
  if (real == realKinds_.end()) {
    FakePageFactory::DestroyUI(page);
    return;
  }
  // The kind is read before the erase, which makes the iterator invalid. A page made by
  // CreateStartUp is recorded here as "destroy StartUp".
  Record("destroy " + real->second);
  // Erased before the delete, so the map does not hold the address of a dead object, which a later
  // page could be given again.
  realKinds_.erase(real);
  // The deletion goes through the interface pointer, so it depends on LogonUIWindow having a
  // virtual destructor.
  delete page;
}

// KeepCaughtException receives only the source site and not the exception, so it has to be called
// inside the handler, while the exception is still the current one.
void CatalogueAppController::KeepFailure(const char* messageId) {
  try {
    // The exception copies the text, so `messageId` need only last for the call, but it must not
    // be null.
    throw std::runtime_error(messageId);
  } catch (const std::exception&) {
    KeepCaughtException(zandrel::SourceSite{__FILE__, __LINE__, "CatalogueAppController"});
  }
}

}  // namespace logonuitest
