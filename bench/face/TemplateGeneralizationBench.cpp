// NleGeneralize of 50 and 200 Large templates (one record of nine 2268-byte
// subrecords each) into the default four records: the pairwise Hamming
// distances, Ward clustering, the cut into four groups and a majority vote
// per group. The templates come from five base patterns with one bit in
// eight flipped, so that the clustering has groups to find. No peer library
// generalises templates; the run reports our rate alone.
#include <map>
#include <memory>
#include <string>

#include "NLExtractor.h"
#include "NleTemplates.h"
#include "RandomTemplates.h"

namespace {

constexpr bench::RateUnit kTemplates = {"templates", "Ktemplate/s", 1e3};

// Made once per count, outside the timing of every repetition.
const facebench::RandomTemplates& TemplatesOf(int templateCount) {
  static std::map<int, std::unique_ptr<facebench::RandomTemplates>> made;
  auto& templates = made[templateCount];
  if (templates == nullptr) {
    templates =
        std::make_unique<facebench::RandomTemplates>(templateCount, facebench::kLargeSubrecords, 5,
                                                     3, static_cast<std::uint32_t>(templateCount));
  }
  return *templates;
}

void Generalize(benchmark::State& state, int templateCount) {
  const facebench::RandomTemplates& templates = TemplatesOf(templateCount);
  HNLExtractor hExtractor = nullptr;
  bench::Check(NleCreate(&hExtractor) == N_OK, "NleCreate");
  for (auto _ : state) {
    HNLTemplate hResult = nullptr;
    bench::Check(
        NleGeneralize(hExtractor, templateCount, templates.handles().data(), &hResult) == N_OK,
        "NleGeneralize");
    NObjectFree(hResult);
  }
  NObjectFree(hExtractor);
  bench::CountUnits(state, kTemplates, templateCount);
}

void RegisterBenchmarks(bench::PeerRatioReporter&) {
  for (const int count : {50, 200}) {
    benchmark::RegisterBenchmark(("NleGeneralize/Large/" + std::to_string(count)).c_str(),
                                 Generalize, count)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunComparisons(argc, argv, RegisterBenchmarks, kTemplates);
}
