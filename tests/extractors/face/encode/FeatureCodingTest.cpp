#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "extractors/face/ExtractionTestSupport.h"
#include "face/encode/ClusterCenters.h"
#include "face/encode/FeatureCoding.h"

namespace {

constexpr int kScales = 8;
constexpr int kOrientations = 16;
using facetest::kBlockSize;
using facetest::kJetLength;
constexpr int kPointBytes = 28;
constexpr int kTableValues = kNleClusterPointCount * kNleClusterJetLength;

using Jet = std::vector<double>;

// A jet with magnitudes magnitude(s, o) and their true norm.
template <typename Magnitude>
Jet MakeJet(Magnitude magnitude) {
  Jet jet(kJetLength);
  double squares = 0;
  for (int s = 0; s < kScales; ++s) {
    for (int o = 0; o < kOrientations; ++o) {
      jet[1 + s * kOrientations + o] = magnitude(s, o);
      squares += magnitude(s, o) * magnitude(s, o);
    }
  }
  jet[0] = std::sqrt(squares);
  return jet;
}

std::vector<uint8_t> Encode(Jet jet, bool cluster) {
  std::vector<uint8_t> block(kPointBytes, 0xAA);
  EXPECT_EQ(NleEncodeFeatures(jet.data(), 1, kScales, kOrientations, cluster, block.data()), N_OK);
  return block;
}

bool Bit(const std::vector<uint8_t>& block, int index) {
  return (block[index / 8] >> (index % 8)) & 1;
}

TEST(FeatureCoding, BlockSizeIsWholeBytesPerPoint) {
  EXPECT_EQ(NleFeatureBlockSize(81, kScales, kOrientations), std::size_t{kBlockSize});
  EXPECT_EQ(NleFeatureBlockSize(1, kScales, kOrientations), std::size_t{kPointBytes});
  // 3 scales of 3 orientations: 12 bits take two bytes per point.
  EXPECT_EQ(NleFeatureBlockSize(5, 3, 3), std::size_t{10});
  EXPECT_EQ(NleFeatureBlockSize(-1, kScales, kOrientations), std::size_t{0});
  // Sizes that 32 bits cannot hold give 0 rather than a wrapped, too small
  // block: 2^31 - 1 points of 28 bytes, and 2^31 - 1 scales.
  EXPECT_EQ(NleFeatureBlockSize(INT32_MAX, kScales, kOrientations), std::size_t{0});
  EXPECT_EQ(NleFeatureBlockSize(1, INT32_MAX, INT32_MAX), std::size_t{0});
}

TEST(FeatureCoding, MagnitudesRisingWithOrientationSetOnlyTheWrapAroundBit) {
  // The rise is steeper at higher scales, so a filter below its scale's mean
  // lies less far below than the one two scales up.
  const auto block =
      Encode(MakeJet([](int s, int o) { return (1.0 + s) * (1.0 + 0.01 * o); }), false);
  for (int s = 0; s < kScales; ++s) {
    for (int o = 0; o < kOrientations; ++o) {
      EXPECT_EQ(Bit(block, s * kOrientations + o), o == kOrientations - 1) << s << ", " << o;
    }
  }
  for (int s = 0; s < kScales - 2; ++s) {
    for (int o = 0; o < kOrientations; ++o) {
      EXPECT_EQ(Bit(block, (kScales + s) * kOrientations + o), o < kOrientations / 2)
          << s << ", " << o;
    }
  }
}

TEST(FeatureCoding, BitsFillBytesFromTheLeastSignificant) {
  // One strong filter at scale 0, orientation 3: it exceeds its successor,
  // and it stands out of its scale's mean more than the filter two scales up.
  const auto block =
      Encode(MakeJet([](int s, int o) { return s == 0 && o == 3 ? 2.0 : 1.0; }), false);
  std::vector<uint8_t> expected(kPointBytes, 0);
  expected[0] = 0x08;
  expected[kScales * kOrientations / 8] = 0x08;
  EXPECT_EQ(block, expected);
}

TEST(FeatureCoding, ZeroJetChoosesTableZeroAndCodesNoBits) {
  Jet jet(kJetLength, 0.0);
  std::vector<uint8_t> block(kPointBytes, 0xAA);
  ASSERT_EQ(NleEncodeFeatures(jet.data(), 1, kScales, kOrientations, 1, block.data()), N_OK);
  EXPECT_EQ(jet, Jet(kJetLength, 0.0));
  EXPECT_EQ(block, std::vector<uint8_t>(kPointBytes, 0));
}

TEST(FeatureCoding, JetsThatDoNotFitTheCentresAreRefused) {
  std::vector<double> jets(82 * kJetLength, 1.0);
  std::vector<uint8_t> block(82 * kPointBytes);
  facetest::ExpectRefusals({
      {"82 points",
       [&] { return NleEncodeFeatures(jets.data(), 82, kScales, kOrientations, 1, block.data()); },
       N_E_ARGUMENT, u"The jets do not fit the cluster centres", u""},
      {"7 scales",
       [&] { return NleEncodeFeatures(jets.data(), 1, 7, kOrientations, 1, block.data()); },
       N_E_ARGUMENT, u"The jets do not fit the cluster centres", u""},
  });
  // Without the centres any geometry codes.
  EXPECT_EQ(NleEncodeFeatures(jets.data(), 82, kScales, kOrientations, 0, block.data()), N_OK);
}

// Six tables whose point 0 holds the given jets; the other points hold ones.
std::vector<double> TablesWithPointZero(const std::vector<Jet>& pointZero) {
  std::vector<double> tables(kNleClusterTableCount * kTableValues, 1.0);
  for (int t = 0; t < kNleClusterTableCount; ++t) {
    std::copy(pointZero[t].begin(), pointZero[t].end(), tables.begin() + t * kTableValues);
  }
  return tables;
}

// The divisor the coder used for the jet's last magnitude tells the table.
double DividedLastMagnitude(const std::vector<double>& tables, Jet jet) {
  std::vector<uint8_t> block(kPointBytes);
  nle::EncodeJets(jet.data(), 1, kScales, kOrientations,
                  reinterpret_cast<nle::ClusterTables>(tables.data()), block.data());
  return jet[kJetLength - 1];
}

TEST(FeatureCoding, CentreChoice) {
  const Jet flat = MakeJet([](int, int) { return 1.0; });
  const Jet tilted = MakeJet([](int s, int) { return 1.0 + s; });
  // Tables marked by their last magnitude, which never enters the dot
  // product; `likeFlat` tables correlate best with the flat jet.
  auto marked = [](Jet jet, double mark) {
    jet[kJetLength - 1] = mark;
    return jet;
  };
  struct Case {
    const char* name;
    std::vector<Jet> tables;
    double expectedDivisor;
  };
  const Case cases[] = {
      {"the best table wins",
       {marked(tilted, 2), marked(tilted, 3), marked(flat, 5), marked(tilted, 7),
        marked(tilted, 11), marked(tilted, 13)},
       5},
      {"the first of equals wins",
       {marked(tilted, 2), marked(tilted, 3), marked(flat, 5), marked(tilted, 7), marked(flat, 11),
        marked(tilted, 13)},
       5},
      // Table 1 would correlate better if the last magnitude counted, since
      // its stored norm is that of table 0.
      {"the last magnitude does not count",
       {marked(flat, 1),
        [&] {
          Jet jet = marked(flat, 1000);
          jet[0] = flat[0];
          return jet;
        }(),
        marked(tilted, 2), marked(tilted, 3), marked(tilted, 4), marked(tilted, 6)},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(DividedLastMagnitude(TablesWithPointZero(c.tables), flat),
                     1.0 / c.expectedDivisor);
  }
}

TEST(FeatureCoding, ZeroNormsCorrelateZero) {
  // Negative correlations lose to a table of norm 0 (correlation 0).
  const Jet flat = MakeJet([](int, int) { return 1.0; });
  std::vector<Jet> tables(kNleClusterTableCount, MakeJet([](int, int) { return -1.0; }));
  tables[3][0] = 0.0;
  tables[3][kJetLength - 1] = 4.0;
  EXPECT_DOUBLE_EQ(DividedLastMagnitude(TablesWithPointZero(tables), flat), 0.25);
}

// Each norm is the root of its magnitudes' squares, every magnitude positive.
TEST(ClusterCentres, KeepTheirInvariants) {
  double low = INFINITY;
  double worstNormError = 0;
  for (const auto& table : NleClusterCenters) {
    for (int p = 0; p < kNleClusterPointCount; ++p) {
      const double* jet = table + p * kNleClusterJetLength;
      double squares = 0;
      for (int k = 1; k < kNleClusterJetLength; ++k) {
        low = std::min(low, jet[k]);
        squares += jet[k] * jet[k];
      }
      worstNormError = std::max(worstNormError, std::abs(jet[0] - std::sqrt(squares)));
    }
  }
  EXPECT_GT(low, 0.0);
  EXPECT_LE(worstNormError, 0.001);
}

}  // namespace
