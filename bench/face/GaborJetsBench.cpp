// The jets of one 151 x 151 face on the fine (29 x 29) and coarse (9 x 9)
// grids, against OpenCV applying the same filter bank to the whole image
// and sampling it at the grid points: cv::getGaborKernel for the real and
// imaginary kernels (scaled and turned into correlation kernels), one
// cv::filter2D per kernel with zeros outside the image, and the same mean
// correction from cv::integral and the grid's kernel means. Single thread on
// both sides, the filter bank and the output buffers made once.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "FaceCrop.h"
#include "face/encode/GaborGrid.h"
#include "support/PeerComparison.h"

namespace {

// Prints how far the library's jets and OpenCV's differ on each grid, then times the two sides on
// the same face. The grids and the kernel bank are function statics made on first use. The
// agreement check at registration is that first use, so no timed iteration pays for building them.
// The peer reads kernel shapes, grid points and kernel means from the library's own grid object,
// which leaves filtering, sampling and mean correction as its work. Rates count face pixels on
// both grids, not grid points.
constexpr double kFacePixels = double{facebench::kFaceSide} * facebench::kFaceSide;

// Owns one library grid. A failed creation aborts, so a constructed Grid has a usable handle. The
// scale and orientation counts are the same for every Grid, which lets one peer bank serve both.
struct Grid {
  NleGaborGrid* grid = nullptr;
  Grid(NInt a, NInt step) {
    NleExtractParams params{};
    params.NormalizedWidth = params.NormalizedHeight = facebench::kFaceSide;
    params.FilterScaleCount = 8;
    params.FilterOrientationCount = 16;
    if (NFailed(NleGaborGridCreate(a, step, step, &params, &grid))) {
      std::fprintf(stderr, "NleGaborGridCreate failed\n");
      std::abort();
    }
  }
  ~Grid() { NleGaborGridFree(grid); }
  int Points() const { return grid->PointCountX * grid->PointCountY; }
};

const Grid& FineGrid() {
  // 14 steps to each side of the middle point give 2 * 14 + 1 = 29 points a side, spanning 28 * 5
  // = 140 of the 151 pixels.
  static const Grid grid(14, 5);
  return grid;
}
const Grid& CoarseGrid() {
  // 2 * 4 + 1 = 9 points a side, spanning 8 * 15 = 120 pixels.
  static const Grid grid(4, 15);
  return grid;
}

// The bank as correlation kernels: getGaborKernel stores g(x, y) at
// (f - y, f - x), so flipping both axes puts it at (f + y, f + x).
struct PeerBank {
  std::vector<cv::Mat> real;
  std::vector<cv::Mat> imaginary;
};

cv::Mat PeerKernel(const NleGaborKernel& kernel, double phase) {
  const double k = kernel.WaveNumber;
  // Sigma and wavelength are both 2 pi / k below, so this factor k^2 / (4 pi^2) equals 1 /
  // sigma^2. getGaborKernel does not apply it itself.
  const double d = k * k / (4 * std::numbers::pi * std::numbers::pi);
  const double wavelength = 2 * std::numbers::pi / k;
  cv::Mat g = cv::getGaborKernel(cv::Size(kernel.Width, kernel.Height), wavelength,
                                 kernel.Orientation, wavelength, 1.0, phase, CV_64F) * d;
  cv::flip(g, g, -1);
  return g;
}

const PeerBank& Bank() {
  static const PeerBank bank = [] {
    PeerBank made;
    // The kernels come from the fine grid but are used for the coarse one too. The order of
    // filters is kept, so bank index and grid.Kernels index match.
    const NleGaborGrid& grid = *FineGrid().grid;
    for (int filter = 0; filter < grid.ScaleCount * grid.OrientationCount; ++filter) {
      made.real.push_back(PeerKernel(*grid.Kernels[filter], 0.0));
      // cos(t - pi / 2) = sin(t), so this phase turns the cosine kernel into the imaginary part.
      made.imaginary.push_back(PeerKernel(*grid.Kernels[filter], -std::numbers::pi / 2));
    }
    return made;
  }();
  return bank;
}

// Kept by the caller across calls, so the matrices are allocated on the first call and reused
// while the face size stays the same.
struct PeerBuffers {
  cv::Mat real, imaginary, sums;
};

// Fills jets point by point, each jet holding its norm in slot 0 and then one magnitude per
// filter. With 8 * 16 = 128 filters a jet has 129 slots, so filter 0 of point 1 lands at index
// 130. The caller must provide points * jetLength doubles.
void PeerJets(const NleGaborGrid& grid, const cv::Mat& face, PeerBuffers& buffers, double* jets) {
  const PeerBank& bank = Bank();
  const int points = grid.PointCountX * grid.PointCountY;
  const int filters = grid.ScaleCount * grid.OrientationCount;
  const int jetLength = filters + 1;
  cv::integral(face, buffers.sums, CV_64F);
  for (int filter = 0; filter < filters; ++filter) {
    cv::filter2D(face, buffers.real, CV_64F, bank.real[filter], cv::Point(-1, -1), 0,
                 cv::BORDER_CONSTANT);
    cv::filter2D(face, buffers.imaginary, CV_64F, bank.imaginary[filter], cv::Point(-1, -1), 0,
                 cv::BORDER_CONSTANT);
    // Half the width serves both axes, so the window sums rely on square kernels.
    const int half = grid.Kernels[filter]->Width / 2;
    for (int point = 0; point < points; ++point) {
      const int px = grid.GridX[point % grid.PointCountX];
      const int py = grid.GridY[point / grid.PointCountX];
      // The window is clipped to the image, with right and bottom exclusive as the integral image
      // needs. With half = 10 and 151 columns, px = 5 gives columns 0 to 16 exclusive, 16 columns
      // in all.
      const int left = std::max(px - half, 0), right = std::min(px + half, face.cols - 1) + 1;
      const int top = std::max(py - half, 0), bottom = std::min(py + half, face.rows - 1) + 1;
      const double window = buffers.sums.at<double>(bottom, right) - buffers.sums.at<double>(top, right) -
                            buffers.sums.at<double>(bottom, left) + buffers.sums.at<double>(top, left);
      // Subtracting the window's pixel sum times the kernel mean equals filtering with the mean
      // taken out of the kernel. The means are stored per filter and then per point, the opposite
      // order to the jets.
      const double re = buffers.real.at<double>(py, px) - window * grid.KernelMeanReal[filter * points + point];
      const double im =
          buffers.imaginary.at<double>(py, px) - window * grid.KernelMeanImaginary[filter * points + point];
      jets[point * jetLength + 1 + filter] = std::sqrt(re * re + im * im);
    }
  }
  for (int point = 0; point < points; ++point) {
    double squares = 0;
    for (int filter = 1; filter < jetLength; ++filter) {
      squares += jets[point * jetLength + filter] * jets[point * jetLength + filter];
    }
    // The norm needs all magnitudes of the point, so it is taken after the filter loop.
    jets[point * jetLength] = std::sqrt(squares);
  }
}

void OursJets(benchmark::State& state, const Grid* grid) {
  const auto face = facebench::MakeFaceImage(facebench::MakeFacePixels(151));
  std::vector<double> jets(grid->Points() * NleGaborJetLength(*grid->grid));
  for (auto _ : state) {
    if (NFailed(NleComputeJets(grid->grid, face.get(), jets.data()))) {
      std::fprintf(stderr, "NleComputeJets failed\n");
      std::abort();
    }
    benchmark::DoNotOptimize(jets.data());
  }
  bench::CountPixels(state, kFacePixels);
}

void PeerRun(benchmark::State& state, const Grid* grid, bool defaultThreads) {
  std::vector<uint8_t> pixels = facebench::MakeFacePixels(151);
  // The matrix wraps the pixels without copying them, so the vector must outlive it.
  const cv::Mat face(facebench::kFaceSide, facebench::kFaceSide, CV_8UC1, pixels.data());
  std::vector<double> jets(grid->Points() * NleGaborJetLength(*grid->grid));
  PeerBuffers buffers;
  // A negative count restores OpenCV's default threading.
  if (defaultThreads) cv::setNumThreads(-1);
  for (auto _ : state) {
    PeerJets(*grid->grid, face, buffers, jets.data());
    benchmark::DoNotOptimize(jets.data());
  }
  // The thread count is global to OpenCV; without this reset, later peer runs would use several
  // threads.
  cv::setNumThreads(1);
  bench::CountPixels(state, kFacePixels);
}

// Both sides give the same jets: the largest relative difference.
void CheckPeerAgrees(const Grid& grid) {
  const std::vector<uint8_t> pixels = facebench::MakeFacePixels(151);
  const auto face = facebench::MakeFaceImage(pixels);
  const std::size_t length = grid.Points() * NleGaborJetLength(*grid.grid);
  std::vector<double> ours(length), peer(length);
  NleComputeJets(grid.grid, face.get(), ours.data());
  std::vector<uint8_t> copy = pixels;
  PeerBuffers buffers;
  PeerJets(*grid.grid, cv::Mat(facebench::kFaceSide, facebench::kFaceSide, CV_8UC1, copy.data()),
           buffers, peer.data());
  double worst = 0;
  for (std::size_t i = 0; i < length; ++i) {
    // The floor of 1e-3 keeps near-zero values from dominating: ours 0 and peer 1e-5 count as
    // 1e-2.
    worst = std::max(worst, std::fabs(ours[i] - peer[i]) / std::max(std::fabs(ours[i]), 1e-3));
  }
  std::printf("%d-point grid: largest relative difference from the peer's jets %.2e\n",
              grid.Points(), worst);
}

// The names given to Compare must match the registered ones exactly. The grid pointers stay valid
// during the runs because they point to statics.
void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  CheckPeerAgrees(FineGrid());
  CheckPeerAgrees(CoarseGrid());
  benchmark::RegisterBenchmark("GaborJets/fine/ours", OursJets, &FineGrid());
  benchmark::RegisterBenchmark("GaborJets/fine/opencv", PeerRun, &FineGrid(), false);
  benchmark::RegisterBenchmark("GaborJets/fine/opencv_default_threads", PeerRun, &FineGrid(), true);
  benchmark::RegisterBenchmark("GaborJets/coarse/ours", OursJets, &CoarseGrid());
  benchmark::RegisterBenchmark("GaborJets/coarse/opencv", PeerRun, &CoarseGrid(), false);
  reporter.Compare({"Jets, fine grid (cv::filter2D bank)", "GaborJets/fine/ours",
                    "GaborJets/fine/opencv"});
  reporter.Compare({"Jets, fine grid (peer default threads)", "GaborJets/fine/ours",
                    "GaborJets/fine/opencv_default_threads"});
  reporter.Compare({"Jets, coarse grid (cv::filter2D bank)", "GaborJets/coarse/ours",
                    "GaborJets/coarse/opencv"});
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
