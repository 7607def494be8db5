// Writing version 1. The contents are planned and checked first, and both
// the size and the bytes written follow the plan, so that a size query fails
// when a save would and otherwise tells the number of bytes it writes.
#include <algorithm>

#include "finger/FingerRecordRules.h"
#include "finger/storedforms/BlockOrientationCode.h"
#include "finger/storedforms/FingerStoredFormParts.h"
#include "finger/storedforms/FingerStoredFormV1.h"
#include "finger/storedforms/FingerStoredForms.h"

namespace nrec {

namespace {

constexpr std::uint64_t kMaxStoredMinutiae = UINT16_MAX;
constexpr std::uint64_t kMaxStoredPoints = UINT8_MAX;

template <typename Item, typename Visit>
void ForEachItem(const NList<Item>& items, Visit visit) {
  std::for_each(items.Items, items.Items + items.Count, visit);
}

// The smallest x and y over the main minutiae and the singular points, each
// at most 2047, so that every finger record item lies within reach of it.
v1::Origin FindOrigin(const NFRecord& record) {
  NInt x = INT32_MAX;
  NInt y = INT32_MAX;
  const auto take = [&x, &y](const auto& item) {
    x = std::min<NInt>(x, item.X);
    y = std::min<NInt>(y, item.Y);
  };
  ForEachItem(record.SubRecord.Minutiae, take);
  ForEachItem(record.Cores, take);
  ForEachItem(record.Deltas, take);
  ForEachItem(record.DoubleCores, take);
  if (x == INT32_MAX) return {0, 0};
  return {std::min(x, v1::kCoordinateLimit - 1), std::min(y, v1::kCoordinateLimit - 1)};
}

// Items too far from the origin for the 11-bit offsets are left out; only a
// palm record has any.
bool IsWithinReach(v1::Origin origin, NInt x, NInt y) {
  return x - origin.x < v1::kCoordinateLimit && y - origin.y < v1::kCoordinateLimit;
}

struct V1Plan {
  v1::Origin origin;
  std::uint64_t minutiaCount = 0;
  bool hasCurvatures = false;
  bool hasGs = false;
  std::uint64_t pointCount = 0;
  std::uint64_t gridSize = 0;  // 0 without a grid

  NByte ContentFlags() const {
    return static_cast<NByte>(
        (hasCurvatures ? v1::kHasCurvatures : 0) | (pointCount != 0 ? v1::kHasSingularPoints : 0) |
        (gridSize != 0 ? v1::kHasBlockOrientations : 0) | (hasGs ? v1::kHasGs : 0));
  }
  std::uint64_t Size() const {
    return v1::StoredSize(minutiaCount, hasCurvatures, hasGs, pointCount, gridSize);
  }
  template <typename Item>
  bool IsStored(const Item& item) const {
    return IsWithinReach(origin, item.X, item.Y);
  }
};

template <typename Item>
std::uint64_t CountStored(const V1Plan& plan, const NList<Item>& items) {
  return static_cast<std::uint64_t>(
      std::count_if(items.Items, items.Items + items.Count,
                    [&plan](const Item& item) { return plan.IsStored(item); }));
}

// What a save writes: the minutiae within reach, their curvatures and Gs
// only when the format keeps them and some minutia has one, the singular
// points unless skipped, and the grid when asked for. Items that no reader
// takes back, or more items than the count fields hold, give -10.
NResult PlanV1(const NFRecord& record, NUInt flags, V1Plan& plan) {
  N_CHECK(CheckSavedItems(record, flags));
  NInt format = record.MinutiaFormat;
  if ((flags & NFR_SKIP_CURVATURES) != 0) format &= ~NFMF_HAS_CURVATURE;
  if ((flags & NFR_SKIP_GS) != 0) format &= ~NFMF_HAS_G;
  plan.origin = FindOrigin(record);
  ForEachItem(record.SubRecord.Minutiae, [&plan, format](const NFMinutia& minutia) {
    if (!plan.IsStored(minutia)) return;
    ++plan.minutiaCount;
    plan.hasCurvatures |= (format & NFMF_HAS_CURVATURE) != 0 && minutia.Curvature != 255;
    plan.hasGs |= (format & NFMF_HAS_G) != 0 && minutia.G != 255;
  });
  if ((flags & NFR_SKIP_SINGULAR_POINTS) == 0) {
    plan.pointCount = CountStored(plan, record.Cores) + CountStored(plan, record.Deltas) +
                      CountStored(plan, record.DoubleCores);
  }
  if (plan.minutiaCount > kMaxStoredMinutiae || plan.pointCount > kMaxStoredPoints) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  return SavedBlockGridSize(record, flags, plan.gridSize);
}

std::uint32_t StoredWord(v1::Origin origin, NInt x, NInt y, std::uint32_t kind,
                         std::uint32_t direction) {
  return v1::PackItemWord({static_cast<std::uint32_t>(x - origin.x),
                           static_cast<std::uint32_t>(y - origin.y), kind, direction});
}

// Types 1 and 2 are kept; version 1 has no room for type 3, which becomes 0.
std::uint32_t StoredType(NInt type) { return type == 1 || type == 2 ? type : 0; }

bool PutPoints(nbase::ByteWriter& out, const V1Plan& plan, const NFRecord& record) {
  bool written = out.PutU8(static_cast<NByte>(plan.pointCount));
  const auto put = [&out, &plan, &written](const auto& point, std::uint32_t kind,
                                           std::uint32_t direction) {
    if (plan.IsStored(point)) {
      written = written && out.PutU32(StoredWord(plan.origin, point.X, point.Y, kind, direction));
    }
  };
  ForEachItem(record.Cores, [&put](const NFCore& core) {
    put(core, v1::kCoreKind, core.Angle < 0 ? v1::kNoDirection : v1::StoredDirection(core.Angle));
  });
  ForEachItem(record.Deltas,
              [&put](const NFDelta& delta) { put(delta, v1::kDeltaKind, v1::kNoDirection); });
  ForEachItem(record.DoubleCores, [&put](const NFDoubleCore& doubleCore) {
    put(doubleCore, v1::kDoubleCoreKind, v1::kNoDirection);
  });
  return written;
}

// The grid is packed in place.
bool PutGrid(nbase::ByteWriter& out, const V1Plan& plan, const NFRecord& record) {
  NByte* grid = out.Reserve(plan.gridSize);
  if (grid == nullptr) return false;
  PackStoredBlockGrid(record.BlockOrientations, record.BoWidth, record.BoHeight, grid);
  return true;
}

bool PutMinutiae(nbase::ByteWriter& out, const V1Plan& plan, const NFRecord& record) {
  bool written = true;
  ForEachItem(record.SubRecord.Minutiae, [&out, &plan, &written](const NFMinutia& minutia) {
    if (!plan.IsStored(minutia)) return;
    written = written &&
              out.PutU32(StoredWord(plan.origin, minutia.X, minutia.Y, StoredType(minutia.Type),
                                    v1::StoredDirection(minutia.Angle)));
    if (plan.hasCurvatures) written = written && out.PutU8(minutia.Curvature);
  });
  return written;
}

bool PutGs(nbase::ByteWriter& out, const V1Plan& plan, const NFRecord& record) {
  bool written = true;
  ForEachItem(record.SubRecord.Minutiae, [&out, &plan, &written](const NFMinutia& minutia) {
    if (plan.IsStored(minutia)) written = written && out.PutU8(minutia.G);
  });
  return written;
}

}  // namespace

NResult WriteFingerRecordV1(NFRecord& record, void* pBuffer, NSizeType bufferSize, NUInt flags,
                            NSizeType* pSize) {
  V1Plan plan;
  N_CHECK(PlanV1(record, flags, plan));
  return MeasureOrWrite(plan.Size(), pBuffer, bufferSize, pSize, [&](nbase::ByteWriter& out) {
    const std::uint32_t origin = v1::PackOrigin(plan.origin);
    return out.PutU8(plan.ContentFlags()) && out.PutU8(record.G) &&
           out.PutU16(static_cast<std::uint16_t>(origin)) &&
           out.PutU8(static_cast<NByte>(origin >> 16)) &&
           out.PutU16(static_cast<std::uint16_t>(plan.minutiaCount)) &&
           PutMinutiae(out, plan, record) &&
           (plan.pointCount == 0 || PutPoints(out, plan, record)) &&
           (plan.gridSize == 0 || PutGrid(out, plan, record)) &&
           (!plan.hasGs || PutGs(out, plan, record));
  });
}

}  // namespace nrec
