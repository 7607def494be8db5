/*
 * Shows one RTF help text under a caption, both chosen by the resource ids given to the
 * constructor. The text goes into a rich edit that replaces the template's place holder when the
 * dialog opens.
 */
#include "pages/information/CLogonUIMFC_RtfHelp.h"

#include "dialogs/PageTrace.h"
#include "pages/information/CommandButtonLooks.h"
#include "messages/ResourceStrings.h"
#include "pages/information/HelpTextPlacement.h"
#include "pages/information/RtfResource.h"

namespace zandrel {

CLogonUIMFC_RtfHelp::CLogonUIMFC_RtfHelp(LogonAppController* controller, UINT templateId,
                                         std::int32_t captionId, std::int32_t rtfId)
    : CLogonUIMFC_Wizard(controller, templateId), captionId_(captionId), rtfId_(rtfId) {}

std::int32_t CLogonUIMFC_RtfHelp::RunModal() try {
  return CLogonUIMFC_Wizard::RunModal();
} LOGONUI_PAGE_TRACE("RtfHelp")

BOOL CLogonUIMFC_RtfHelp::OnInitDialog() {
  CLogonUIMFC_Wizard::OnInitDialog();
  GiveCommandButtonLooks(backButton_, nextButton_, exitButton_);
  SetWindowText(LoadResourceString(static_cast<unsigned>(captionId_)).c_str());
  // Streaming needs the rich edit's window, so it depends on PlaceHelpText succeeding; otherwise
  // the page opens with its caption alone.
  if (PlaceHelpText(*this, helpText_)) StreamRtfResource(helpText_, rtfId_);
  return TRUE;
}

void CLogonUIMFC_RtfHelp::PlaceWindow() {
  // A parent object can exist without a window and then has no rectangle to read, so both are
  // tested.
  if (m_pParentWnd == nullptr || m_pParentWnd->m_hWnd == nullptr) {
    CLogonUIMFC_Wizard::PlaceWindow();
    return;
  }
  RECT parent{};
  m_pParentWnd->GetWindowRect(&parent);
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, parent.left, parent.top, 0, 0, SWP_NOSIZE);
}

}  // namespace zandrel
