#include "logonui/support/CataloguePageFactory.h"

#include "messages/ShowCatalogueMessage.h"
#include "pages/capture/CLogonUIMFC_FaceEnrollment.h"
#include "pages/capture/CLogonUIMFC_FaceIdentification.h"
#include "unmanaged/text/TextConversions.h"

namespace logonuitest {

std::int32_t CataloguePageFactory::ShowMessage(const zandrel::Message& message,
                                               zandrel::LogonAppController* controller) {
  Record("message " + zandrel::ToNarrow(message.Name()));
  return zandrel::ShowCatalogueMessage(message, controller);
}

zandrel::LogonUI_FaceCapture* CataloguePageFactory::CreateFaceIdentification(
    zandrel::LogonAppController* controller) {
  Record("create FaceIdentification");
  return new zandrel::CLogonUIMFC_FaceIdentification(controller);
}

zandrel::LogonUI_FaceCapture* CataloguePageFactory::CreateFaceEnrollment(
    zandrel::LogonAppController* controller) {
  Record("create FaceEnrollment");
  return new zandrel::CLogonUIMFC_FaceEnrollment(controller);
}

void CataloguePageFactory::DestroyUI(zandrel::LogonUIWindow* page) {
  if (dynamic_cast<zandrel::CLogonUIMFC_FaceIdentification*>(page) != nullptr) {
    Record("destroy FaceIdentification");
  } else if (dynamic_cast<zandrel::CLogonUIMFC_FaceEnrollment*>(page) != nullptr) {
    Record("destroy FaceEnrollment");
  } else {
    FakePageFactory::DestroyUI(page);
    return;
  }
  delete page;
}

void CatalogueAppController::KeepFailure(const char* messageId) {
  try {
    throw std::runtime_error(messageId);
  } catch (const std::exception&) {
    KeepCaughtException(zandrel::SourceSite{__FILE__, __LINE__, "CatalogueAppController"});
  }
}

}  // namespace logonuitest
