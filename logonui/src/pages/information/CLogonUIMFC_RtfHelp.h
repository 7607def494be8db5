// The help page: an RTF help text under its caption, placed over the page
// it was opened from.
#pragma once

#include <cstdint>

#include "dialogs/CLogonUIMFC_Wizard.h"
#include "pages/information/COleRichEditCtrl.h"

namespace zandrel {

class CLogonUIMFC_RtfHelp : public CLogonUIMFC_Wizard {
 public:
  CLogonUIMFC_RtfHelp(LogonAppController* controller, UINT templateId, std::int32_t captionId,
                      std::int32_t rtfId);

  std::int32_t RunModal() override;

 protected:
  BOOL OnInitDialog() override;
  // At the top-left corner of the page it was opened from, topmost; centred
  // as a wizard page when no page is open.
  void PlaceWindow() override;

 private:
  std::int32_t captionId_;
  std::int32_t rtfId_;
  COleRichEditCtrl helpText_;
};

}  // namespace zandrel
