/*
 * Offers a set of topic buttons and shows the RTF text of the selected one. OnInitDialog attaches
 * the label and the buttons, then puts a rich edit in the template's place holder and streams a
 * starting text into it. After that, a topic button's command runs OnTopic, which finds the
 * checked button in kTopicTable and streams its text.
 */
#include "pages/information/CLogonUIMFC_FaceIdentificationTimeOut.h"

#include "dialogs/PageTrace.h"
#include "pages/information/CommandButtonLooks.h"
#include "messages/ResourceStrings.h"
#include "pages/information/HelpTextPlacement.h"
#include "pages/information/RtfResource.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {

namespace {

constexpr UINT kTimeOutTemplate = 241;
constexpr unsigned kCaption = 114;
constexpr int kLabelId = 1076;
constexpr int kStartText = 248;

// A new topic needs a row in the table, an ON_COMMAND entry with the same button id and a larger
// kTopics, which is also the bound for indexing the table.
struct Topic {
  int buttonId;
  int rtfId;
};

// In the order the buttons stand on the page.
constexpr Topic kTopicTable[] = {
    {1022, 245},  // registration
    {1023, 243},  // lighting conditions
    {1024, 246},  // web camera
    {1025, 242},  // logon behaviour
    {1026, 244},  // liveness detection
};

}  // namespace

BEGIN_MESSAGE_MAP(CLogonUIMFC_FaceIdentificationTimeOut, CLogonUIMFC_Wizard)
ON_COMMAND(1022, OnTopic)
ON_COMMAND(1023, OnTopic)
ON_COMMAND(1024, OnTopic)
ON_COMMAND(1025, OnTopic)
ON_COMMAND(1026, OnTopic)
END_MESSAGE_MAP()

CLogonUIMFC_FaceIdentificationTimeOut::CLogonUIMFC_FaceIdentificationTimeOut(
    LogonAppController* controller)
    : CLogonUIMFC_Wizard(controller, kTimeOutTemplate) {}

std::int32_t CLogonUIMFC_FaceIdentificationTimeOut::RunModal() try {
  return CLogonUIMFC_Wizard::RunModal();
} LOGONUI_PAGE_TRACE("FaceIdentificationTimeOut")

BOOL CLogonUIMFC_FaceIdentificationTimeOut::OnInitDialog() {
  CLogonUIMFC_Wizard::OnInitDialog();
  StyleProvider& styles = GlobalStyleProvider();
  label_.SetStyle(styles.GetWizardTextStyle());
  label_.SubclassDlgItem(kLabelId, this);
  for (int i = 0; i < kTopics; ++i) {
    topicButtons_[i].SetStyle(styles.GetTopicButtonStyle());
    topicButtons_[i].SubclassDlgItem(static_cast<UINT>(kTopicTable[i].buttonId), this);
  }
  GiveCommandButtonLooks(backButton_, nextButton_, exitButton_);
  SetWindowText(LoadResourceString(kCaption).c_str());
  // If the rich edit cannot be made, the page still opens, without a help text.
  if (PlaceHelpText(*this, helpText_)) StreamRtfResource(helpText_, kStartText);
  return TRUE;
}

void CLogonUIMFC_FaceIdentificationTimeOut::OnTopic() {
  // Without a rich edit the buttons do nothing.
  if (helpText_.m_hWnd == nullptr) return;
  for (const Topic& topic : kTopicTable) {
    // The buttons' state decides, not the id of the command: with 1024 checked, text 246 is
    // streamed. The loop runs on after a hit, so with two buttons checked the later row would be
    // streamed last.
    if (::IsDlgButtonChecked(m_hWnd, topic.buttonId) == BST_CHECKED) {
      StreamRtfResource(helpText_, topic.rtfId);
    }
  }
}

}  // namespace zandrel
