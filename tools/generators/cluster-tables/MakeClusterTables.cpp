// make_cluster_tables: the six cluster tables of the face coder, learnt from
// labelled face crops. Every chosen face is normalised in the nine pose
// variants by the extractor's own steps, its coarse-grid jets are taken, and
// the jets of each grid point are clustered into six centres by k-means
// with the coder's correlation. The result is the same for the same inputs,
// seed and settings whatever the number of threads. README.md gives the
// command that made the committed tables.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <numeric>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "CorrelationKMeans.h"
#include "cascade-trainer/FaceCrops.h"
#include "cascade-trainer/Parallel.h"
#include "PoseJets.h"
#include "cascade-trainer/SeededRandom.h"
#include "TableSource.h"
#include "commandline/Failures.h"
#include "commandline/Options.h"
#include "commandline/Paths.h"

namespace {

constexpr int kTableCount = 6;
constexpr int kMagnitudes = clustertables::kJetLength - 1;
// Far below any magnitude of a real face (a few units), and above 0.
constexpr double kMagnitudeFloor = 0.01;

struct Options {
  std::string landmarks;
  std::string source;
  std::string manifest;
  std::size_t faces = 2000;
  // Most crops of the set are whole photographs shrunk to 80 x 80, with
  // eyes 8 to 20 pixels apart; warped to eyes 75 pixels apart they would
  // carry nothing at the filters' finer scales.
  double minEyeDistance = 20;
  std::uint64_t seed = 38;
  int iterations = 100;
  unsigned threads = 3;
};

constexpr char kTool[] = "make_cluster_tables";

// The command line read into the options; the exit code when the tool
// ends here (after --help or a wrong use).
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
  commandline::Options line(kTool, "Learns the face coder's cluster tables from labelled face crops");
  line.Text("--landmarks", "FILE", "the landmark list of the labelled faces", &options.landmarks).Required();
  line.Text("--source", "FILE", "the generated source of the tables", &options.source).Required();
  line.Text("--manifest", "FILE", "the manifest written beside it", &options.manifest).Required();
  line.Number("--faces", "N", "training faces drawn with the seed", &options.faces, std::size_t{1},
              std::numeric_limits<std::size_t>::max());
  line.Number("--min-eye-distance", "D", "the least distance of the eyes in pixels", &options.minEyeDistance,
              0.0, 10000.0);
  line.Number("--seed", "S", "the seed of the draw and of the clustering", &options.seed, std::uint64_t{0},
              std::numeric_limits<std::uint64_t>::max());
  line.Number("--iterations", "N", "k-means iterations at the most", &options.iterations, 1, 1000000);
  line.Number("--threads", "N", "threads of the work (the result is the same whatever their number)",
              &options.threads, 1u, 256u);
  return line.Parse(argc, argv);
}

// The training (or validation) faces of the fixed split with eyes far
// enough apart.
std::vector<cascadetrain::LabelledFace> EligibleFaces(const Options& options,
                                                      bool validation = false) {
  auto faces = cascadetrain::ReadLandmarks(options.landmarks, validation);
  std::erase_if(faces, [&](const cascadetrain::LabelledFace& face) {
    return std::hypot(face.rightX - face.leftX, face.rightY - face.leftY) < options.minEyeDistance;
  });
  return faces;
}

// The eligible faces shuffled with the seed, the first count of them.
std::vector<cascadetrain::LabelledFace> ChooseFaces(const Options& options) {
  auto faces = EligibleFaces(options);
  cascadetrain::SeededRandom random(options.seed, 1);
  for (std::size_t i = faces.size(); i > 1; --i) std::swap(faces[i - 1], faces[random.Below(i)]);
  faces.resize(std::min(faces.size(), options.faces));
  return faces;
}

constexpr std::size_t kFaceValues = std::size_t{clustertables::kVariantCount} *
                                    clustertables::kPointCount * clustertables::kJetLength;

// The pose jets of every face, face after face.
std::vector<float> JetsOf(const std::vector<cascadetrain::LabelledFace>& faces,
                          const clustertables::CodingSetup& setup, unsigned threads) {
  std::vector<float> jets(faces.size() * kFaceValues);
  cascadetrain::ParallelFor(threads, faces.size(), [&](std::size_t i) {
    const std::vector<float> face = clustertables::PoseJetsOf(faces[i], setup);
    std::copy(face.begin(), face.end(), jets.begin() + i * kFaceValues);
  });
  return jets;
}

// The mean over the jets of their best correlation with the tables' centres.
double MeanBestCorrelation(const clustertables::Tables& tables, const std::vector<float>& jets) {
  double sum = 0;
  std::size_t count = 0;
  for (std::size_t j = 0; j < jets.size(); j += clustertables::kJetLength) {
    const float* magnitudes = jets.data() + j + 1;
    const double norm = jets[j];
    if (norm == 0) continue;
    const std::size_t point = j / clustertables::kJetLength % clustertables::kPointCount;
    double best = -1;
    for (const auto& table : tables) {
      const std::vector<double>& centre = table[point];
      const double centreNorm =
          std::sqrt(std::inner_product(centre.begin(), centre.end(), centre.begin(), 0.0));
      best = std::max(best, clustertables::Correlation(centre.data(), centreNorm, magnitudes, norm,
                                                       kMagnitudes));
    }
    sum += best;
    ++count;
  }
  return count == 0 ? 0.0 : sum / count;
}

struct Summary {
  double minCorrelation = 1, maxCorrelation = 0, sumCorrelation = 0;
  std::size_t heldOutFaces = 0;
  double heldOutCorrelation = 0;
  int minIterations = 1 << 30, maxIterations = 0;
  std::size_t minSize = SIZE_MAX, maxSize = 0;
};

std::string Manifest(const Options& options, std::size_t listed, std::size_t used,
                     const Summary& summary, std::size_t raised,
                     const clustertables::Tables& tables) {
  double low = INFINITY, high = 0;
  for (const auto& table : tables) {
    for (const auto& point : table) {
      for (const double v : point) {
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
  }
  std::ostringstream out;
  out << "tool: tools/generators/cluster-tables (make_cluster_tables) 1\n"
      << "data: " << options.landmarks << " (training files of the fixed one-in-ten split "
      << "with eyes at least " << options.minEyeDistance << " pixels apart: " << listed << ")\n"
      << "faces: " << used << " of " << options.faces << " asked, drawn with the seed\n"
      << "seed: " << options.seed << "\n"
      << "settings: a new extractor's Extract block: 9 pose variants (yaw, pitch 15 degrees), "
         "photometric normalisation on "
         "(three local normalisations averaged, radii 4), coarse grid 9 x 9 points 15 apart, "
         "8 scales x 16 orientations, k = "
      << kTableCount << ", at most " << options.iterations << " iterations, magnitude floor "
      << kMagnitudeFloor << "\n"
      << "samples per point: " << used * clustertables::kVariantCount << "\n"
      << "training: mean best correlation per point " << summary.minCorrelation << " .. "
      << summary.maxCorrelation << " (mean " << summary.sumCorrelation / clustertables::kPointCount
      << "); iterations " << summary.minIterations << " .. " << summary.maxIterations
      << "; cluster sizes " << summary.minSize << " .. " << summary.maxSize << "; magnitudes "
      << low << " .. " << high << "; raised to the floor " << raised << "\n"
      << "validation: the " << summary.heldOutFaces
      << " held-out faces of the split (same eye distance) correlate with their best centre at "
      << summary.heldOutCorrelation << " on average\n";
  return out.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  if (!file.flush()) throw commandline::InputError(path, "cannot be written");
}

int Run(const Options& options) {
  commandline::CheckInputFile(options.landmarks);
  const std::size_t listed = EligibleFaces(options).size();
  const auto faces = ChooseFaces(options);
  const clustertables::CodingSetup setup;

  const std::vector<float> jets = JetsOf(faces, setup, options.threads);
  std::cerr << "jets of " << faces.size() << " faces taken\n";

  clustertables::Tables tables(kTableCount,
                               std::vector<std::vector<double>>(clustertables::kPointCount));
  std::vector<clustertables::Clustering> clusterings(clustertables::kPointCount);
  cascadetrain::ParallelFor(options.threads, clustertables::kPointCount, [&](std::size_t p) {
    const clustertables::PointSamples samples{
        jets.data() + p * clustertables::kJetLength + 1,
        faces.size() * clustertables::kVariantCount,
        std::size_t{clustertables::kPointCount} * clustertables::kJetLength, kMagnitudes};
    clusterings[p] = clustertables::ClusterByCorrelation(
        samples, kTableCount, options.seed + 1000 + p, options.iterations);
    if (clusterings[p].centres.size() != kTableCount) {
      throw std::runtime_error("too few samples with magnitudes at point " + std::to_string(p));
    }
  });

  Summary summary;
  for (int p = 0; p < clustertables::kPointCount; ++p) {
    const auto& clustering = clusterings[p];
    for (int t = 0; t < kTableCount; ++t) tables[t][p] = clustering.centres[t];
    summary.minCorrelation = std::min(summary.minCorrelation, clustering.meanCorrelation);
    summary.maxCorrelation = std::max(summary.maxCorrelation, clustering.meanCorrelation);
    summary.sumCorrelation += clustering.meanCorrelation;
    summary.minIterations = std::min(summary.minIterations, clustering.iterations);
    summary.maxIterations = std::max(summary.maxIterations, clustering.iterations);
    for (const std::size_t size : clustering.sizes) {
      summary.minSize = std::min(summary.minSize, size);
      summary.maxSize = std::max(summary.maxSize, size);
    }
  }
  const std::size_t raised = clustertables::RaiseToFloor(tables, kMagnitudeFloor);
  // As many held-out faces as training faces at the most.
  auto heldOut = EligibleFaces(options, true);
  heldOut.resize(std::min(heldOut.size(), faces.size()));
  summary.heldOutFaces = heldOut.size();
  summary.heldOutCorrelation = MeanBestCorrelation(tables, JetsOf(heldOut, setup, options.threads));
  const std::string manifest = Manifest(options, listed, faces.size(), summary, raised, tables);
  std::ostringstream origin;
  origin << faces.size() << " faces of " << options.landmarks << ", seed " << options.seed
         << "; see ClusterCenters.manifest.";
  WriteFile(options.source, clustertables::TableSourceText(tables, origin.str()));
  WriteFile(options.manifest, manifest);
  std::cout << manifest;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const auto exit = ParseOptions(argc, argv, options)) return *exit;
  return commandline::Run(kTool, [&] { return Run(options); });
}
