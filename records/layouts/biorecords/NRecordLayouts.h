// The objects of the records library that other libraries read and write in
// place: the face extractor appends subrecord blocks to NLRecord and reads
// the records of NLTemplate, the face and iris matchers read loaded records,
// and the iris extractor fills NERecord's features and boxes. Field order and
// widths are therefore fixed; the static_asserts below keep them so.
//
// A handle of one of these kinds is the address of its object:
//   auto* pRecord = reinterpret_cast<NLRecord*>(hRecord);
// after the handle has passed the kind's type test.
#pragma once

#include <cstddef>
#include <cstdint>

#include "biorecords/NFRecordLayout.h"
#include "nbase/NList.h"
#include "NObject.h"

// A face record.
struct NLRecord {
  NObject header;
  // Created with N_FLAG_RELOADABLE: may be reloaded, and every subrecord block
  // is 16-byte aligned (NAlignedOffsetAlloc, NAlignedFree).
  NBool IsReloadable;
  // Created with N_FLAG_REFERENCE_BUFFER: the subrecords point into the
  // buffer last loaded, and the record never frees them.
  NBool ReferencesBuffer;
  // 255 means unknown.
  NByte Quality;
  // Stored as one byte; the face extractor sets it to 1 when it adds blocks.
  NInt Tag;
  // Size in bytes of every subrecord block.
  NInt SubrecordSize;
  uint16_t CbeffProductType;
  // Blocks of at least SubrecordSize bytes, owned by the record unless
  // ReferencesBuffer; whoever appends one allocates it as the record would.
  NList<NByte*> Subrecords;
};

static_assert(offsetof(NLRecord, IsReloadable) == 16);
static_assert(offsetof(NLRecord, ReferencesBuffer) == 20);
static_assert(offsetof(NLRecord, Quality) == 24);
static_assert(offsetof(NLRecord, Tag) == 28);
static_assert(offsetof(NLRecord, SubrecordSize) == 32);
static_assert(offsetof(NLRecord, CbeffProductType) == 36);
static_assert(offsetof(NLRecord, Subrecords) == 40);
static_assert(sizeof(NLRecord) == 40 + sizeof(NList<NByte*>));

// An optional box of an iris record: a circle is kept as its bounding square.
struct NERecordBox {
  NInt Left;
  NInt Top;
  NInt Width;
  NInt Height;
};

// One iris feature: SizeB rows of SizeA bytes, allocated with NAlloc and
// owned by the record unless ReferencesBuffer.
struct NEFeature {
  uint16_t SizeA;
  uint16_t SizeB;
  NByte* Data;
};

static_assert(offsetof(NEFeature, Data) == 8);
static_assert(sizeof(NEFeature) == 16);

inline constexpr std::size_t kNERecordExtraBlockSize = 296;

// An iris record. The boxes and the extra block are not stored; a clone
// copies those that are present.
struct NERecord {
  NObject header;
  NBool IsReloadable;
  NBool ReferencesBuffer;
  uint16_t Width;
  uint16_t Height;
  // 255 means unknown.
  NByte Quality;
  uint16_t CbeffProductType;
  // Eye position 0, 1 or 2.
  NInt Position;
  NBool FirstBoxPresent;
  NERecordBox FirstBox;
  NBool SecondBoxPresent;
  NERecordBox SecondBox;
  NBool ExtraBlockPresent;
  // Opaque to the records library; the iris extractor keeps its contour
  // here as 74 floats.
  float ExtraBlock[kNERecordExtraBlockSize / sizeof(float)];
  NList<NEFeature> Features;
};

static_assert(offsetof(NERecord, IsReloadable) == 16);
static_assert(offsetof(NERecord, ReferencesBuffer) == 20);
static_assert(offsetof(NERecord, Width) == 24);
static_assert(offsetof(NERecord, Height) == 26);
static_assert(offsetof(NERecord, Quality) == 28);
static_assert(offsetof(NERecord, CbeffProductType) == 30);
static_assert(offsetof(NERecord, Position) == 32);
static_assert(offsetof(NERecord, FirstBoxPresent) == 36);
static_assert(offsetof(NERecord, FirstBox) == 40);
static_assert(offsetof(NERecord, SecondBoxPresent) == 56);
static_assert(offsetof(NERecord, SecondBox) == 60);
static_assert(offsetof(NERecord, ExtraBlockPresent) == 76);
static_assert(offsetof(NERecord, ExtraBlock) == 80);
static_assert(sizeof(NERecord::ExtraBlock) == kNERecordExtraBlockSize);
static_assert(offsetof(NERecord, Features) == 376);

// A face or iris template: its records in template order, each owned by the
// template.
struct NRecordTemplate {
  NObject header;
  NList<HNObject> Records;
};

using NLTemplate = NRecordTemplate;
using NETemplate = NRecordTemplate;

static_assert(offsetof(NRecordTemplate, Records) == 16);

// A finger or palm template: its records in template order, each owned by
// the template, all finger records or all palm records.
struct NFTemplate {
  NObject header;
  // Non-zero for a palm template, as given at creation.
  NBool IsPalm;
  NList<HNObject> Records;
};

static_assert(offsetof(NFTemplate, IsPalm) == 16);
static_assert(offsetof(NFTemplate, Records) == 24);

// A multi-modal template: at most one template of each kind, each owned by
// the multi-modal template; NULL where a part is absent.
struct NTemplate {
  NObject header;
  // A finger template (IsPalm 0).
  HNObject Fingers;
  HNObject Faces;
  HNObject Irises;
  // A palm template (IsPalm non-zero).
  HNObject Palms;
};

static_assert(offsetof(NTemplate, Fingers) == 16);
static_assert(offsetof(NTemplate, Palms) == 40);
