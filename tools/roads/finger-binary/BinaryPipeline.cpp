#include "finger-binary/BinaryPipeline.h"

#include "NFRecordLayout.h"
#include "finger/binarisation/Binarize.h"
#include "finger/binarisation/Majority.h"
#include "finger/binarisation/RidgeDensity.h"
#include "finger/filtering/FilteringLevels.h"
#include "finger/filtering/OrientedFilter.h"

namespace fingerbinary {

namespace {

// Row pointers over a pixel vector.
struct Rows {
  std::vector<NByte*> pointers;

  Rows(std::vector<NByte>& pixels, NUInt width, NUInt height) : pointers(height) {
    for (NUInt y = 0; y < height; ++y) pointers[y] = pixels.data() + std::size_t{y} * width;
  }
};

}  // namespace

NResult ComputePrintBinary(const NByte* gray, NUInt width, NUInt height, const NfeParams& p,
                           nfe::KernelSetKind kernels, PrintBinary* result) {
  N_CHECK(fingerfields::ComputePrintFields(gray, width, height, p, &result->fields));
  fingerfields::PrintFields& fields = result->fields;
  result->filtered = fields.normalised;
  std::vector<NByte> orientations = fields.orientations;
  std::vector<NByte> coherences = fields.coherences;
  Rows image(result->filtered, width, height);
  Rows orientation(orientations, width, height);
  Rows coherence(coherences, width, height);
  const nfe::RowImage imageRows{width, height, image.pointers.data()};
  const nfe::RowImage orientationRows{width, height, orientation.pointers.data()};
  const nfe::RowImage coherenceRows{width, height, coherence.pointers.data()};

  N_CHECK(nfe::NfeOrientedFilter(orientationRows, imageRows, kernels));
  N_CHECK(nfe::NfeIteratedOrientedFilter(imageRows, p.OrientFilteringWindow, p.OrientFilteringIterations,
                                         p.UseOldOrients != 0, kernels));
  if (kernels == nfe::KernelSetKind::kLong &&
      p.FilteringNecessaryIterations + p.FilteringAdditionalIterations != 0) {
    NFRecord record{};
    record.Cores.Items = fields.cores.data();
    record.Cores.Count = static_cast<NInt>(fields.cores.size());
    record.Deltas.Items = fields.deltas.data();
    record.Deltas.Count = static_cast<NInt>(fields.deltas.size());
    record.DoubleCores.Items = fields.doubleCores.data();
    record.DoubleCores.Count = static_cast<NInt>(fields.doubleCores.size());
    const nfe::FilteringLevelSettings levels{p.FilteringOrientsWindow,        p.FilteringMaxCoherence,
                                             p.FilteringMinCoherence,         p.FilteringNecessaryIterations,
                                             p.FilteringAdditionalIterations, p.BadAreaSPDistance,
                                             p.UseOldOrients != 0};
    N_CHECK(nfe::NfeFilteringLevels(imageRows, orientationRows, coherenceRows, record, levels));
    N_CHECK(nfe::NfeAdaptiveFilter(imageRows, orientationRows, coherenceRows));
  }

  result->density.assign(std::size_t{width} * height, 0);
  Rows density(result->density, width, height);
  const nfe::RowImage densityRows{width, height, density.pointers.data()};
  N_CHECK(nfe::NfeBinarizeTwoWindows(imageRows, densityRows, p.BinarizationWindow1, p.BinarizationWindow3));
  N_CHECK(nfe::NfeRidgeDensity(densityRows, orientationRows, p.GImageWindow));

  result->binary = result->filtered;
  Rows binary(result->binary, width, height);
  const nfe::RowImage binaryRows{width, height, binary.pointers.data()};
  N_CHECK(nfe::NfeBinarizeByDensity(binaryRows, densityRows, p.BinarizationThreshold1, p.BinarizationThreshold2,
                                    p.BinarizationWindow1, p.BinarizationWindow2, p.BinarizationWindow3));
  return nfe::NfeMajority3(binaryRows);
}

}  // namespace fingerbinary
