// Reading version 1. The form has no size field and no image size: the
// record's size grows to hold every item and the grid, at 500 ppi.
#include <algorithm>

#include "finger/FingerRecordRules.h"
#include "finger/neighbors/Neighbors.h"
#include "finger/storedforms/BlockOrientationCode.h"
#include "finger/storedforms/FingerStoredFormV1.h"
#include "finger/storedforms/FingerStoredForms.h"

namespace nrec {

namespace {

constexpr uint16_t kResolution = 500;
constexpr NInt kGridBlockSize = 16;

// The stored minutiae, n words of 4 bytes with a curvature byte after each
// when the form has curvatures.
struct MinutiaArea {
  // Points into the stored form and owns nothing.
  const std::uint8_t* bytes;
  std::uint16_t count;
  bool hasCurvatures;

  // Ten minutiae take 40 bytes, or 50 with curvatures.
  std::uint64_t Size() const {
    return std::uint64_t{count} * (v1::kMinutiaSize + (hasCurvatures ? 1 : 0));
  }
};

// The absolute coordinates of an item; false when they lie outside a finger
// record's range, which drops the item.
bool Locate(const v1::ItemWord& item, v1::Origin origin, NInt& x, NInt& y) {
  // Offsets run from 0 to 2047 and origins from -2048 to 2047, so the sums cannot overflow. With
  // an origin x of 2000, an offset of 47 gives 2047 and is kept, while 48 gives 2048 and is
  // dropped.
  x = static_cast<NInt>(item.dx) + origin.x;
  y = static_cast<NInt>(item.dy) + origin.y;
  return x >= 0 && x < v1::kCoordinateLimit && y >= 0 && y < v1::kCoordinateLimit;
}

// Sizes only grow, so items and grid may come in any order. Callers pass at most 2048 for an item
// and 16 * 256 = 4096 for a grid, which fit the 16-bit fields.
void Widen(NFRecord& record, NInt width, NInt height) {
  record.Width = static_cast<uint16_t>(std::max<NInt>(record.Width, width));
  record.Height = static_cast<uint16_t>(std::max<NInt>(record.Height, height));
}

// Checks every stored minutia and calls visit(storedIndex, minutia) for each
// one the record keeps: inside the range and among the first 255 kept.
template <typename Visit>
NResult ForEachKeptMinutia(const MinutiaArea& area, v1::Origin origin, Visit visit) {
  // Each call starts a fresh reader, so the area can be walked again. The choice depends on the
  // area and origin alone, so ReadGs meets the same minutiae in the same order as AddMinutiae.
  nbase::ByteReader bytes(area.bytes, area.Size());
  NInt kept = 0;
  for (std::uint16_t i = 0; i < area.count; ++i) {
    std::uint32_t word = 0;
    NByte curvature = 255;
    // The reads need no check: the caller has already found all area.Size() bytes, and each turn
    // takes one minutia's share.
    bytes.ReadU32(word);
    if (area.hasCurvatures) bytes.ReadU8(curvature);
    const v1::ItemWord item = v1::UnpackItemWord(word);
    // A minutia must have a direction, so 255 is refused here although points may have it. The
    // test comes before the drop below, so a bad minutia refuses the form even when it would not
    // be kept.
    if (item.kind == 3 || item.direction >= v1::kDirectionCount) {
      return nbase::Fail(N_E_FORMAT);
    }
    NInt x = 0;
    NInt y = 0;
    // Goes on rather than stopping at the limit, so that the remaining minutiae are still checked.
    if (!Locate(item, origin, x, y) || kept == NFR_MAX_FINGER_MINUTIA_COUNT) continue;
    ++kept;
    // Stored direction 60, a quarter turn, becomes (60 * 256 + 120) / 240 = 64; the largest, 239,
    // becomes 255 and still fits the byte.
    visit(i, NFMinutia{static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                       static_cast<NInt>(item.kind), v1::AngleOfStoredDirection(item.direction), 0,
                       curvature, 255});
  }
  return N_OK;
}

NResult AddMinutiae(NFRecord& record, const MinutiaArea& area, v1::Origin origin,
                    bool keepCurvatures) {
  NFSubRecord& set = record.SubRecord;
  // Room for every minutia that can be kept is made here, so the visitor appends without checks.
  // This holds only if both lists are empty on entry.
  const NLong capacity = std::min<NLong>(area.count, NFR_MAX_FINGER_MINUTIA_COUNT);
  N_CHECK(nbase::ListEnsureCapacity(set.Minutiae, capacity));
  N_CHECK(nbase::ListEnsureCapacity(set.MinutiaeNeighbors, capacity));
  return ForEachKeptMinutia(area, origin, [&](std::uint16_t, NFMinutia minutia) {
    // The walk has to read the curvature bytes to stay in step; an unwanted one is replaced by
    // 255, the value used when none is stored.
    if (!keepCurvatures) minutia.Curvature = 255;
    set.Minutiae.Items[set.Minutiae.Count++] = minutia;
    set.MinutiaeNeighbors.Items[set.MinutiaeNeighbors.Count++] = kEmptyNeighborList;
    // A size is one more than the largest coordinate: an x of 299 needs a width of 300.
    Widen(record, NInt{minutia.X} + 1, NInt{minutia.Y} + 1);
  });
}

// Adds a point to its list unless the list is full; true when it was added.
template <typename Item>
NResult AddPoint(NList<Item>& list, const Item& item, bool& added) {
  // A point beyond the limit is dropped without an error, and one limit serves all three kinds.
  added = list.Count < NFR_MAX_FINGER_CORE_COUNT;
  return added ? N_LIST_ADD(list, item) : N_OK;
}

NResult AddSingularPoint(NFRecord& record, const v1::ItemWord& item, v1::Origin origin) {
  // Directions 240 to 254 are refused for every kind, even for a point that would then be ignored
  // or dropped.
  if (item.direction >= v1::kDirectionCount && item.direction != v1::kNoDirection) {
    return nbase::Fail(N_E_FORMAT);
  }
  NInt x = 0;
  NInt y = 0;
  if (!Locate(item, origin, x, y)) return N_OK;
  const auto ux = static_cast<uint16_t>(x);
  const auto uy = static_cast<uint16_t>(y);
  bool added = false;
  switch (item.kind) {
    case v1::kCoreKind: {
      const NInt angle = item.direction == v1::kNoDirection
                             ? -1
                             : NInt{v1::AngleOfStoredDirection(item.direction)};
      N_CHECK(AddPoint(record.Cores, NFCore{ux, uy, angle}, added));
      break;
    }
    case v1::kDoubleCoreKind:
      N_CHECK(AddPoint(record.DoubleCores, NFDoubleCore{ux, uy}, added));
      break;
    case v1::kDeltaKind:
      // A delta's stored direction is range-checked above but not kept.
      N_CHECK(AddPoint(record.Deltas, NFDelta{ux, uy, -1, -1, -1}, added));
      break;
    default:
      break;
  }
  // Dropped and ignored points must not enlarge the image.
  if (added) Widen(record, x + 1, y + 1);
  return N_OK;
}

NResult ReadSingularPoints(NFRecord& record, nbase::ByteReader& bytes, v1::Origin origin,
                           bool skip) {
  NByte count = 0;
  const std::uint8_t* points = nullptr;
  // Taking all points as one block moves the reader past them even when they are skipped, which
  // leaves it at the grid or the Gs.
  if (!bytes.ReadU8(count) || !bytes.ReadBytes(v1::kPointSize * count, points)) {
    return nbase::Fail(N_E_END_OF_STREAM);
  }
  if (skip) return N_OK;
  nbase::ByteReader words(points, v1::kPointSize * count);
  for (NByte i = 0; i < count; ++i) {
    std::uint32_t word = 0;
    words.ReadU32(word);
    N_CHECK(AddSingularPoint(record, v1::UnpackItemWord(word), origin));
  }
  return N_OK;
}

NResult ReadBlockOrientations(NFRecord& record, nbase::ByteReader& bytes, bool skip, bool reload) {
  NByte widthByte = 0;
  NByte heightByte = 0;
  if (!bytes.ReadU8(widthByte) || !bytes.ReadU8(heightByte)) {
    return nbase::Fail(N_E_END_OF_STREAM);
  }
  // The bytes hold side - 1, so 0 means one block and a grid is never empty. A byte equal to the
  // limit would already mean one block too many.
  if (widthByte >= kMaxBlockGridSide || heightByte >= kMaxBlockGridSide) {
    return nbase::Fail(N_E_FORMAT);
  }
  const NInt width = widthByte + 1;
  const NInt height = heightByte + 1;
  // The form stores no length for the codes, so a skipped grid is still unpacked, without a
  // target, to find where it ends.
  if (skip) return UnpackBlockOrientations(bytes, width, height, nullptr);
  N_CHECK(ProvideBlockOrientations(record, width, height, reload));
  // A grid of 20 by 25 blocks needs an image of at least 320 by 400.
  Widen(record, kGridBlockSize * width, kGridBlockSize * height);
  return UnpackBlockOrientations(bytes, width, height, record.BlockOrientations);
}

NResult ReadGs(NFRecord& record, nbase::ByteReader& bytes, const MinutiaArea& area,
               v1::Origin origin) {
  const std::uint8_t* gs = nullptr;
  if (!bytes.ReadBytes(area.count, gs)) return nbase::Fail(N_E_END_OF_STREAM);
  NFMinutia* minutia = record.SubRecord.Minutiae.Items;
  // The form has a G for dropped minutiae too, so the bytes are indexed by stored position while
  // the pointer moves over kept ones. If stored minutia 0 was dropped, gs[1] goes to the first
  // item.
  return ForEachKeptMinutia(area, origin, [&](std::uint16_t storedIndex, const NFMinutia&) {
    (minutia++)->G = gs[storedIndex];
  });
}

}  // namespace

NResult ReadFingerRecordV1(NFRecord& record, nbase::ByteReader bytes, NUInt flags, bool reload,
                           NFRecordInfo* pInfo) {
  NByte content = 0;
  std::uint16_t originLow = 0;
  NByte originHigh = 0;
  MinutiaArea area{};
  if (!bytes.ReadU8(content) || !bytes.ReadU8(record.G) || !bytes.ReadU16(originLow) ||
      !bytes.ReadU8(originHigh) || !bytes.ReadU16(area.count)) {
    return nbase::Fail(N_E_END_OF_STREAM);
  }
  if (content > v1::kAllContentFlags) return nbase::Fail(N_E_FORMAT);
  area.hasCurvatures = (content & v1::kHasCurvatures) != 0;
  // This one check covers both later walks over the minutiae.
  if (!bytes.ReadBytes(area.Size(), area.bytes)) return nbase::Fail(N_E_END_OF_STREAM);

  const bool keepCurvatures = area.hasCurvatures && (flags & NFR_SKIP_CURVATURES) == 0;
  const bool keepGs = (content & v1::kHasGs) != 0 && (flags & NFR_SKIP_GS) == 0;
  const bool hasPoints = (content & v1::kHasSingularPoints) != 0;
  const bool skipPoints = (flags & NFR_SKIP_SINGULAR_POINTS) != 0;
  const bool hasGrid = (content & v1::kHasBlockOrientations) != 0;
  record.HorzResolution = kResolution;
  record.VertResolution = kResolution;
  // A bit is set only for a field that is both stored and wanted. Version 1 has no qualities, so
  // that bit stays clear.
  record.MinutiaFormat = (keepCurvatures ? NFMF_HAS_CURVATURE : 0) | (keepGs ? NFMF_HAS_G : 0);
  // The low 16 bits are stored before the high 8. An origin of (100, 50) is 0x864832, stored as
  // 0x4832 and then 0x86; taking 2048 from 0x864 and 0x832 gives 100 and 50 back.
  const v1::Origin origin = v1::UnpackOrigin(std::uint32_t{originHigh} << 16 | originLow);
  N_CHECK(AddMinutiae(record, area, origin, keepCurvatures));

  // What follows the minutiae is walked only when some of it is wanted.
  if ((hasPoints && !skipPoints) || hasGrid || keepGs) {
    // Skipped points are still walked here, because the grid and the Gs lie behind them.
    if (hasPoints) N_CHECK(ReadSingularPoints(record, bytes, origin, skipPoints));
    if (hasGrid) {
      N_CHECK(
          ReadBlockOrientations(record, bytes, (flags & NFR_SKIP_BLOCKED_ORIENTS) != 0, reload));
    }
    if (keepGs) N_CHECK(ReadGs(record, bytes, area, origin));
  }
  // Version 1 holds finger records only, whatever record it is read into; a
  // failed read leaves the record of its own kind.
  record.ImpressionType = 0;
  record.Position = 0;
  // The size reported is the number of bytes walked, so it ends after the minutiae when nothing
  // behind them was wanted.
  if (pInfo != nullptr) *pInfo = {1, 0, static_cast<NUInt>(bytes.Position()), 0};
  return N_OK;
}

}  // namespace nrec
