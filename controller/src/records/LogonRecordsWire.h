// The wire forms of the logon records. On the wire an account is its SID,
// the local-account flag (one byte), the domain, the user name and the
// display name, an order that differs from the fields'; credentials add the
// password. Lists of either are a size value and the records.
#pragma once

#include <string.h>  // explicit_bzero

#include <cstdint>

#include "controller/LogonRecords.h"
#include "unmanaged/wire/WireFormat.h"

namespace zandrel {

template <>
struct WireForm<LogonAccount> {
  // Four empty wide strings and the flag.
  static constexpr std::uint64_t kMinimumSize = 4 * 8 + 1;

  static void Write(const LogonAccount& account, WireBuffer buffer, std::uint64_t& cursor);
  static void Read(WireView buffer, std::uint64_t& cursor, LogonAccount& account);
};

template <typename Allocator>
struct WireForm<BasicLogonCredentials<Allocator>> {
  static constexpr std::uint64_t kMinimumSize = WireForm<LogonAccount>::kMinimumSize + 8;

  // The password goes into the buffer in clear; a request that carried it
  // is wiped after the call.
  static void Write(const BasicLogonCredentials<Allocator>& credentials, WireBuffer buffer,
                    std::uint64_t& cursor) {
    WireForm<LogonAccount>::Write(credentials, buffer, cursor);
    WriteWString(credentials.password.text, buffer, cursor);
  }

  // Zeroes the old password before the new one is read into it, and the
  // new one's count and characters in the buffer once they are read, so that
  // no password outlives the answer that brought it.
  static void Read(WireBuffer buffer, std::uint64_t& cursor,
                   BasicLogonCredentials<Allocator>& credentials) {
    WireForm<LogonAccount>::Read(buffer, cursor, credentials);
    // Assigning zeroes the whole storage of the old password, characters
    // beyond its length included.
    credentials.password = BasicStringSecured<Allocator>();
    const std::uint64_t passwordStart = cursor;
    ReadWString(buffer, cursor, credentials.password.text);
    explicit_bzero(buffer.data() + passwordStart, cursor - passwordStart);
  }
};

}  // namespace zandrel
