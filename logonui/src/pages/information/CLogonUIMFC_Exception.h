// The error page: a caption and the text of an exception, with OK.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/CLogonUIMFC_Wizard.h"
#include "platform/mfc/Edit.h"

namespace zandrel {

// What the display routine hands the page; it outlives the page.
struct ErrorBlock {
  std::wstring caption;
  std::wstring text;
  std::int32_t dialogId = 0;
};

class CLogonUIMFC_Exception : public CLogonUIMFC_Wizard {
 public:
  CLogonUIMFC_Exception(LogonAppController* controller, const ErrorBlock& block);

  std::int32_t RunModal() override;

 protected:
  BOOL OnInitDialog() override;

 private:
  const ErrorBlock& block_;
  // Hidden in the template and left empty.
  CEdit details_;
};

}  // namespace zandrel
