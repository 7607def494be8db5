/*
 * Writes and reads a logon account as a bare sequence of values, with no field names or version,
 * so both functions must keep exactly the same order.
 */
#include "records/LogonRecordsWire.h"

namespace zandrel {

void WireForm<LogonAccount>::Write(const LogonAccount& account, WireBuffer buffer,
                                   std::uint64_t& cursor) {
  WriteWString(account.sid, buffer, cursor);
  WriteBool(account.isLocalAccount, buffer, cursor);
  WriteWString(account.domain, buffer, cursor);
  WriteWString(account.userName, buffer, cursor);
  WriteWString(account.displayName, buffer, cursor);
}

// Fields are filled in place: if a read throws, those before it already hold new values.
void WireForm<LogonAccount>::Read(WireView buffer, std::uint64_t& cursor, LogonAccount& account) {
  ReadWString(buffer, cursor, account.sid);
  ReadBool(buffer, cursor, account.isLocalAccount);
  ReadWString(buffer, cursor, account.domain);
  ReadWString(buffer, cursor, account.userName);
  ReadWString(buffer, cursor, account.displayName);
}

}  // namespace zandrel
