// The capture page of a logon, an unlock and the manager's logon step;
// unlocking, its title names the account.
#pragma once

#include "pages/capture/CLogonUIMFC_FaceCapture.h"

namespace zandrel {

class CLogonUIMFC_FaceIdentification : public CLogonUIMFC_FaceCapture {
 public:
  explicit CLogonUIMFC_FaceIdentification(LogonAppController* controller);

  std::int32_t RunModal() override;

 protected:
  BOOL OnInitDialog() override;
};

}  // namespace zandrel
