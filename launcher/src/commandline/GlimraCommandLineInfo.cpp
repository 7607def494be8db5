#include "commandline/GlimraCommandLineInfo.h"

#include <cwctype>
#include <string>

namespace {

constexpr wchar_t kManagerWord[] = L"manager";
constexpr wchar_t kStartUpWord[] = L"startup";

}  // namespace

void CGlimraCommandLineInfo::ParseParam(const wchar_t* param, BOOL, BOOL) {
  std::wstring word = param;
  // Lowered by the program's own locale, so that only the whole word, in any
  // case, is recognised.
  for (wchar_t& character : word) {
    character = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(character)));
  }
  if (word == kManagerWord) {
    m_startMode = kStartManager;
  } else if (word == kStartUpWord) {
    m_startMode = kStartWelcome;
  } else {
    m_startMode = kStartNothingRecognised;
  }
}
