// Where every skinned dialog and owner-drawn control of the logon user
// interface takes its looks from. Each operation returns a new record; the
// ones that take a window size the record to its current client area.
#pragma once

#include <memory>

#include "platform/WinTypes.h"
#include "style/StyleRecords.h"

namespace zandrel {

using DialogStyle = std::shared_ptr<const DialogStyleStruct>;
using EditBoxStyle = std::shared_ptr<const EditBoxStyleStruct>;
using DropDownListBoxStyle = std::shared_ptr<const DropDownListBoxStyleStruct>;
using ListBoxStyle = std::shared_ptr<const ListBoxStyleStruct>;
using StaticBoxStyle = std::shared_ptr<const StaticBoxStyleStruct>;
using StateButtonStyle = std::shared_ptr<const StateButtonStyleStruct>;
using CmdButtonStyle = std::shared_ptr<const CmdButtonStyleStruct>;

class StyleProvider {
 public:
  virtual DialogStyle GetDialogStyle(HWND window) = 0;
  virtual EditBoxStyle GetEditBoxStyle() = 0;
  virtual EditBoxStyle GetFixedFontEditBoxStyle() = 0;
  virtual EditBoxStyle GetSecondEditBoxStyle() = 0;
  virtual DropDownListBoxStyle GetDropDownListBoxStyle() = 0;
  virtual ListBoxStyle GetListBoxStyle() = 0;
  virtual StaticBoxStyle GetBoldLabelStyle() = 0;
  virtual StaticBoxStyle GetRightLabelStyle() = 0;
  virtual StaticBoxStyle GetCenteredLabelStyle() = 0;
  virtual StaticBoxStyle GetTextBlockStyle() = 0;
  virtual StateButtonStyle GetOptionButtonStyle() = 0;
  virtual StateButtonStyle GetLevelFirstButtonStyle() = 0;
  virtual StateButtonStyle GetLevelMiddleButtonStyle() = 0;
  virtual StateButtonStyle GetLevelLastButtonStyle() = 0;
  virtual StateButtonStyle GetCheckBoxStyle() = 0;
  virtual StateButtonStyle GetWrapCheckBoxStyle() = 0;
  virtual CmdButtonStyle GetCommandButtonStyle() = 0;
  virtual CmdButtonStyle GetHelpButtonStyle() = 0;
  virtual DialogStyle GetWizardStyle(HWND window) = 0;
  virtual StaticBoxStyle GetWizardTextStyle() = 0;
  virtual CmdButtonStyle GetBackButtonStyle() = 0;
  virtual CmdButtonStyle GetNextButtonStyle() = 0;
  virtual StaticBoxStyle GetMessageTextStyle() = 0;
  virtual DialogStyle GetCaptureDialogStyle(HWND window) = 0;
  virtual CmdButtonStyle GetStartButtonStyle() = 0;
  virtual CmdButtonStyle GetManageButtonStyle() = 0;
  virtual DialogStyle GetTileStyle(HWND window) = 0;
  virtual DialogStyle GetTileHoverStyle(HWND window) = 0;
  virtual CmdButtonStyle GetTileButtonStyle() = 0;
  virtual StateButtonStyle GetTopicButtonStyle() = 0;

 protected:
  // The one instance is deleted through its own type (GlobalStyleProvider.h).
  ~StyleProvider() = default;
};

}  // namespace zandrel
