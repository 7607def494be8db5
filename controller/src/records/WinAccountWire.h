// The wire form of a Windows account: domain, user name and SID text (wide
// strings), then the account type as an int32.
#pragma once

#include <cstdint>

#include "unmanaged/accounts/WinAccount.h"
#include "unmanaged/wire/WireFormat.h"

namespace zandrel {

void WriteWinAccount(const WinAccount& account, WireBuffer buffer, std::uint64_t& cursor);
void ReadWinAccount(WireView buffer, std::uint64_t& cursor, WinAccount& account);

}  // namespace zandrel
