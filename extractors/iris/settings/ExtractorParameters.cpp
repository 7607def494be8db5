// The descriptors of the iris extractor's parameters, in the order the tree
// lists them, and the setters that keep each radius range from inverting.
#include "iris/settings/ExtractorParameters.h"

#include <iterator>

#include "nbase/NCheck.h"
#include "common/ParameterDescriptors.h"
#include "iris/instance/NEExtractorObject.h"

namespace nee {

namespace {

using nfeatures::Group;
using nfeatures::Value;

// The cast is unchecked: group must point to the start of a NeeSegmentParams, so the setters built
// on this belong only in kSegment.
NeeSegmentParams& SegmentOf(void* group) { return *static_cast<NeeSegmentParams*>(group); }

// Reads a whole NInt, which matches the INT32 value type that Radius declares for each parameter
// with such a setter.
NInt ValueOf(const void* pValue) { return *static_cast<const NInt*>(pValue); }

// Each bound is held against its sibling as it stands: a range moves by
// setting its bounds in the order that keeps it valid at every step. A
// refusal records -12 with the code's own text and keeps the old value.
NResult StoreIf(bool keepsRangeValid, NInt& field, NInt value) {
  // Clears the error record first, so that after a refusal it holds this failure and not an
  // earlier one.
  NErrorReset();
  if (!keepsRangeValid) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  field = value;
  return N_OK;
}

// Equal bounds are accepted, leaving a range of a single radius. To move 20..80 up to 90..120, the
// upper bound goes first, because 90 would be refused while the upper bound is still 80.
NResult NeeSetInnerBoundaryFrom(void* group, const void* pValue) {
  NeeSegmentParams& segment = SegmentOf(group);
  const NInt value = ValueOf(pValue);
  return StoreIf(value <= segment.InnerBoundaryTo, segment.InnerBoundaryFrom, value);
}

// Moving down needs the opposite order: from 20..80 to 16..18 the lower bound goes first, since 18
// is below the old lower bound of 20.
NResult NeeSetInnerBoundaryTo(void* group, const void* pValue) {
  NeeSegmentParams& segment = SegmentOf(group);
  const NInt value = ValueOf(pValue);
  return StoreIf(value >= segment.InnerBoundaryFrom, segment.InnerBoundaryTo, value);
}

// Checked only against the outer upper bound, never against the inner range, so the two ranges are
// free to overlap.
NResult NeeSetOuterBoundaryFrom(void* group, const void* pValue) {
  NeeSegmentParams& segment = SegmentOf(group);
  const NInt value = ValueOf(pValue);
  return StoreIf(value <= segment.OuterBoundaryTo, segment.OuterBoundaryFrom, value);
}

// With the default 70..145, a value of 70 is accepted and 69 is refused.
NResult NeeSetOuterBoundaryTo(void* group, const void* pValue) {
  NeeSegmentParams& segment = SegmentOf(group);
  const NInt value = ValueOf(pValue);
  return StoreIf(value >= segment.OuterBoundaryFrom, segment.OuterBoundaryTo, value);
}

// The descriptors keep the addresses of these limits, not their values, so the limits must be
// objects that live as long as the tables.
constexpr NInt kMinRadius = 16;
constexpr NInt kMaxRadius = 256;
// The strip's default Height of 32 is its least value: a fresh extractor's
// parameters read back and written again must all be accepted.
constexpr NInt kMinStripSize = 32;
constexpr NInt kMaxStripSize = 1024;


// Describes one radius bound. The fixed limits go into the descriptor, while the setter tests only
// the order of the two bounds, so neither check replaces the other.
constexpr NParameterDescriptor Radius(NInt id, const NWChar* name, NUInt place,
                                      NParameterSetProc setter) {
  return {.id = id,
          .valueType = N_VALUE_TYPE_INT32,
          .name = name,
          .place = place,
          .minValue = &kMinRadius,
          .maxValue = &kMaxRadius,
          .setter = setter};
}


// Gives a field's place within the Segment block, not within the extractor; the block's own place
// is stated once, in kGroups.
#define NEE_SEGMENT(field) offsetof(NeeSegmentParams, field)

// Only the four radii carry a setter and limits, because each depends on its sibling. A new entry
// must name the value type that matches its field in NeeSegmentParams.
constexpr NParameterDescriptor kSegment[] = {
    Value(NEE_PARAMETER_DEINTERLACE, N_VALUE_TYPE_BOOL, u"Deinterlace", NEE_SEGMENT(Deinterlace)),
    Radius(NEE_PARAMETER_INNER_BOUNDARY_FROM, u"InnerBoundaryFrom",
           NEE_SEGMENT(InnerBoundaryFrom), NeeSetInnerBoundaryFrom),
    Radius(NEE_PARAMETER_INNER_BOUNDARY_TO, u"InnerBoundaryTo", NEE_SEGMENT(InnerBoundaryTo),
           NeeSetInnerBoundaryTo),
    Radius(NEE_PARAMETER_OUTER_BOUNDARY_FROM, u"OuterBoundaryFrom",
           NEE_SEGMENT(OuterBoundaryFrom), NeeSetOuterBoundaryFrom),
    Radius(NEE_PARAMETER_OUTER_BOUNDARY_TO, u"OuterBoundaryTo", NEE_SEGMENT(OuterBoundaryTo),
           NeeSetOuterBoundaryTo),
    Value(NEE_PARAMETER_PRECISE_INNER_BOUNDARY, N_VALUE_TYPE_BOOL, u"PreciseInnerBoundary",
          NEE_SEGMENT(PreciseInnerBoundary)),
    Value(NEE_PARAMETER_PIB_LEAVE_PERCENT, N_VALUE_TYPE_FLOAT, u"PibLeavePercent",
          NEE_SEGMENT(PibLeavePercent)),
    Value(NEE_PARAMETER_USE_SNAKES, N_VALUE_TYPE_BOOL, u"UseSnakes", NEE_SEGMENT(UseSnakes)),
    Value(NEE_PARAMETER_USE_EYELIDS, N_VALUE_TYPE_BOOL, u"UseEyelids", NEE_SEGMENT(UseEyelids)),
    Value(NEE_PARAMETER_CIRCLE0, N_VALUE_TYPE_INT32, u"Circle0", NEE_SEGMENT(Circle0)),
    Value(NEE_PARAMETER_CIRCLE1, N_VALUE_TYPE_INT32, u"Circle1", NEE_SEGMENT(Circle1)),
    Value(NEE_PARAMETER_CIRCLE2, N_VALUE_TYPE_INT32, u"Circle2", NEE_SEGMENT(Circle2)),
};

#undef NEE_SEGMENT

// Width and Height do not constrain each other, so the shared limits are enough and no setter is
// given.
constexpr NParameterDescriptor kExtract[] = {
    Value(NEE_PARAMETER_WIDTH, N_VALUE_TYPE_INT32, u"Width", offsetof(NeeExtractParams, Width),
          &kMinStripSize, &kMaxStripSize),
    Value(NEE_PARAMETER_HEIGHT, N_VALUE_TYPE_INT32, u"Height", offsetof(NeeExtractParams, Height),
          &kMinStripSize, &kMaxStripSize),
};

constexpr NParameterDescriptor kThreshold[] = {
    Value(NEE_PARAMETER_THRESHOLD, N_VALUE_TYPE_BYTE, u"Threshold",
          offsetof(NeeThresholdParams, Threshold)),
};

// Two groups bear the name Extract; their ids and their places in the extractor tell them apart.
// Each place must be that of the block whose fields the child table describes.
constexpr NParameterDescriptor kGroups[] = {
    Group(NEE_PARAMETER_SEGMENT, u"Segment", offsetof(NEExtractor, Segment), kSegment),
    Group(NEE_PARAMETER_EXTRACT, u"Extract", offsetof(NEExtractor, Extract), kExtract),
    Group(NEE_PARAMETER_EXTRACT_THRESHOLD_GROUP, u"Extract", offsetof(NEExtractor, Threshold),
          kThreshold),
};

}  // namespace

// The header's earlier extern declaration gives this constant external linkage, which a constexpr
// at namespace scope would otherwise lack. The child count follows the size of kGroups, so a new
// group needs no change here.
constexpr NParameterDescriptor kExtractorParameterRoot = {.childCount = std::size(kGroups),
                                                          .children = kGroups};

}  // namespace nee
