#include "platform/mfc/CommandLineInfo.h"

namespace {

// Set once, before the application runs, by the program form's main (or by
// a host); read by ParseCommandLine.
std::vector<std::wstring>& CommandWords() {
  static std::vector<std::wstring> words;
  return words;
}

}  // namespace

void CCommandLineInfo::ParseParam(const wchar_t* param, BOOL flag, BOOL) {
  if (!flag && m_strFileName.empty()) m_strFileName = param;
}

void AfxSetCommandLineWords(std::vector<std::wstring> words) { CommandWords() = std::move(words); }

const std::vector<std::wstring>& AfxGetCommandLineWords() { return CommandWords(); }
