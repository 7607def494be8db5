/*
 * Decodes the values of directory entries. ReadTiffEntry splits off the 12 bytes of an entry but
 * leaves its value slot raw, because only the type and count tell whether the slot holds values or
 * an offset. StoredValues makes that choice for the methods of TiffFieldReader, except ReadSingle,
 * whose value always fits the slot. The methods then convert from the file's byte order to the
 * host's.
 */
#include "formats/tiff/TiffFields.h"

#include <algorithm>
#include <cstring>

#include "nbase/NCheck.h"
#include "image/SizeArithmetic.h"

namespace nraster::tiff {
namespace {

// Indexed by field type, with 0 for the unused type 0: a SHORT (3) takes 2 bytes, a RATIONAL (5)
// takes 8.
constexpr NUInt kTypeSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

// Values that the byte order swaps as one unit: rationals are two of them.
NUInt UnitSize(NUShort type) {
  // Swapping all 8 bytes of a rational as one unit would exchange its numerator and denominator.
  return type == kTiffRational || type == kTiffSRational ? 4 : TiffTypeSize(type);
}

// A value of these types takes 8 bytes and never fits the slot, so this matters only for a count
// of 0: the offset is then still read and checked.
bool AlwaysAtOffset(NUShort type) {
  return type == kTiffRational || type == kTiffSRational || type == kTiffDouble;
}

bool IsUnsignedInteger(NUShort type) {
  return type == kTiffByte || type == kTiffShort || type == kTiffLong;
}

// One BYTE, SHORT or LONG value.
bool ReadUnsigned(nbase::ByteReader& reader, NUShort type, NUInt& value) {
  // Any type other than BYTE and SHORT is read as a LONG, so callers check IsUnsignedInteger
  // first.
  if (type == kTiffByte) {
    std::uint8_t byte = 0;
    if (!reader.ReadU8(byte)) return false;
    value = byte;
  } else if (type == kTiffShort) {
    std::uint16_t word = 0;
    if (!reader.ReadU16(word)) return false;
    value = word;
  } else {
    if (!reader.ReadU32(value)) return false;
  }
  return true;
}

template <typename T>
bool CopyUnitToHost(nbase::ByteReader& reader, NByte* destination) {
  T value = 0;
  if (!reader.Read(value)) return false;
  std::memcpy(destination, &value, sizeof value);
  return true;
}

// The default also receives a unit size of 0, but ReadAny has no bytes to copy for such types and
// does not get here.
bool CopyUnit(nbase::ByteReader& reader, NUInt unitSize, NByte* destination) {
  switch (unitSize) {
    case 1: return CopyUnitToHost<std::uint8_t>(reader, destination);
    case 2: return CopyUnitToHost<std::uint16_t>(reader, destination);
    case 4: return CopyUnitToHost<std::uint32_t>(reader, destination);
    default: return CopyUnitToHost<std::uint64_t>(reader, destination);
  }
}

}  // namespace

NUInt TiffTypeSize(NUShort type) { return type < std::size(kTypeSizes) ? kTypeSizes[type] : 0; }

bool ReadTiffEntry(nbase::ByteReader& reader, TiffEntry& entry) {
  const std::uint8_t* slot = nullptr;
  if (!reader.ReadU16(entry.tag) || !reader.ReadU16(entry.type) || !reader.ReadU32(entry.count) ||
      !reader.ReadBytes(entry.slot.size(), slot)) {
    return false;
  }
  std::copy(slot, slot + entry.slot.size(), entry.slot.begin());
  return true;
}

// Two SHORTs take 4 bytes and are read from the slot; three take 6 and are read at the offset. The
// reader points into entry or block_, so it is valid only while the entry lives and until the next
// call refills block_.
NResult TiffFieldReader::StoredValues(const TiffEntry& entry, nbase::ByteReader& reader) {
  const NULong size = CheckedProduct(entry.count, TiffTypeSize(entry.type));
  if (size <= entry.slot.size() && !AlwaysAtOffset(entry.type)) {
    reader = nbase::ByteReader(entry.slot.data(), size, state_.byteOrder);
    return N_OK;
  }
  nbase::ByteReader slot(entry.slot.data(), entry.slot.size(), state_.byteOrder);
  NUInt offset = 0;
  slot.ReadU32(offset);
  // Checking first keeps a huge count in a small file from causing a huge allocation.
  N_CHECK(CheckWithinFile(state_, offset, size));
  block_.resize(static_cast<std::size_t>(size));
  N_CHECK(ReadBytesAt(state_, offset, block_));
  reader = nbase::ByteReader(block_.data(), block_.size(), state_.byteOrder);
  return N_OK;
}

NResult TiffFieldReader::ReadSingle(const TiffEntry& entry, NUInt& value) {
  if (!IsUnsignedInteger(entry.type) || entry.count != 1) return nbase::Fail(N_E_FORMAT);
  // A SHORT fills the first two bytes of the slot in either byte order; the rest is ignored.
  nbase::ByteReader reader(entry.slot.data(), entry.slot.size(), state_.byteOrder);
  ReadUnsigned(reader, entry.type, value);
  return N_OK;
}

NResult TiffFieldReader::ReadRational(const TiffEntry& entry, TiffRational& value) {
  if (entry.type != kTiffRational || entry.count != 1) return nbase::Fail(N_E_FORMAT);
  nbase::ByteReader reader(nullptr, 0);
  N_CHECK(StoredValues(entry, reader));
  reader.ReadU32(value.numerator);
  reader.ReadU32(value.denominator);
  return N_OK;
}

NResult TiffFieldReader::ReadArray(const TiffEntry& entry, std::optional<NUInt> expectedCount,
                                   std::vector<NUInt>& values) {
  if (!IsUnsignedInteger(entry.type) || (expectedCount && entry.count != *expectedCount)) {
    return nbase::Fail(N_E_FORMAT);
  }
  nbase::ByteReader reader(nullptr, 0);
  N_CHECK(StoredValues(entry, reader));
  // Sized only after the stored bytes were found, so it takes at most four times their size. A
  // count of 0 gives an empty list and success.
  values.resize(entry.count);
  for (NUInt& value : values) ReadUnsigned(reader, entry.type, value);
  return N_OK;
}

NResult TiffFieldReader::ReadAny(const TiffEntry& entry, TiffValues& values) {
  nbase::ByteReader reader(nullptr, 0);
  N_CHECK(StoredValues(entry, reader));
  values.type = entry.type;
  values.count = entry.count;
  values.bytes.resize(static_cast<std::size_t>(reader.Size()));
  const NUInt unitSize = UnitSize(entry.type);
  // A type of unknown size leaves bytes empty, so the loop never runs with a step of 0.
  for (std::size_t at = 0; at < values.bytes.size(); at += unitSize) {
    CopyUnit(reader, unitSize, values.bytes.data() + at);
  }
  return N_OK;
}

}  // namespace nraster::tiff
