#include "messages/ShowCatalogueMessage.h"

#include "dialogs/OpenDialogStack.h"
#include "dialogs/PageTrace.h"
#include "messages/DisplayRoutines.h"
#include "messages/MessageCatalogue.h"
#include "platform/mfc/Wnd.h"
#include "unmanaged/text/TextConversions.h"

namespace zandrel {

namespace {

// The newest open page, hidden while a message shows over it when it has a
// window with a title, and shown again when the message is gone.
class HiddenPageBeneath {
 public:
  HiddenPageBeneath() {
    const CWnd* page = open_dialogs::Newest();
    if (page == nullptr || page->m_hWnd == nullptr || page->GetWindowTextLength() == 0) return;
    hidden_ = page->m_hWnd;
    ::ShowWindow(hidden_, SW_HIDE);
  }
  ~HiddenPageBeneath() {
    if (hidden_ != nullptr && ::IsWindow(hidden_)) ::ShowWindow(hidden_, SW_SHOW);
  }
  HiddenPageBeneath(const HiddenPageBeneath&) = delete;
  HiddenPageBeneath& operator=(const HiddenPageBeneath&) = delete;

 private:
  HWND hidden_ = nullptr;
};

}  // namespace

std::int32_t ShowCatalogueMessage(const Message& message, LogonAppController* controller) try {
  const CatalogueEntry& entry = FindCatalogueEntry(ToNarrow(message.Name()));
  const HiddenPageBeneath beneath;
  return RunDisplayRoutine(entry, message, controller);
} LOGONUI_TRACE_AS(".\\LogonUIMFC_Provider")

}  // namespace zandrel
