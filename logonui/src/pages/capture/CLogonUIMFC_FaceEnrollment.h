// The capture page of a new face profile: Start begins the recording once
// the face is good, and no text shows while liveness detection is off.
#pragma once

#include "pages/capture/CLogonUIMFC_FaceCapture.h"

namespace zandrel {

class CLogonUIMFC_FaceEnrollment : public CLogonUIMFC_FaceCapture {
 public:
  explicit CLogonUIMFC_FaceEnrollment(LogonAppController* controller);

  std::int32_t RunModal() override;

 protected:
  BOOL OnInitDialog() override;
};

}  // namespace zandrel
