#include "logonui/support/CataloguePageFactory.h"

#include "messages/ShowCatalogueMessage.h"
#include "pages/tile/CLogonUIMFC_VistaLogon.h"
#include "unmanaged/text/TextConversions.h"

namespace logonuitest {

std::int32_t CataloguePageFactory::ShowMessage(const zandrel::Message& message,
                                               zandrel::LogonAppController* controller) {
  Record("message " + zandrel::ToNarrow(message.Name()));
  return zandrel::ShowCatalogueMessage(message, controller);
}

zandrel::LogonUI_VistaLogon* CataloguePageFactory::CreateVistaLogon(
    std::int32_t* result, zandrel::LogonAppController* controller) {
  Record("create VistaLogon");
  return new zandrel::CLogonUIMFC_VistaLogon(result, controller);
}

void CataloguePageFactory::DestroyUI(zandrel::LogonUIWindow* page) {
  if (auto* tile = dynamic_cast<zandrel::CLogonUIMFC_VistaLogon*>(page)) {
    Record("destroy VistaLogon");
    delete tile;
    return;
  }
  FakePageFactory::DestroyUI(page);
}

void CatalogueAppController::KeepFailure(const char* messageId) {
  try {
    throw std::runtime_error(messageId);
  } catch (const std::exception&) {
    KeepCaughtException(zandrel::SourceSite{__FILE__, __LINE__, "CatalogueAppController"});
  }
}

}  // namespace logonuitest
