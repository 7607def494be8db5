// Stored face and iris records made of random codes for the matcher
// benchmarks, and those codes with some bits flipped: a genuine match of
// known strength.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "BioRecords.h"
#include "NMemory.h"
#include "biorecords/NRecordLayouts.h"
#include "support/PeerComparison.h"

namespace benchrecords {

using Bytes = std::vector<std::uint8_t>;
using bench::Check;

inline Bytes RandomBytes(std::size_t size, std::mt19937& random) {
  Bytes bytes(size);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

// bytes with each bit flipped at odds of 1 in 2^n (n from 1 to 3): a bit of
// the and of n random bytes.
inline Bytes WithNoise(Bytes bytes, int n, std::mt19937& random) {
  for (std::uint8_t& byte : bytes) {
    auto flips = static_cast<std::uint8_t>(random());
    for (int k = 1; k < n; ++k) flips &= static_cast<std::uint8_t>(random());
    byte ^= flips;
  }
  return bytes;
}

// A block of the core's allocator holding bytes, for a record to own.
inline NByte* OwnedCopy(const Bytes& bytes) {
  void* block = nullptr;
  Check(NSucceeded(NAlloc(static_cast<NSizeType>(bytes.size()), &block)), "NAlloc");
  std::memcpy(block, bytes.data(), bytes.size());
  return static_cast<NByte*>(block);
}

template <typename Save>
inline Bytes Saved(HNObject hRecord, Save save) {
  NSizeType size = 0;
  Check(NSucceeded(save(hRecord, nullptr, 0, 0, &size)), "sizing a record");
  Bytes bytes(size);
  Check(NSucceeded(save(hRecord, bytes.data(), size, 0, &size)), "saving a record");
  NObjectFree(hRecord);
  return bytes;
}

inline Bytes FaceRecord(NInt subrecordSize, const std::vector<Bytes>& subrecords) {
  HNObject hRecord = nullptr;
  Check(NSucceeded(NLRecordCreate(0, &hRecord)), "NLRecordCreate");
  NLRecord& fields = *reinterpret_cast<NLRecord*>(hRecord);
  fields.SubrecordSize = subrecordSize;
  for (const Bytes& subrecord : subrecords) {
    Check(NSucceeded(nbase::ListAdd(fields.Subrecords, OwnedCopy(subrecord),
                                    N_LIST_EXPRESSION((fields.Subrecords).Count))),
          "adding a subrecord");
  }
  return Saved(hRecord, NLRecordSaveToMemory);
}

struct IrisCodes {
  Bytes full;
  Bytes small;
};

inline Bytes IrisRecord(const IrisCodes& codes) {
  HNObject hRecord = nullptr;
  Check(NSucceeded(NERecordCreate(640, 480, 0, &hRecord)), "NERecordCreate");
  NERecord& fields = *reinterpret_cast<NERecord*>(hRecord);
  for (const auto& [code, rowBytes] : {std::pair{&codes.full, 64}, std::pair{&codes.small, 16}}) {
    const NEFeature feature = {static_cast<std::uint16_t>(rowBytes),
                               static_cast<std::uint16_t>(code->size() / rowBytes),
                               OwnedCopy(*code)};
    Check(NSucceeded(
              nbase::ListAdd(fields.Features, feature, N_LIST_EXPRESSION((fields.Features).Count))),
          "adding a feature");
  }
  return Saved(hRecord, NERecordSaveToMemory);
}

inline NSizeType SizeOf(const Bytes& bytes) { return static_cast<NSizeType>(bytes.size()); }

}  // namespace benchrecords
