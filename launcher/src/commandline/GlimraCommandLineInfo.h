// The launcher's reading of its command line: one word chooses what runs,
// and every word overwrites the choice, so the last one decides.
#pragma once

#include "platform/mfc/CommandLineInfo.h"

// What the launcher starts.
enum GlimraStartMode : int {
  kStartNothingRecognised = 0,
  kStartManager = 2,
  kStartWelcome = 3,
};

class CGlimraCommandLineInfo : public CCommandLineInfo {
 public:
  // The toolkit has already taken a leading '/' or '-' off the word; the
  // flag and the last-word mark therefore change nothing here.
  void ParseParam(const wchar_t* param, BOOL flag, BOOL last) override;

  int m_startMode = kStartNothingRecognised;
};
