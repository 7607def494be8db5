// A program-form application for the tests: no main of its own. It prints
// each word that ParseCommandLine hands on, then the file name the base
// class kept, and ends through ExitInstance with the code 7.
#include <cstdio>
#include <string>

#include "platform/mfc/WinApp.h"

namespace {

class PrintingCommandLine : public CCommandLineInfo {
 public:
  void ParseParam(const wchar_t* param, BOOL flag, BOOL last) override {
    std::printf("%ls%s%s\n", param, flag ? " flag" : "", last ? " last" : "");
    CCommandLineInfo::ParseParam(param, flag, last);
  }
};

class CommandLineApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    PrintingCommandLine info;
    ParseCommandLine(info);
    std::printf("file %ls\n", info.m_strFileName.c_str());
    return FALSE;
  }
  int ExitInstance() override { return 7; }
};

CommandLineApp theApp;

}  // namespace
