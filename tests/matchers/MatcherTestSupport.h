// Shared helpers of the matcher tests: probes of every kind built with the
// records library and saved to their stored forms, owners of handles and
// details records, and the allocation fault seam.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "BioCompare.h"
#include "BioRecords.h"
#include "NMemory.h"
#include "NParameters.h"
#include "biorecords/NRecordLayouts.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

namespace matchertest {

using Bytes = std::vector<std::uint8_t>;

struct ObjectFree {
  void operator()(NObject* hObject) const { NObjectFree(hObject); }
};
using Object = std::unique_ptr<NObject, ObjectFree>;

// Owns a details record of any type through its Free export.
template <typename Details, void (*free)(Details*)>
struct DetailsFree {
  void operator()(Details* pDetails) const { free(pDetails); }
};
using NemDetails =
    std::unique_ptr<NemMatchDetails, DetailsFree<NemMatchDetails, NemMatchDetailsFree>>;
using NesmDetails =
    std::unique_ptr<NesmMatchDetails, DetailsFree<NesmMatchDetails, NesmMatchDetailsFree>>;
using NfmDetails =
    std::unique_ptr<NfmMatchDetails, DetailsFree<NfmMatchDetails, NfmMatchDetailsFree>>;
using NfsmDetails =
    std::unique_ptr<NfsmMatchDetails, DetailsFree<NfsmMatchDetails, NfsmMatchDetailsFree>>;
using NlsmDetails =
    std::unique_ptr<NlsmMatchDetails, DetailsFree<NlsmMatchDetails, NlsmMatchDetailsFree>>;
using NMDetails = std::unique_ptr<NMMatchDetails, DetailsFree<NMMatchDetails, NMMatchDetailsFree>>;

inline NSizeType SizeOf(const Bytes& bytes) { return static_cast<NSizeType>(bytes.size()); }

template <typename Save>
Bytes SaveWith(HNObject hObject, Save save) {
  NSizeType size = 0;
  EXPECT_EQ(save(hObject, nullptr, 0, 0, &size), N_OK);
  Bytes bytes(size);
  EXPECT_EQ(save(hObject, bytes.data(), size, 0, &size), N_OK);
  return bytes;
}

// A finger record (or palm record) at position `position` whose primary
// subrecord holds `minutiae` minutiae and, when `inverted` is above 0, whose
// Inverted subrecord holds that many.
inline Bytes FingerRecord(NBool isPalm, NInt minutiae, NInt inverted = 0, NInt position = 0) {
  HNObject hRecord = nullptr;
  EXPECT_EQ(NFRecordCreateEx(isPalm, 1000, 1000, 500, 500, 0, &hRecord), N_OK);
  const Object record(hRecord);
  if (position != 0) {
    EXPECT_EQ(NFRecordSetPosition(hRecord, position), N_OK);
  }
  for (NInt i = 0; i < minutiae; ++i) {
    const NFMinutia minutia = {static_cast<uint16_t>(10 + 3 * i),
                               static_cast<uint16_t>(20 + 2 * i),
                               1,
                               static_cast<NByte>(7 * i),
                               0,
                               255,
                               255};
    EXPECT_EQ(NFRecordAddMinutia(hRecord, &minutia), N_OK);
  }
  if (inverted > 0) {
    // Records of the full extractor kind hold additional subrecords.
    EXPECT_EQ(NFRecordSetCbeffProductType(hRecord, 0x0100), N_OK);
    NFRecord& fields = *reinterpret_cast<NFRecord*>(hRecord);
    fields.SubRecordMask = 1;
    NFMinutiaNeighborList empty{};
    for (NFMinutiaNeighbor& slot : empty.Neighbors) slot = {-1, 255};
    for (NInt i = 0; i < inverted; ++i) {
      const NFMinutia minutia = {static_cast<uint16_t>(50 + i), 60, 2, 9, 0, 255, 255};
      nbase::ListAdd(fields.InvertedSubRecord.Minutiae, minutia,
                     N_LIST_EXPRESSION((fields.InvertedSubRecord.Minutiae).Count));
      nbase::ListAdd(fields.InvertedSubRecord.MinutiaeNeighbors, empty,
                     N_LIST_EXPRESSION((fields.InvertedSubRecord.MinutiaeNeighbors).Count));
    }
  }
  return SaveWith(hRecord, NFRecordSaveToMemory);
}

// A stored finger or palm record moved to another position.
inline Bytes AtPosition(const Bytes& record, NInt position) {
  HNObject hRecord = nullptr;
  EXPECT_EQ(NFRecordCreateFromMemory(record.data(), SizeOf(record), 0, nullptr, &hRecord), N_OK);
  const Object owner(hRecord);
  EXPECT_EQ(NFRecordSetPosition(hRecord, position), N_OK);
  return SaveWith(hRecord, NFRecordSaveToMemory);
}

template <typename Size, typename Pack, typename... Leading>
Bytes PackRecords(Size calculateSize, Pack pack, const std::vector<Bytes>& records,
                  Leading... leading) {
  std::vector<const void*> pointers;
  std::vector<NSizeType> sizes;
  for (const Bytes& record : records) {
    pointers.push_back(record.data());
    sizes.push_back(static_cast<NSizeType>(record.size()));
  }
  const auto count = static_cast<NInt>(records.size());
  NSizeType size = 0;
  EXPECT_EQ(calculateSize(leading..., count, sizes.data(), &size), N_OK);
  Bytes bytes(size);
  EXPECT_EQ(pack(leading..., count, pointers.data(), sizes.data(), bytes.data(), size, &size),
            N_OK);
  return bytes;
}

inline Bytes FingerTemplate(NBool isPalm, const std::vector<Bytes>& records) {
  return PackRecords(NFTemplateCalculateSize, NFTemplatePack, records, isPalm);
}

// One feature of an iris record: rows of rowBytes bytes.
struct IrisFeature {
  uint16_t rowBytes;
  uint16_t rows;
  Bytes data;
};

inline Bytes IrisRecordWith(const std::vector<IrisFeature>& features, NInt position = 1,
                            uint16_t productType = 0) {
  HNObject hRecord = nullptr;
  EXPECT_EQ(NERecordCreate(640, 480, 0, &hRecord), N_OK);
  const Object record(hRecord);
  EXPECT_EQ(NERecordSetPosition(hRecord, position), N_OK);
  EXPECT_EQ(NERecordSetCbeffProductType(hRecord, productType), N_OK);
  NERecord& fields = *reinterpret_cast<NERecord*>(hRecord);
  for (const IrisFeature& feature : features) {
    EXPECT_EQ(feature.data.size(), NSizeType{feature.rowBytes} * feature.rows);
    void* data = nullptr;
    EXPECT_EQ(NAlloc(static_cast<NSizeType>(feature.data.size()), &data), N_OK);
    std::memcpy(data, feature.data.data(), feature.data.size());
    nbase::ListAdd(fields.Features,
                   NEFeature{feature.rowBytes, feature.rows, static_cast<NByte*>(data)},
                   N_LIST_EXPRESSION((fields.Features).Count));
  }
  return SaveWith(hRecord, NERecordSaveToMemory);
}

// An iris record with a full code of 32 rows of 64 bytes and a small code
// of 16 rows of 16 bytes, as the iris extractor makes them.
inline Bytes IrisRecord(const Bytes& fullCode, const Bytes& smallCode, NInt position = 1,
                        uint16_t productType = 0) {
  return IrisRecordWith({{64, 32, fullCode}, {16, 16, smallCode}}, position, productType);
}

inline Bytes IrisRecord(NInt position = 1) {
  return IrisRecord(Bytes(64 * 32, 0x5A), Bytes(16 * 16, 0x5A), position);
}

inline Bytes IrisTemplate(const std::vector<Bytes>& records) {
  return PackRecords(NETemplateCalculateSize, NETemplatePack, records);
}

// A face record whose subrecords are the given feature vectors, each of
// subrecordSize bytes.
inline Bytes FaceRecordWith(NInt subrecordSize, const std::vector<Bytes>& subrecords) {
  HNObject hRecord = nullptr;
  EXPECT_EQ(NLRecordCreate(0, &hRecord), N_OK);
  const Object record(hRecord);
  NLRecord& fields = *reinterpret_cast<NLRecord*>(hRecord);
  fields.SubrecordSize = subrecordSize;
  for (const Bytes& subrecord : subrecords) {
    EXPECT_EQ(subrecord.size(), static_cast<std::size_t>(subrecordSize));
    void* block = nullptr;
    EXPECT_EQ(NAlloc(static_cast<NSizeType>(subrecordSize), &block), N_OK);
    if (!subrecord.empty()) std::memcpy(block, subrecord.data(), subrecord.size());
    nbase::ListAdd(fields.Subrecords, static_cast<NByte*>(block),
                   N_LIST_EXPRESSION((fields.Subrecords).Count));
  }
  return SaveWith(hRecord, NLRecordSaveToMemory);
}

// A face record with `subrecords` feature blocks of 32 bytes.
inline Bytes FaceRecord(NInt subrecords = 1) {
  std::vector<Bytes> blocks;
  for (NInt i = 0; i < subrecords; ++i) blocks.emplace_back(32, static_cast<uint8_t>(0x30 + i));
  return FaceRecordWith(32, blocks);
}

inline Bytes FaceTemplate(const std::vector<Bytes>& records) {
  return PackRecords(NLTemplateCalculateSize, NLTemplatePack, records);
}

// A multi-modal template of the parts given; an empty part is absent.
inline Bytes MultiTemplate(const Bytes& fingers, const Bytes& faces, const Bytes& irises,
                           const Bytes& palms) {
  const auto part = [](const Bytes& bytes) -> const void* {
    return bytes.empty() ? nullptr : bytes.data();
  };
  const auto size = [](const Bytes& bytes) { return static_cast<NSizeType>(bytes.size()); };
  NSizeType total = 0;
  EXPECT_EQ(NTemplateCalculateSize(size(fingers), size(faces), size(irises), size(palms), &total),
            N_OK);
  Bytes bytes(total);
  EXPECT_EQ(NTemplatePack(part(fingers), size(fingers), part(faces), size(faces), part(irises),
                          size(irises), part(palms), size(palms), bytes.data(), total, &total),
            N_OK);
  return bytes;
}

// A matcher made by a Create export, or NULL on failure.
inline Object NewMatcher(NResult (*create)(HNObject*)) {
  HNObject hMatcher = nullptr;
  EXPECT_EQ(create(&hMatcher), N_OK);
  return Object(hMatcher);
}

// A finger (or palm) matcher with the given parameters set.
inline Object NewFingerMatcher(bool isPalm, const std::vector<std::pair<NInt, NInt>>& settings = {}) {
  HNObject hMatcher = nullptr;
  EXPECT_EQ(NfmCreateEx(isPalm ? NTrue : NFalse, &hMatcher), N_OK);
  for (const auto& [id, value] : settings) {
    EXPECT_EQ(NObjectSetParameterW(hMatcher, id, &value), N_OK) << id;
  }
  return Object(hMatcher);
}

// Sets a parameter of the value's type.
template <typename T>
void SetParameter(HNObject hMatcher, NInt id, T value) {
  ASSERT_EQ(NObjectSetParameterW(hMatcher, id, &value), N_OK) << "parameter " << id;
}

using testsupport::EveryAllocationFails;

}  // namespace matchertest
