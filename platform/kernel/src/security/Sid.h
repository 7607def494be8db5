// Security identifiers in their binary form, and their text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::kernel {

inline constexpr std::size_t kSidHeaderBytes = 8;
inline constexpr std::uint8_t kMaxSubAuthorities = 15;

constexpr std::size_t SidLength(std::uint8_t subAuthorities) {
  return kSidHeaderBytes + 4 * std::size_t{subAuthorities};
}
inline constexpr std::size_t kMaxSidBytes = SidLength(kMaxSubAuthorities);

// A SID held in place, so that it can live in the shared table. Made by
// Read or Parse it is valid; the default one is all zeros and stands for no
// SID.
class Sid {
 public:
  Sid() = default;

  // The SID at the start of `bytes`, checked: revision 1, at most 15
  // sub-authorities, and all of it within `bytes`.
  static std::optional<Sid> Read(std::span<const std::uint8_t> bytes);
  // The same for a SID a caller passes, whose memory is trusted to hold the
  // length its header gives.
  static std::optional<Sid> ReadAt(const void* bytes);
  // "S-1-..." or an alias (WD, SY, LS, BA).
  static std::optional<Sid> Parse(std::wstring_view text);

  std::span<const std::uint8_t> Bytes() const { return {bytes_.data(), Length()}; }
  std::size_t Length() const { return SidLength(bytes_[1]); }
  std::wstring Text() const;

  bool operator==(const Sid& other) const;

 private:
  std::array<std::uint8_t, kMaxSidBytes> bytes_{};
};

// The well-known SIDs that the default tokens hold.
namespace sids {
inline constexpr wchar_t kEveryone[] = L"S-1-1-0";
inline constexpr wchar_t kInteractive[] = L"S-1-5-4";
inline constexpr wchar_t kAuthenticatedUsers[] = L"S-1-5-11";
inline constexpr wchar_t kLocalSystem[] = L"S-1-5-18";
inline constexpr wchar_t kLocalService[] = L"S-1-5-19";
inline constexpr wchar_t kAdministrators[] = L"S-1-5-32-544";
inline constexpr wchar_t kUsers[] = L"S-1-5-32-545";
}  // namespace sids

// A number of SDDL and of the token settings: hexadecimal after "0x",
// decimal otherwise, at most 32 bits.
std::optional<std::uint32_t> ParseNumber(std::wstring_view text);

}  // namespace platform::kernel
