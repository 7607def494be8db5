// Identification with the template matchers and the multi-modal matcher:
// one probe template prepared once (IdentifyStart), then IdentifyNext over a
// gallery of 10,000 templates, in matches per second. One gallery template
// in a thousand is of the probe's finger, palm, face or iris (1:999 genuine
// to impostor); the others are of other prints, faces and irises.
//
// With 2 or 8 threads every thread has its own matcher with the probe
// started and compares its share of the gallery (every n-th template); the
// rate is of all threads together over real time.
//
// Finger and palm templates hold one synthetic record; face templates one
// face record of one 2268-byte subrecord; iris templates one iris record
// with the full and the small code; multi-modal templates a finger, a face
// and an iris template. No library does the same comparison, so there is
// no peer.
//
//   identification_bench --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BioCompare.h"
#include "StoredRecords.h"
#include "records/SyntheticFingers.h"
#include "support/PeerComparison.h"

namespace {

using namespace benchrecords;

constexpr bench::RateUnit kMatches = {"matches", "match/s", 1};
constexpr int kGallerySize = 10000;
constexpr int kGenuineEvery = 1000;
constexpr NInt kFaceSubrecordSize = 2268;

bool IsGenuine(int index) { return index % kGenuineEvery == 0; }

struct Gallery {
  Bytes probe;
  std::vector<Bytes> templates;
};

template <typename Size, typename Pack, typename... Leading>
Bytes Packed(Size calculateSize, Pack pack, const Bytes& record, Leading... leading) {
  const void* records[] = {record.data()};
  const NSizeType sizes[] = {SizeOf(record)};
  NSizeType size = 0;
  Check(NSucceeded(calculateSize(leading..., 1, sizes, &size)), "sizing a template");
  Bytes bytes(size);
  Check(NSucceeded(pack(leading..., 1, records, sizes, bytes.data(), size, &size)),
        "packing a template");
  return bytes;
}

// Template i of a gallery from its record: a genuine impression or one of
// another print, face or iris.
struct ModalityRecords {
  Bytes (*probe)();
  Bytes (*record)(int index, std::mt19937& random);
  Bytes (*pack)(const Bytes& record);
};

Bytes FingerProbe(bool isPalm) { return synthetic::NaturalRecord(0, 1, isPalm); }
Bytes FingerOf(bool isPalm, int index) {
  return IsGenuine(index)
             ? synthetic::NaturalRecord(0, static_cast<std::uint32_t>(2 + index), isPalm)
             : synthetic::NaturalRecord(static_cast<std::uint32_t>(index), 2, isPalm);
}
Bytes FingerTemplate(bool isPalm, const Bytes& record) {
  return Packed(NFTemplateCalculateSize, NFTemplatePack, record, isPalm ? NTrue : NFalse);
}

// The probe's face and iris codes come from seed 0; a genuine one has a
// quarter (faces) or an eighth (irises) of its bits flipped.
Bytes FaceCode() {
  std::mt19937 random(0);
  return RandomBytes(kFaceSubrecordSize, random);
}
IrisCodes IrisCode() {
  std::mt19937 random(0);
  IrisCodes codes;
  codes.full = RandomBytes(64 * 32, random);
  codes.small = RandomBytes(16 * 16, random);
  return codes;
}
Bytes FaceOf(int index, std::mt19937& random) {
  static const Bytes probe = FaceCode();
  return FaceRecord(kFaceSubrecordSize, {IsGenuine(index) ? WithNoise(probe, 2, random)
                                                          : RandomBytes(probe.size(), random)});
}
Bytes IrisOf(int index, std::mt19937& random) {
  static const IrisCodes probe = IrisCode();
  return IrisRecord(IsGenuine(index)
                        ? IrisCodes{WithNoise(probe.full, 3, random),
                                    WithNoise(probe.small, 3, random)}
                        : IrisCodes{RandomBytes(probe.full.size(), random),
                                    RandomBytes(probe.small.size(), random)});
}

const ModalityRecords kFingers = {
    [] { return FingerProbe(false); },
    [](int index, std::mt19937&) { return FingerOf(false, index); },
    [](const Bytes& record) { return FingerTemplate(false, record); }};
const ModalityRecords kPalms = {
    [] { return FingerProbe(true); },
    [](int index, std::mt19937&) { return FingerOf(true, index); },
    [](const Bytes& record) { return FingerTemplate(true, record); }};
const ModalityRecords kFaces = {
    [] { return FaceRecord(kFaceSubrecordSize, {FaceCode()}); }, FaceOf,
    [](const Bytes& record) { return Packed(NLTemplateCalculateSize, NLTemplatePack, record); }};
const ModalityRecords kIrises = {
    [] { return IrisRecord(IrisCode()); }, IrisOf,
    [](const Bytes& record) { return Packed(NETemplateCalculateSize, NETemplatePack, record); }};

Bytes TemplateOf(const ModalityRecords& modality, int index, std::mt19937& random) {
  return modality.pack(modality.record(index, random));
}

Bytes MultiTemplate(const Bytes& fingers, const Bytes& faces, const Bytes& irises) {
  NSizeType size = 0;
  Check(NSucceeded(NTemplateCalculateSize(SizeOf(fingers), SizeOf(faces), SizeOf(irises), 0,
                                          &size)),
        "sizing a multi-modal template");
  Bytes bytes(size);
  Check(NSucceeded(NTemplatePack(fingers.data(), SizeOf(fingers), faces.data(), SizeOf(faces),
                                 irises.data(), SizeOf(irises), nullptr, 0, bytes.data(), size,
                                 &size)),
        "packing a multi-modal template");
  return bytes;
}

Gallery ModalityGallery(const ModalityRecords& modality) {
  std::mt19937 random(1);
  Gallery gallery{modality.pack(modality.probe()), {}};
  gallery.templates.reserve(kGallerySize);
  for (int i = 0; i < kGallerySize; ++i) gallery.templates.push_back(TemplateOf(modality, i, random));
  return gallery;
}

Gallery MultiGallery() {
  std::mt19937 random(2);
  Gallery gallery{MultiTemplate(kFingers.pack(kFingers.probe()), kFaces.pack(kFaces.probe()),
                                kIrises.pack(kIrises.probe())),
                  {}};
  gallery.templates.reserve(kGallerySize);
  for (int i = 0; i < kGallerySize; ++i) {
    gallery.templates.push_back(MultiTemplate(TemplateOf(kFingers, i, random),
                                              TemplateOf(kFaces, i, random),
                                              TemplateOf(kIrises, i, random)));
  }
  return gallery;
}

// A template matcher's calls, with the score as a double.
struct MatcherCalls {
  const char* name;
  NResult (*create)(HNObject*);
  NResult (*start)(HNObject, const Bytes&);
  NResult (*next)(HNObject, const Bytes&, double*);
  NResult (*end)(HNObject);
  const Gallery& (*gallery)();
};

template <typename Score, typename Next>
NResult NextAsDouble(Next next, HNObject hMatcher, const Bytes& gallery, double* pScore) {
  Score score{};
  const NResult result = next(hMatcher, gallery.data(), SizeOf(gallery), nullptr, &score);
  *pScore = static_cast<double>(score);
  return result;
}

template <auto start>
NResult StartWithoutDetails(HNObject hMatcher, const Bytes& probe) {
  return start(hMatcher, probe.data(), SizeOf(probe), nullptr);
}

template <const ModalityRecords& modality>
const Gallery& GalleryOf() {
  static const Gallery gallery = ModalityGallery(modality);
  return gallery;
}

const Gallery& TheMultiGallery() {
  static const Gallery gallery = MultiGallery();
  return gallery;
}

const MatcherCalls kCalls[] = {
    {"Fingers", NfsmCreate, StartWithoutDetails<NfsmIdentifyStart>,
     [](HNObject h, const Bytes& g, double* s) { return NextAsDouble<NInt>(NfsmIdentifyNext, h, g, s); },
     NfsmIdentifyEnd, GalleryOf<kFingers>},
    {"Palms", [](HNObject* p) { return NfsmCreateEx(NTrue, p); },
     StartWithoutDetails<NfsmIdentifyStart>,
     [](HNObject h, const Bytes& g, double* s) { return NextAsDouble<NInt>(NfsmIdentifyNext, h, g, s); },
     NfsmIdentifyEnd, GalleryOf<kPalms>},
    {"Faces", NlsmCreate, StartWithoutDetails<NlsmIdentifyStart>,
     [](HNObject h, const Bytes& g, double* s) {
       return NextAsDouble<double>(NlsmIdentifyNext, h, g, s);
     },
     NlsmIdentifyEnd, GalleryOf<kFaces>},
    {"Irises", NesmCreate, StartWithoutDetails<NesmIdentifyStart>,
     [](HNObject h, const Bytes& g, double* s) { return NextAsDouble<NInt>(NesmIdentifyNext, h, g, s); },
     NesmIdentifyEnd, GalleryOf<kIrises>},
    {"MultiModal", NMCreate, StartWithoutDetails<NMIdentifyStart>,
     [](HNObject h, const Bytes& g, double* s) { return NextAsDouble<NInt>(NMIdentifyNext, h, g, s); },
     NMIdentifyEnd, TheMultiGallery},
};

void Identify(benchmark::State& state, const MatcherCalls* calls) {
  // Made once, by the first run that needs it, before its timing starts.
  const Gallery& gallery = calls->gallery();
  HNObject hMatcher = nullptr;
  Check(NSucceeded(calls->create(&hMatcher)), "creating the matcher");
  Check(NSucceeded(calls->start(hMatcher, gallery.probe)), "IdentifyStart");
  const int threads = state.threads();
  const int first = state.thread_index();
  int matches = 0;
  int genuineAbove = 0;
  for (auto _ : state) {
    for (int i = first; i < kGallerySize; i += threads) {
      double score = 0.0;
      Check(NSucceeded(calls->next(hMatcher, gallery.templates[i], &score)), "IdentifyNext");
      if (IsGenuine(i) && score > 0.0) ++genuineAbove;
    }
    matches = (kGallerySize - first + threads - 1) / threads;
  }
  Check(NSucceeded(calls->end(hMatcher)), "IdentifyEnd");
  NObjectFree(hMatcher);
  bench::CountUnits(state, kMatches, matches);
  // The genuine templates that passed the threshold, per iteration: tells
  // that the gallery matched as meant (10 of 10).
  state.counters["genuine_found"] = benchmark::Counter(
      static_cast<double>(genuineAbove) / static_cast<double>(state.iterations()));
}

void RegisterBenchmarks(bench::PeerRatioReporter&) {
  for (const MatcherCalls& calls : kCalls) {
    for (const int threads : {1, 2, 8}) {
      benchmark::RegisterBenchmark((std::string("Identify/") + calls.name).c_str(), Identify,
                                   &calls)
          ->Threads(threads)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunComparisons(argc, argv, RegisterBenchmarks, kMatches);
}
