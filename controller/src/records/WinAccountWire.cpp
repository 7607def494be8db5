/*
 * Converts a Windows account to and from its wire form; the reader must follow the writer's order,
 * since nothing in the data marks the fields.
 */
#include "records/WinAccountWire.h"

#include <string>

namespace zandrel {

void WriteWinAccount(const WinAccount& account, WireBuffer buffer, std::uint64_t& cursor) {
  WriteWString(account.GetDomain(), buffer, cursor);
  WriteWString(account.GetUserName(), buffer, cursor);
  WriteWString(account.GetStrSid(), buffer, cursor);
  WriteInt32(account.GetType(), buffer, cursor);
}

// Everything is read into locals first, so a read that throws leaves the caller's account as it
// was.
void ReadWinAccount(WireView buffer, std::uint64_t& cursor, WinAccount& account) {
  std::wstring domain;
  std::wstring userName;
  std::wstring sid;
  std::int32_t type = 0;
  ReadWString(buffer, cursor, domain);
  ReadWString(buffer, cursor, userName);
  ReadWString(buffer, cursor, sid);
  ReadInt32(buffer, cursor, type);
  account = WinAccount(std::move(domain), std::move(userName), std::move(sid), type);
}

}  // namespace zandrel
