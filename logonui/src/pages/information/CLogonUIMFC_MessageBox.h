// The message page: a caption, a text, a picture by template, OK (and on
// template 221 Quit), and a help button when the message has help.
#pragma once

#include <cstdint>
#include <string>

#include "controls/CCmdButtonEx.h"
#include "dialogs/CLogonUIMFC_Wizard.h"

namespace zandrel {

// What the display routine hands the page; it outlives the page.
struct MessageBlock {
  std::wstring caption;
  std::wstring text;
  std::int32_t dialogId = 0;
  std::string helpKey;
  std::uint8_t closeAfterHelp = 0;
};

class CLogonUIMFC_MessageBox : public CLogonUIMFC_Wizard {
 public:
  CLogonUIMFC_MessageBox(LogonAppController* controller, const MessageBlock& block);

  std::int32_t RunModal() override;

 protected:
  BOOL OnInitDialog() override;
  void OnHelpCommand();

 private:
  const MessageBlock& block_;
  CCmdButtonEx helpButton_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
