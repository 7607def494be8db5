/*
 * Turns a type code and six sizes into rectangles and the areas of the two regions being compared.
 * In types 20 to 50 the first rectangle covers the whole feature and the others mark region B
 * inside it, so area A is what remains. From 122 on, all rectangles are separate and measure S1 by
 * S2.
 */
#include "facetest/ReferenceFeatures.h"

#include <stdexcept>

namespace facetest {

// Each code here needs a case in ReferenceShapeOf, as RandomGeometry picks from this list and an
// unhandled code throws.
const std::array<int, 14> kFeatureTypes = {20,  21,  30,  31,  40,  50,  122,
                                           123, 132, 133, 134, 135, 141, 142};

ReferenceShape ReferenceShapeOf(int type, const std::array<int64_t, 6>& S) {
  const int64_t S1 = S[0], S2 = S[1], S3 = S[2], S4 = S[3], S5 = S[4], S6 = S[5];
  switch (type) {
    case 20:
      // With S1 = 4, S2 = 3 and S3 = 2 the whole is 4 x 5, region B is the 4 x 2 strip from row 3,
      // and the areas are 12 and 8.
      return {{{0, 0, S1, S2 + S3}, {0, S2, S1, S3}}, S1 * S2, S1 * S3};
    case 21:
      return {{{0, 0, S1 + S2, S3}, {S1, 0, S2, S3}}, S1 * S3, S2 * S3};
    case 30:
      return {{{0, 0, S1, S2 + S3 + S4}, {0, S2, S1, S3}}, S1 * (S2 + S4), S1 * S3};
    case 31:
      return {{{0, 0, S1 + S2 + S3, S4}, {S1, 0, S2, S4}}, S4 * (S1 + S3), S2 * S4};
    case 40:
      return {{{0, 0, S1 + S2, S3 + S4}, {S1, 0, S2, S3}, {0, S3, S1, S4}},
              S2 * S4 + S3 * S1,
              S2 * S3 + S4 * S1};
    case 50:
      // A frame around a centre: sizes 1, 2, 1, 1, 2, 1 give a 4 x 4 whole with a 2 x 2 centre at
      // (1, 1), so the areas are 16 - 4 = 12 and 4.
      return {{{0, 0, S1 + S2 + S3, S4 + S5 + S6}, {S1, S4, S2, S5}},
              (S1 + S2 + S3) * (S4 + S5 + S6) - S2 * S5,
              S2 * S5};
    case 122:
      return {{{S3, 0, S1, S2}, {S5, S2 + S4, S1, S2}}, S1 * S2, S1 * S2};
    case 123:
      return {{{S4 + S1, S3, S1, S2}, {0, S5, S1, S2}}, S1 * S2, S1 * S2};
    case 132:
      // The single rectangle is region A and the pair is region B, hence the doubled second area.
      return {{{S5, S2 + S4, S1, S2}, {S6, 0, S1, S2}, {S6 + S1 + S3, 0, S1, S2}},
              S1 * S2,
              2 * S1 * S2};
    case 133:
      return {{{S5, 0, S1, S2}, {S6, S2 + S4, S1, S2}, {S6 + S1 + S3, S2 + S4, S1, S2}},
              S1 * S2,
              2 * S1 * S2};
    case 134:
      return {{{0, S5, S1, S2}, {S4 + S1, S6, S1, S2}, {S4 + S1, S6 + S2 + S3, S1, S2}},
              S1 * S2,
              2 * S1 * S2};
    case 135:
      return {{{S4 + S1, S5, S1, S2}, {0, S6, S1, S2}, {0, S6 + S2 + S3, S1, S2}},
              S1 * S2,
              2 * S1 * S2};
    case 141:
      return {{{S6, 0, S1, S2},
               {S6 + S1 + S3, 0, S1, S2},
               {S5, S2 + S4, S1, S2},
               {S5 + S1 + S3, S2 + S4, S1, S2}},
              2 * S1 * S2,
              2 * S1 * S2};
    case 142:
      return {{{S4 + S1, S6, S1, S2},
               {S4 + S1, S6 + S2 + S3, S1, S2},
               {0, S5, S1, S2},
               {0, S5 + S2 + S3, S1, S2}},
              2 * S1 * S2,
              2 * S1 * S2};
  }
  throw std::invalid_argument("unknown feature type");
}

}  // namespace facetest
