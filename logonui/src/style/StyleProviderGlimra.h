// The logon tool's looks: dark-blue text on white, Arial captions, the
// skins and button images of the module's resources.
#pragma once

#include "style/StyleProvider.h"

namespace zandrel {

class StyleProviderGlimra final : public StyleProvider {
 public:
  DialogStyle GetDialogStyle(HWND window) override;
  EditBoxStyle GetEditBoxStyle() override;
  EditBoxStyle GetFixedFontEditBoxStyle() override;
  EditBoxStyle GetSecondEditBoxStyle() override;
  DropDownListBoxStyle GetDropDownListBoxStyle() override;
  ListBoxStyle GetListBoxStyle() override;
  StaticBoxStyle GetBoldLabelStyle() override;
  StaticBoxStyle GetRightLabelStyle() override;
  StaticBoxStyle GetCenteredLabelStyle() override;
  StaticBoxStyle GetTextBlockStyle() override;
  StateButtonStyle GetOptionButtonStyle() override;
  StateButtonStyle GetLevelFirstButtonStyle() override;
  StateButtonStyle GetLevelMiddleButtonStyle() override;
  StateButtonStyle GetLevelLastButtonStyle() override;
  StateButtonStyle GetCheckBoxStyle() override;
  StateButtonStyle GetWrapCheckBoxStyle() override;
  CmdButtonStyle GetCommandButtonStyle() override;
  CmdButtonStyle GetHelpButtonStyle() override;
  DialogStyle GetWizardStyle(HWND window) override;
  StaticBoxStyle GetWizardTextStyle() override;
  CmdButtonStyle GetBackButtonStyle() override;
  CmdButtonStyle GetNextButtonStyle() override;
  StaticBoxStyle GetMessageTextStyle() override;
  DialogStyle GetCaptureDialogStyle(HWND window) override;
  CmdButtonStyle GetStartButtonStyle() override;
  CmdButtonStyle GetManageButtonStyle() override;
  DialogStyle GetTileStyle(HWND window) override;
  DialogStyle GetTileHoverStyle(HWND window) override;
  CmdButtonStyle GetTileButtonStyle() override;
  StateButtonStyle GetTopicButtonStyle() override;

  // Whether the process runs on a user's desktop rather than the secure
  // one, from the user of the process token; read once, and again after a
  // read that threw.
  bool IsUserDesktop();

 private:
  bool userDesktop_ = false;
  bool userDesktopKnown_ = false;
};

}  // namespace zandrel
