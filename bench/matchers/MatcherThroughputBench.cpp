// The face and iris record matchers over galleries of 10,000 stored
// records, in matches per second: one IdentifyStart, then IdentifyNext on
// every gallery record in turn, as an identification runs.
//
// Face records are of the large kind, 9 subrecords of 2268 bytes. Iris
// records hold the full and the small code. Each gallery is either of
// other faces or irises (random vectors and codes, which the early-stop
// gate and the coarse bar cut short) or of the probe's own face or iris
// with a share of its bits flipped (which runs every subrecord pair, or
// the fine stage). No library does the same comparison, so there is no
// peer; the equal-bit count at their core is measured against OpenCV in
// equal_bits_bench.
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BioCompare.h"
#include "NParameters.h"
#include "StoredRecords.h"
#include "support/PeerComparison.h"

namespace {

constexpr bench::RateUnit kMatches = {"matches", "match/s", 1};
constexpr int kGallerySize = 10000;
constexpr NInt kFaceSubrecordSize = 2268;
constexpr int kFaceSubrecordCount = 9;

using namespace benchrecords;

struct Gallery {
  Bytes probe;
  std::vector<Bytes> records;
};

// Other faces, or the probe's face with a quarter of its bits flipped:
// about 13600 of 18144 bits agree, above the gate.
Gallery FaceGallery(bool sameFace) {
  std::mt19937 random(sameFace ? 1 : 2);
  std::vector<Bytes> probe;
  for (int i = 0; i < kFaceSubrecordCount; ++i) {
    probe.push_back(RandomBytes(kFaceSubrecordSize, random));
  }
  Gallery gallery{FaceRecord(kFaceSubrecordSize, probe), {}};
  for (int r = 0; r < kGallerySize; ++r) {
    std::vector<Bytes> subrecords;
    for (const Bytes& vector : probe) {
      subrecords.push_back(sameFace ? WithNoise(vector, 2, random)
                                    : RandomBytes(kFaceSubrecordSize, random));
    }
    gallery.records.push_back(FaceRecord(kFaceSubrecordSize, subrecords));
  }
  return gallery;
}

// Other irises, or the probe's iris with an eighth of its bits flipped.
Gallery IrisGallery(bool sameIris) {
  std::mt19937 random(sameIris ? 3 : 4);
  const IrisCodes probe = {RandomBytes(64 * 32, random), RandomBytes(16 * 16, random)};
  Gallery gallery{IrisRecord(probe), {}};
  for (int r = 0; r < kGallerySize; ++r) {
    const IrisCodes codes =
        sameIris ? IrisCodes{WithNoise(probe.full, 3, random), WithNoise(probe.small, 3, random)}
                 : IrisCodes{RandomBytes(64 * 32, random), RandomBytes(16 * 16, random)};
    gallery.records.push_back(IrisRecord(codes));
  }
  return gallery;
}

const Gallery& TheGallery(bool face, bool same) {
  static const Gallery galleries[2][2] = {{IrisGallery(false), IrisGallery(true)},
                                          {FaceGallery(false), FaceGallery(true)}};
  return galleries[face][same];
}


// A record matcher's calls, with the score as a double.
struct MatcherCalls {
  NResult (*create)(HNObject*);
  NInt speedId;
  NResult (*start)(HNObject, const Bytes&);
  NResult (*next)(HNObject, const Bytes&, double*);
  NResult (*end)(HNObject);
};

const MatcherCalls kFaceCalls = {
    NlmCreate,
    NLM_PARAMETER_MATCHING_SPEED,
    [](HNObject hMatcher, const Bytes& probe) {
      return NlmIdentifyStart(hMatcher, probe.data(), SizeOf(probe));
    },
    [](HNObject hMatcher, const Bytes& record, double* pScore) {
      return NlmIdentifyNext(hMatcher, record.data(), SizeOf(record), pScore);
    },
    NlmIdentifyEnd,
};

const MatcherCalls kIrisCalls = {
    NemCreate,
    NEM_PARAMETER_MATCHING_SPEED,
    [](HNObject hMatcher, const Bytes& probe) {
      return NemIdentifyStart(hMatcher, probe.data(), SizeOf(probe), nullptr);
    },
    [](HNObject hMatcher, const Bytes& record, double* pScore) {
      NInt score = 0;
      const NResult result =
          NemIdentifyNext(hMatcher, record.data(), SizeOf(record), nullptr, &score);
      *pScore = score;
      return result;
    },
    NemIdentifyEnd,
};

void Matches(benchmark::State& state, const MatcherCalls* calls, bool face, NInt speed, bool same) {
  const Gallery& gallery = TheGallery(face, same);
  HNObject hMatcher = nullptr;
  Check(NSucceeded(calls->create(&hMatcher)), "creating the matcher");
  Check(NSucceeded(NObjectSetParameterW(hMatcher, calls->speedId, &speed)), "MatchingSpeed");
  Check(NSucceeded(calls->start(hMatcher, gallery.probe)), "IdentifyStart");
  double scoreSum = 0.0;
  for (auto _ : state) {
    for (const Bytes& record : gallery.records) {
      double score = 0.0;
      Check(NSucceeded(calls->next(hMatcher, record, &score)), "IdentifyNext");
      scoreSum += score;
    }
  }
  calls->end(hMatcher);
  NObjectFree(hMatcher);
  bench::CountUnits(state, kMatches, kGallerySize);
  // The mean score tells that the gallery matched as meant.
  state.counters["mean_score"] =
      scoreSum / (static_cast<double>(state.iterations()) * kGallerySize);
}

void RegisterBenchmarks(bench::PeerRatioReporter&) {
  const std::pair<const char*, NInt> speeds[] = {{"low", N_MATCHING_SPEED_LOW},
                                                 {"medium", N_MATCHING_SPEED_MEDIUM},
                                                 {"high", N_MATCHING_SPEED_HIGH}};
  for (const auto& [speedName, speed] : speeds) {
    for (const bool same : {false, true}) {
      const std::string gallery = same ? "/same" : "/others";
      if (speed != N_MATCHING_SPEED_MEDIUM) {
        benchmark::RegisterBenchmark(("Face/" + std::string(speedName) + gallery).c_str(), Matches,
                                     &kFaceCalls, true, speed, same);
      }
      benchmark::RegisterBenchmark(("Iris/" + std::string(speedName) + gallery).c_str(), Matches,
                                   &kIrisCalls, false, speed, same);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunComparisons(argc, argv, RegisterBenchmarks, kMatches);
}
