#include "winlogonscreen/TokenUser.h"

#include "platform/WinMemory.h"
#include "platform/WinSecurity.h"

namespace winlogonscreen {

std::string UserSidOf(HANDLE token) {
  // TOKEN_USER and the largest SID it can point to.
  alignas(TOKEN_USER) unsigned char buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
  DWORD size = 0;
  if (!GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size)) return {};
  LPWSTR text = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) return {};
  // A SID's text is ASCII.
  std::string narrow;
  for (const wchar_t* c = text; *c != L'\0'; ++c) narrow.push_back(static_cast<char>(*c));
  LocalFree(text);
  return narrow;
}

}  // namespace winlogonscreen
