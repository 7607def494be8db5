// The discretionary access list of an object: which SIDs are allowed which
// rights. Fixed in size so that it can live in the shared table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "security/Sid.h"
#include "platform/WinSecurity.h"

namespace platform::kernel {

class Token;

struct AccessEntry {
  ACCESS_MASK mask;
  Sid sid;
};

class AccessList {
 public:
  static constexpr std::size_t kCapacity = 16;

  // No list: everyone is allowed everything.
  AccessList() = default;
  // A list, empty until entries are added: nobody is allowed anything.
  static AccessList Empty();

  // False when the list is full.
  bool Add(const AccessEntry& entry);

  // True when the token is allowed every right of `desired`: the user and
  // the enabled groups that are not deny-only count.
  bool Allows(const Token& token, ACCESS_MASK desired) const;

  bool IsPresent() const { return present_; }
  std::span<const AccessEntry> Entries() const { return {entries_.data(), count_}; }

 private:
  bool present_ = false;
  std::uint32_t count_ = 0;
  std::array<AccessEntry, kCapacity> entries_{};
};

// The list of an SDDL text of the subset in platform/WinSecurity.h.
std::optional<AccessList> ParseSddl(std::wstring_view text);

// A self-relative security descriptor holding the list.
std::vector<std::uint8_t> WriteSecurityDescriptor(const AccessList& list);
// The list of a self-relative security descriptor that holds allow entries
// only; nullopt for any other descriptor. NULL stands for no list.
std::optional<AccessList> ReadSecurityDescriptor(const void* descriptor);

}  // namespace platform::kernel
