// The program's command line, word by word: ParseCommandLine strips one
// leading '/' or '-' from a word, says whether it had one and whether it
// is the last word, and hands it to ParseParam.
#pragma once

#include <string>
#include <vector>

#include "platform/WinTypes.h"
#include "platform/mfc/RuntimeClass.h"

class AFX_API CCommandLineInfo : public CObject {
 public:
  // The base keeps the first word that is not a flag as the file name.
  virtual void ParseParam(const wchar_t* param, BOOL flag, BOOL last);

  std::wstring m_strFileName;
};

// The words after the program's name, as the program form's main received
// them; a host (or a test) that starts no program form sets them itself.
AFX_API void AfxSetCommandLineWords(std::vector<std::wstring> words);
AFX_API const std::vector<std::wstring>& AfxGetCommandLineWords();
