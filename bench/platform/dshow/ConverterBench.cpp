// Each converter of the DirectShow layer per frame, at 640 x 480 and
// 1280 x 720, against OpenCV doing the same work on the same input into an
// output allocated once on both sides, one thread each:
// - YUY2 (rows top first) to bottom-up 24-bit RGB: cvtColor
//   (COLOR_YUV2BGR_YUY2) then flip;
// - top-down RGB32 to bottom-up 24-bit RGB: cvtColor (COLOR_BGRA2BGR) then
//   flip;
// - a motion-JPEG frame to bottom-up 24-bit RGB: imdecode into its
//   matrix (rows top first; ours writes them bottom first as it decodes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "src/filters/MjpegDecoder.h"
#include "src/filters/kernels/RowKernels.h"
#include "support/PeerComparison.h"

namespace {

struct Size {
  int width;
  int height;
};
constexpr Size kSizes[] = {{640, 480}, {1280, 720}};

std::int64_t Stride24(int width) { return (std::int64_t{width} * 3 + 3) / 4 * 4; }

// A smooth picture with noise, as a camera sees a face: BGR, rows top first.
cv::Mat Picture(Size size) {
  cv::Mat picture(size.height, size.width, CV_8UC3);
  std::uint32_t state = 2024;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      state = state * 1103515245u + 12345u;
      const int noise = static_cast<int>((state >> 16) % 17) - 8;
      cv::Vec3b& pixel = picture.at<cv::Vec3b>(y, x);
      pixel[0] = cv::saturate_cast<uchar>(128 + 100 * std::sin(x * 0.01) + noise);
      pixel[1] = cv::saturate_cast<uchar>(128 + 100 * std::cos(y * 0.013) + noise);
      pixel[2] = cv::saturate_cast<uchar>((x + y) % 256 + noise);
    }
  }
  return picture;
}

cv::Mat Yuy2Of(const cv::Mat& picture) {
  cv::Mat yuv;
  cv::cvtColor(picture, yuv, cv::COLOR_BGR2YUV);
  cv::Mat yuy2(picture.rows, picture.cols, CV_8UC2);
  for (int y = 0; y < picture.rows; ++y) {
    for (int x = 0; x < picture.cols; ++x) {
      const cv::Vec3b& p = yuv.at<cv::Vec3b>(y, x);
      yuy2.at<cv::Vec2b>(y, x) = cv::Vec2b(p[0], x % 2 == 0 ? p[1] : p[2]);
    }
  }
  return yuy2;
}

using RowKernel = void (*)(const BYTE*, BYTE*, std::size_t);

// Rows top first in, bottom first out, as the layer's raw converters do.
void ConvertFlipped(const cv::Mat& input, std::vector<BYTE>& output, int width, int height,
                    RowKernel kernel) {
  const std::int64_t stride = Stride24(width);
  for (int row = 0; row < height; ++row) {
    kernel(input.ptr(row), output.data() + (height - 1 - row) * stride, static_cast<std::size_t>(width));
  }
}

void RegisterRaw(bench::PeerRatioReporter& reporter, const std::string& name, Size size, cv::Mat input,
                 RowKernel kernel, int code) {
  const std::string suffix = "/" + std::to_string(size.width) + "x" + std::to_string(size.height);
  const double pixels = double{1} * size.width * size.height;
  benchmark::RegisterBenchmark((name + "_ours" + suffix).c_str(), [=](benchmark::State& state) {
    std::vector<BYTE> output(static_cast<std::size_t>(Stride24(size.width) * size.height));
    for (auto _ : state) {
      ConvertFlipped(input, output, size.width, size.height, kernel);
      benchmark::DoNotOptimize(output.data());
    }
    bench::CountPixels(state, pixels);
  });
  benchmark::RegisterBenchmark((name + "_opencv" + suffix).c_str(), [=](benchmark::State& state) {
    cv::Mat converted(size.height, size.width, CV_8UC3);
    cv::Mat flipped(size.height, size.width, CV_8UC3);
    for (auto _ : state) {
      cv::cvtColor(input, converted, code);
      cv::flip(converted, flipped, 0);
      benchmark::DoNotOptimize(flipped.data);
    }
    bench::CountPixels(state, pixels);
  });
  reporter.Compare({name + suffix, name + "_ours" + suffix, name + "_opencv" + suffix});
}

void RegisterMjpg(bench::PeerRatioReporter& reporter, Size size, const cv::Mat& picture) {
  const std::string suffix = "/" + std::to_string(size.width) + "x" + std::to_string(size.height);
  const double pixels = double{1} * size.width * size.height;
  std::vector<uchar> jpeg;
  bench::Check(cv::imencode(".jpg", picture, jpeg, {cv::IMWRITE_JPEG_QUALITY, 90}), "imencode");
  benchmark::RegisterBenchmark(("MJPG_ours" + suffix).c_str(), [=](benchmark::State& state) {
    std::vector<BYTE> output(static_cast<std::size_t>(Stride24(size.width) * size.height));
    for (auto _ : state) {
      bench::Check(platform::dshow::DecodeMjpegFrame(jpeg.data(), std::ssize(jpeg), size.width, size.height,
                                                     output.data(), Stride24(size.width)) ==
                       platform::dshow::JpegOutcome::kDecoded,
                   "DecodeMjpegFrame");
    }
    bench::CountPixels(state, pixels);
  });
  benchmark::RegisterBenchmark(("MJPG_opencv" + suffix).c_str(), [=](benchmark::State& state) {
    cv::Mat decoded(size.height, size.width, CV_8UC3);
    for (auto _ : state) {
      cv::imdecode(jpeg, cv::IMREAD_COLOR, &decoded);
      benchmark::DoNotOptimize(decoded.data);
    }
    bench::CountPixels(state, pixels);
  });
  reporter.Compare({"MJPG" + suffix, "MJPG_ours" + suffix, "MJPG_opencv" + suffix,
                    "peer's rows top first, ours bottom first"});
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, [](bench::PeerRatioReporter& reporter) {
    for (const Size size : kSizes) {
      const cv::Mat picture = Picture(size);
      cv::Mat bgrx;
      cv::cvtColor(picture, bgrx, cv::COLOR_BGR2BGRA);
      RegisterRaw(reporter, "YUY2", size, Yuy2Of(picture), &platform::dshow::kernels::Yuy2ToBgrRowSse2,
                  cv::COLOR_YUV2BGR_YUY2);
      RegisterRaw(reporter, "RGB32", size, bgrx, &platform::dshow::kernels::BgrxToBgrRowSse2,
                  cv::COLOR_BGRA2BGR);
      RegisterMjpg(reporter, size, picture);
    }
  });
}
