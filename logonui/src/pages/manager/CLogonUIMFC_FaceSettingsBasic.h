// The liveness settings: a row of level buttons from "Off" to "Max", four or
// seven of them by the LivenessDetectionLevels setting, carrying the
// controller's level in and out.
#pragma once

#include "controller/WinLogonEngine.h"
#include "controller/pages/LogonUIPages.h"
#include "controls/CCmdButtonEx.h"
#include "controls/CStateButtonEx.h"
#include "controls/CStaticBoxEx.h"
#include "dialogs/CLogonUIMFC_Wizard.h"
#include "dialogs/LogonUIPage.h"
#include "unmanaged/settings/SettingsProfiler.h"

namespace zandrel {

// Whether the levels setting asks for seven levels rather than four. The
// template, the buttons made and the levels read back all follow this one
// answer.
bool OffersSevenLevels(const SettingsProfiler& profiler);

class CLogonUIMFC_FaceSettingsBasic
    : public LogonUIPage<CLogonUIMFC_Wizard, LogonUI_FaceSettingsBasic, "FaceSettingsBasic"> {
 public:
  // Reads the levels setting from the controller's settings profiler.
  CLogonUIMFC_FaceSettingsBasic(FaceSettingsBasic* settings, LogonAppController* controller);

 protected:
  BOOL OnInitDialog() override;
  void OnDestroy();

 private:
  CLogonUIMFC_FaceSettingsBasic(FaceSettingsBasic* settings, LogonAppController* controller,
                                bool sevenLevels);
  std::size_t LevelCount() const;

  FaceSettingsBasic* settings_;
  bool sevenLevels_;
  CStateButtonEx levels_[7];
  CStaticBoxEx labels_[3];
  CCmdButtonEx helpButton_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
