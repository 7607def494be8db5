// Self-relative security descriptors: a 20-byte header, then the access
// list (an 8-byte header and its entries), all little-endian.
#include "security/AccessList.h"
#include "bytes/ByteCursor.h"

namespace platform::kernel {

namespace {

constexpr std::uint8_t kDescriptorRevision = 1;
constexpr std::uint16_t kDaclPresent = 0x0004;
constexpr std::uint16_t kSelfRelative = 0x8000;
constexpr std::uint32_t kDescriptorHeaderBytes = 20;

constexpr std::uint8_t kAclRevision = 2;
constexpr std::uint8_t kAclRevisionDs = 4;
constexpr std::uint16_t kAclHeaderBytes = 8;

constexpr std::uint8_t kAccessAllowedType = 0;
// Type, flags, size and mask before the SID.
constexpr std::uint16_t kEntryHeaderBytes = 8;

}  // namespace

// The access list goes directly behind the header, so its offset equals the header's size. Without
// a list the present bit stays clear, the offset is 0 and the 20 header bytes are the whole
// result.
std::vector<std::uint8_t> WriteSecurityDescriptor(const AccessList& list) {
  std::vector<std::uint8_t> bytes;
  nbase::ByteAppender out(bytes);
  out.PutU8(kDescriptorRevision);
  out.PutU8(0);
  out.PutU16(list.IsPresent() ? kSelfRelative | kDaclPresent : kSelfRelative);
  out.PutU32(0);  // owner
  out.PutU32(0);  // group
  out.PutU32(0);  // system access list
  out.PutU32(list.IsPresent() ? kDescriptorHeaderBytes : 0);
  if (!list.IsPresent()) return bytes;

  std::size_t aclSize = kAclHeaderBytes;
  // One entry for S-1-1-0 takes 8 + 12 bytes, which makes the access list 28 bytes and the
  // descriptor 48.
  for (const AccessEntry& entry : list.Entries()) aclSize += kEntryHeaderBytes + entry.sid.Length();
  out.PutU8(kAclRevision);
  out.PutU8(0);
  // Sixteen entries with the longest SIDs come to 8 + 16 * 76 = 1224 bytes, so the size fits its
  // 16-bit field.
  out.PutU16(static_cast<std::uint16_t>(aclSize));
  out.PutU16(static_cast<std::uint16_t>(list.Entries().size()));
  out.PutU16(0);
  for (const AccessEntry& entry : list.Entries()) {
    out.PutU8(kAccessAllowedType);
    out.PutU8(0);
    out.PutU16(static_cast<std::uint16_t>(kEntryHeaderBytes + entry.sid.Length()));
    out.PutU32(entry.mask);
    out.PutBytes(entry.sid.Bytes());
  }
  return bytes;
}

std::optional<AccessList> ReadSecurityDescriptor(const void* descriptor) {
  if (descriptor == nullptr) return AccessList();
  nbase::ByteReader header(descriptor, kDescriptorHeaderBytes);
  std::uint8_t revision = 0;
  std::uint16_t control = 0;
  std::uint32_t aclOffset = 0;
  // The 12 bytes skipped are the owner, group and system list offsets, which have no part in the
  // result.
  if (!header.ReadU8(revision) || !header.Skip(1) || !header.ReadU16(control) || !header.Skip(12) ||
      !header.ReadU32(aclOffset)) {
    return std::nullopt;
  }
  if (revision != kDescriptorRevision || (control & kSelfRelative) == 0) return std::nullopt;
  // Both cases mean that everything is allowed. A list that is there but has a count of 0 goes on
  // below and ends as a present list that grants nothing.
  if ((control & kDaclPresent) == 0 || aclOffset == 0) return AccessList();

  // The descriptor's own sizes bound every further read.
  const auto* acl = static_cast<const std::uint8_t*>(descriptor) + aclOffset;
  nbase::ByteReader aclHeader(acl, kAclHeaderBytes);
  std::uint8_t aclRevision = 0;
  std::uint16_t aclSize = 0;
  std::uint16_t count = 0;
  aclHeader.ReadU8(aclRevision);
  aclHeader.Skip(1);
  aclHeader.ReadU16(aclSize);
  aclHeader.ReadU16(count);
  if ((aclRevision != kAclRevision && aclRevision != kAclRevisionDs) || aclSize < kAclHeaderBytes) {
    return std::nullopt;
  }

  // The reader ends where the list's own size says, so a count larger than the entries that fit
  // runs out of bytes and fails.
  nbase::ByteReader entries(acl, aclSize);
  entries.Skip(kAclHeaderBytes);
  AccessList list = AccessList::Empty();
  for (std::uint16_t i = 0; i < count; ++i) {
    std::uint8_t type = 0;
    std::uint16_t size = 0;
    std::uint32_t mask = 0;
    std::span<const std::uint8_t> sidBytes;
    // The size covers the 8 bytes before the SID and must be checked before they are subtracted,
    // or a smaller value would wrap around. A size of 20 leaves 12 bytes, a SID with one
    // sub-authority.
    if (!entries.ReadU8(type) || !entries.Skip(1) || !entries.ReadU16(size) ||
        !entries.ReadU32(mask) || type != kAccessAllowedType || size < kEntryHeaderBytes ||
        !entries.ReadBytes(size - kEntryHeaderBytes, sidBytes)) {
      return std::nullopt;
    }
    const auto sid = Sid::Read(sidBytes);
    // More entries than the list can hold fail the whole read, so no caller gets a shortened list.
    if (!sid || !list.Add({mask, *sid})) return std::nullopt;
  }
  return list;
}

}  // namespace platform::kernel
