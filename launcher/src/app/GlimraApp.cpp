#include "app/GlimraApp.h"

#include "commandline/GlimraCommandLineInfo.h"
#include "modes/LauncherNames.h"
#include "modes/StartModes.h"
#include "unmanaged/exceptions/ExceptionRecords.h"

BEGIN_MESSAGE_MAP(CGlimraApp, CWinApp)
END_MESSAGE_MAP()

BOOL CGlimraApp::InitInstance() {
  try {
    CWinApp::InitInstance();
    CGlimraCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    launcher::RunStartMode(commandLine.m_startMode);
  } catch (...) {
    // The records name the program's unit rather than this file, as every
    // catch-all of the logon tool names its own unit.
    zandrel::ReportCaughtException(
        zandrel::SourceSite{launcher::kUnitName, __LINE__, launcher::kInitInstanceFunction});
  }
  return FALSE;
}
