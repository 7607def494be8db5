/*
 * Decides which subrecords of a probe and a gallery record meet, and which per-mille factor the
 * record score gets. TraitsOf reduces a record to its kind and subrecord mask, and PlanComparison
 * hands two such traits to a Planner that lives for one call. The planner takes one of four
 * branches by the two kinds, sets the first pair and appends the others in ascending place order.
 * Each branch grants its larger factor only when the subrecords it asks for are both present and
 * in use.
 */
#include "finger/score/ComparisonPlan.h"

namespace nmatch::finger {

namespace {

enum Place { kPrimary, kInverted, kNotFiltered, kNotFilteredInverted, kLight, kLightInverted };

constexpr NInt kFullKind = 1;
constexpr NInt kLightKind = 2;
constexpr NInt kAllSubRecords = 0x1F;

// Valid for places 1 to 5 only: place 4 gives 8, while the primary place 0 would shift by a
// negative count. That is why useSubRecord, not the mask, answers for the primary subrecord.
constexpr NInt Bit(NInt place) { return 1 << (place - 1); }

bool Holds(NInt set, NInt place) { return (set & Bit(place)) != 0; }

bool HoldsAll(NInt set) { return (set & kAllSubRecords) == kAllSubRecords; }

class Planner {
 public:
  Planner(const EngineParameters& parameters, const RecordTraits& probe,
          const RecordTraits& gallery)
      : p_(parameters), probe_(probe), gallery_(gallery) {}

  ComparisonPlan Plan() {
    // A full record meets a light one through its Light subrecord. If it holds none, the pair
    // falls to the last branch and is compared primary to primary.
    const bool lightProbe = probe_.kind == kFullKind && Holds(probe_.subRecordMask, kLight);
    const bool lightGallery = gallery_.kind == kFullKind && Holds(gallery_.subRecordMask, kLight);
    const bool useSubRecord = p_.useSubRecord != 0;
    const NInt used = p_.usedSubRecords;
    if (probe_.kind == kLightKind && gallery_.kind == kLightKind) {
      if (useSubRecord) First(kPrimary, kPrimary);
      if (BothHave(kInverted)) Other(kInverted, kInverted);
      plan_.scoreFactor = useSubRecord && Holds(used, kInverted) &&
                                  Holds(probe_.subRecordMask, kInverted) &&
                                  Holds(gallery_.subRecordMask, kInverted)
                              ? p_.lightLargeK
                              : p_.lightSmallK;
    } else if (lightProbe && gallery_.kind == kLightKind) {
      // Whether a subrecord is in use is judged by the probe's place, here Light, while the weight
      // is the primary one. If Light is not in use, hasFirst stays false.
      if (Holds(used, kLight)) First(kLight, kPrimary, kPrimary);
      if (Holds(used, kLightInverted) && Holds(probe_.subRecordMask, kLightInverted) &&
          Holds(gallery_.subRecordMask, kInverted)) {
        Other(kLightInverted, kInverted, kInverted);
      }
      plan_.scoreFactor = useSubRecord && HoldsAll(used) && HoldsAll(probe_.subRecordMask) &&
                                  Holds(gallery_.subRecordMask, kInverted)
                              ? p_.lightLargeK
                              : p_.lightSmallK;
    } else if (probe_.kind == kLightKind && lightGallery) {
      // The mirror case: the probe's place is now the primary one, so useSubRecord decides and the
      // gallery's Light place is not looked up in the used set.
      if (useSubRecord) First(kPrimary, kLight, kPrimary);
      if (Holds(used, kInverted) && Holds(probe_.subRecordMask, kInverted) &&
          Holds(gallery_.subRecordMask, kLightInverted)) {
        Other(kInverted, kLightInverted, kInverted);
      }
      plan_.scoreFactor = useSubRecord && Holds(used, kInverted) &&
                                  Holds(probe_.subRecordMask, kInverted) &&
                                  HoldsAll(gallery_.subRecordMask)
                              ? p_.lightLargeK
                              : p_.lightSmallK;
    } else {
      if (useSubRecord) First(kPrimary, kPrimary);
      // Adds at most five pairs, one for each place from 1 to 5 that both records hold and that is
      // in use.
      for (NInt place = kInverted; place <= kLightInverted; ++place) {
        if (BothHave(place)) Other(place, place);
      }
      // Mixed kinds also reach this branch, and they get smallK however many subrecords they
      // share.
      plan_.scoreFactor = probe_.kind == kFullKind && gallery_.kind == kFullKind && useSubRecord &&
                                  HoldsAll(used) && HoldsAll(probe_.subRecordMask) &&
                                  HoldsAll(gallery_.subRecordMask)
                              ? p_.largeK
                              : p_.smallK;
    }
    return plan_;
  }

 private:
  // Both records hold the subrecord and it is in use.
  bool BothHave(NInt place) const {
    return Holds(p_.usedSubRecords, place) && Holds(probe_.subRecordMask, place) &&
           Holds(gallery_.subRecordMask, place);
  }

  // A pair of subrecords weighted as the subrecord at weightPlace.
  SubRecordPair Pair(NInt probePlace, NInt galleryPlace, NInt weightPlace) const {
    return {probePlace, galleryPlace, p_.subRecordWeights[weightPlace]};
  }
  void First(NInt probePlace, NInt galleryPlace, NInt weightPlace) {
    plan_.hasFirst = true;
    plan_.first = Pair(probePlace, galleryPlace, weightPlace);
  }
  void First(NInt place, NInt galleryPlace) { First(place, galleryPlace, place); }
  void Other(NInt probePlace, NInt galleryPlace, NInt weightPlace) {
    plan_.others[plan_.otherCount++] = Pair(probePlace, galleryPlace, weightPlace);
  }
  void Other(NInt place, NInt galleryPlace) { Other(place, galleryPlace, place); }

  const EngineParameters& p_;
  const RecordTraits& probe_;
  const RecordTraits& gallery_;
  // Value-initialised, so hasFirst is false and otherCount is 0 until a branch sets them.
  ComparisonPlan plan_{};
};

}  // namespace

RecordTraits TraitsOf(const NFRecord& record) {
  return {record.CbeffProductType >> 8, record.SubRecordMask};
}

ComparisonPlan PlanComparison(const EngineParameters& parameters, const RecordTraits& probe,
                              const RecordTraits& gallery) {
  return Planner(parameters, probe, gallery).Plan();
}

}  // namespace nmatch::finger
