// The page shown when a face was not recognised in time: five possible
// reasons, each with its RTF help text.
#pragma once

#include "controls/CStateButtonEx.h"
#include "controls/CStaticBoxEx.h"
#include "dialogs/CLogonUIMFC_Wizard.h"
#include "pages/information/COleRichEditCtrl.h"

namespace zandrel {

class CLogonUIMFC_FaceIdentificationTimeOut : public CLogonUIMFC_Wizard {
 public:
  explicit CLogonUIMFC_FaceIdentificationTimeOut(LogonAppController* controller);

  std::int32_t RunModal() override;

 protected:
  BOOL OnInitDialog() override;
  // Shows the text of the topic whose button is selected.
  void OnTopic();

 private:
  static constexpr int kTopics = 5;

  CStaticBoxEx label_;
  COleRichEditCtrl helpText_;
  CStateButtonEx topicButtons_[kTopics];

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
