// The SSE2 form of the local similarity: the eight neighbour slots of two
// minutiae in the 16-bit lanes of one register per feature. Every lane
// value stays within 16 bits (closeness values up to
// kVectorMaxNeighborDistDiff + 1), and the four slot sums are added in
// 32 bits, so the sums equal the scalar form's.
#include <emmintrin.h>

#include "finger/similarity/LocalSimilarity.h"
#include "finger/similarity/SimilarityRows.h"

namespace nmatch::finger {

namespace {

// The aligned load requires each lane array to start on a 16-byte boundary; one that does not can
// fault.
__m128i Load(const int16_t (&lanes)[kSlotLanes]) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
}

// SSE2 has no 16-bit absolute value, so this takes the larger of the value and its negation: -5
// gives max(-5, 5) = 5.
__m128i Absolute(__m128i value) {
  return _mm_max_epi16(value, _mm_sub_epi16(_mm_setzero_si128(), value));
}

// Gives all-ones or all-zero lanes, so that a rule can be ANDed with comparison results instead of
// branching.
__m128i Mask(bool on) { return _mm_set1_epi16(static_cast<int16_t>(on ? -1 : 0)); }

// The sums of the lanes of four registers, in 32 bits: (a, b, c, d).
SlotSums AddLanes(__m128i a, __m128i b, __m128i c, __m128i d) {
  // Multiplying by 1 makes madd add neighbouring lanes into 32 bits. Eight lanes of 32767 come to
  // 262136, which 16-bit additions could not hold.
  const __m128i ones = _mm_set1_epi16(1);
  const __m128i a4 = _mm_madd_epi16(a, ones);
  const __m128i b4 = _mm_madd_epi16(b, ones);
  const __m128i c4 = _mm_madd_epi16(c, ones);
  const __m128i d4 = _mm_madd_epi16(d, ones);
  // (a0 + a2, b0 + b2, a1 + a3, b1 + b3) and likewise for c and d.
  const __m128i ab = _mm_add_epi32(_mm_unpacklo_epi32(a4, b4), _mm_unpackhi_epi32(a4, b4));
  const __m128i cd = _mm_add_epi32(_mm_unpacklo_epi32(c4, d4), _mm_unpackhi_epi32(c4, d4));
  // Adds the low halves (a0 + a2, b0 + b2, c0 + c2, d0 + d2) to the matching high halves, which
  // completes all four sums in one addition.
  const __m128i sums = _mm_add_epi32(_mm_unpacklo_epi64(ab, cd), _mm_unpackhi_epi64(ab, cd));
  alignas(16) int32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sums);
  return {lanes[0], lanes[1], lanes[2], lanes[3]};
}

class Sse2Kernel {
 public:
  explicit Sse2Kernel(const SimilaritySettings& settings)
      : maxDistance_(_mm_set1_epi16(static_cast<int16_t>(settings.maxNeighborDistDiff))),
        maxAngle_(_mm_set1_epi16(static_cast<int16_t>(settings.maxNeighborAngleDiff))),
        distanceSpan_(_mm_set1_epi16(static_cast<int16_t>(settings.maxNeighborDistDiff + 1))),
        angleSpan_(_mm_set1_epi16(static_cast<int16_t>(settings.maxNeighborAngleDiff + 1))) {}

  // Loads the gallery features once, so that comparing further probes costs only the probe loads.
  // The kernel is held by reference and must outlive the row.
  class Row {
   public:
    Row(const Sse2Kernel& kernel, const NeighborFeatures& gallery, GroupRules rules)
        : kernel_(kernel),
          distance_(Load(gallery.distance)),
          angle_(Load(gallery.angle)),
          ridgeCount_(Load(gallery.ridgeCount)),
          type_(Load(gallery.type)),
          present_(Load(gallery.present)),
          sameType_(Mask(rules.sameType)),
          rejectOtherTypes_(Mask(rules.rejectOtherNeighborTypes)) {}

    SlotSums operator()(const NeighborFeatures& probe) const {
      const __m128i zero = _mm_setzero_si128();
      const __m128i unknownRidgeCount = _mm_set1_epi16(255);

      // Present lanes must be 0 or -1, since they end up as a bit mask over the closeness values;
      // a lane of 1 would keep only the lowest bit.
      const __m128i present = _mm_and_si128(present_, Load(probe.present));
      const __m128i distance = Absolute(_mm_sub_epi16(distance_, Load(probe.distance)));
      __m128i angle = _mm_and_si128(_mm_sub_epi16(angle_, Load(probe.angle)), _mm_set1_epi16(0xFF));
      // Takes the shorter way round the circle: 245 becomes min(245, 11) = 11, and 0 stays 0
      // against 256.
      angle = _mm_min_epi16(angle, _mm_sub_epi16(_mm_set1_epi16(256), angle));
      const __m128i tooFar = _mm_or_si128(_mm_cmpgt_epi16(distance, kernel_.maxDistance_),
                                          _mm_cmpgt_epi16(angle, kernel_.maxAngle_));

      const __m128i probeType = Load(probe.type);
      const __m128i typeUnknown =
          _mm_or_si128(_mm_cmpeq_epi16(type_, zero), _mm_cmpeq_epi16(probeType, zero));
      // Two unknown types also compare equal here, which is why typesAgree removes the unknown
      // lanes.
      const __m128i typesEqual = _mm_cmpeq_epi16(type_, probeType);
      const __m128i typesAgree = _mm_andnot_si128(typeUnknown, typesEqual);
      const __m128i typesDiffer =
          _mm_andnot_si128(_mm_or_si128(typeUnknown, typesEqual), _mm_set1_epi16(-1));
      const __m128i typed = _mm_and_si128(typesAgree, sameType_);

      const __m128i probeRidgeCount = Load(probe.ridgeCount);
      const __m128i ridgeCountUnknown =
          _mm_or_si128(_mm_cmpeq_epi16(ridgeCount_, unknownRidgeCount),
                       _mm_cmpeq_epi16(probeRidgeCount, unknownRidgeCount));
      // The allowed difference: 0 for typed slots (lanes of -1), else 1.
      const __m128i allowed = _mm_add_epi16(_mm_set1_epi16(1), typed);
      // Lanes with an unknown count are cleared after the comparison, so 255 against 3 does not
      // reject the slot despite the difference of 252.
      const __m128i ridgeCountsDiffer = _mm_andnot_si128(
          ridgeCountUnknown,
          _mm_cmpgt_epi16(Absolute(_mm_sub_epi16(ridgeCount_, probeRidgeCount)), allowed));

      const __m128i skipped = _mm_or_si128(_mm_or_si128(tooFar, ridgeCountsDiffer),
                                           _mm_and_si128(typesDiffer, rejectOtherTypes_));
      const __m128i counted = _mm_andnot_si128(skipped, present);
      // Slots outside a tolerance can yield zero or negative closeness; the counted mask turns
      // them into 0, so they add nothing to the sums.
      const __m128i angleCloseness =
          _mm_and_si128(counted, _mm_sub_epi16(kernel_.angleSpan_, angle));
      const __m128i distanceCloseness =
          _mm_and_si128(counted, _mm_sub_epi16(kernel_.distanceSpan_, distance));
      // AddLanes fills SlotSums by position, so this order must match its members. The typed mask
      // may be set in skipped slots, but the closeness values it masks are already 0 there.
      return AddLanes(angleCloseness, distanceCloseness, _mm_and_si128(typed, angleCloseness),
                      _mm_and_si128(typed, distanceCloseness));
    }

   private:
    const Sse2Kernel& kernel_;
    __m128i distance_;
    __m128i angle_;
    __m128i ridgeCount_;
    __m128i type_;
    __m128i present_;
    __m128i sameType_;
    __m128i rejectOtherTypes_;
  };

 private:
  __m128i maxDistance_;
  __m128i maxAngle_;
  __m128i distanceSpan_;
  __m128i angleSpan_;
};

}  // namespace

void FillSimilaritySse2(const PreparedSubRecord& probe, const PreparedSubRecord& gallery,
                        const SimilaritySettings& settings, NInt* matrix) {
  FillSimilarityRows<Sse2Kernel>(probe, gallery, settings, matrix);
}

}  // namespace nmatch::finger
