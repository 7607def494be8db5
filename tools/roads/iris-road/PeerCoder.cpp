/*
 * Turns the ring between two circles into a packed bit code and compares such codes. EncodePeerEye
 * unrolls the ring to a strip, filters it twice and keeps the signs as bits, with a mask beside
 * them. PeerRotations copies a code at each column shift, and PeerDistance takes the best match
 * among those copies. Both codes must use the same bit order, since the comparison works on whole
 * words.
 */
#include "iris-road/PeerCoder.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace {

// Gabor settings sized to the strip: a wavelength of 16 columns, an
// envelope of about half of it, along the angle only.
constexpr int kKernelSize = 17;
constexpr double kSigma = 4;
constexpr double kWavelength = 16;
// OpenCV divides sigma by the aspect, so the envelope's deviation is 4 columns along the strip and
// 4 / 0.5 = 8 rows across it.
constexpr double kAspect = 0.5;
// Gray levels beyond these are reflections or lashes and eyelid shadow.
constexpr int kHighlightLevel = 200;
constexpr int kShadowLevel = 40;

// Each column is a straight line from a point on the pupil circle to the point at the same angle
// on the limbus circle, so the two circles need not share a centre.
cv::Mat Unroll(const EyeImage& eye, const PeerEye& circles) {
  cv::Mat mapX(kPeerStripRows, kPeerStripColumns, CV_32FC1);
  cv::Mat mapY(kPeerStripRows, kPeerStripColumns, CV_32FC1);
  for (int column = 0; column < kPeerStripColumns; ++column) {
    const double theta = 2 * M_PI * column / kPeerStripColumns;
    const double c = std::cos(theta);
    // Image rows grow downwards; the minus sign makes the angle run counter-clockwise as seen in
    // the picture.
    const double s = -std::sin(theta);
    const double innerX = circles.pupil.x + circles.pupil.r * c;
    const double innerY = circles.pupil.y + circles.pupil.r * s;
    const double outerX = circles.limbus.x + circles.limbus.r * c;
    const double outerY = circles.limbus.y + circles.limbus.r * s;
    for (int row = 0; row < kPeerStripRows; ++row) {
      // Samples sit at the middle of their row: with 32 rows t runs from 0.5 / 32 = 0.016 to
      // 0.984, so neither boundary itself is sampled.
      const double t = (row + 0.5) / kPeerStripRows;
      mapX.at<float>(row, column) = static_cast<float>(innerX + t * (outerX - innerX));
      mapY.at<float>(row, column) = static_cast<float>(innerY + t * (outerY - innerY));
    }
  }
  // The Mat borrows the pixels without copying them, and remap only reads them, which is what
  // makes the const_cast acceptable.
  const cv::Mat image(eye.height, eye.width, CV_8UC1, const_cast<std::uint8_t*>(eye.pixels.data()));
  cv::Mat strip;
  // Positions well outside the image read as 0, which is below kShadowLevel, so EncodePeerEye
  // leaves them masked out.
  cv::remap(image, strip, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
  return strip;
}

// The filter's response with the strip's columns wrapping around.
cv::Mat Filter(const cv::Mat& strip, double phase) {
  cv::Mat kernel = cv::getGaborKernel(cv::Size(kKernelSize, kKernelSize), kSigma, 0, kWavelength,
                                      kAspect, phase, CV_32F);
  // The even kernel's weights do not sum to 0, so on a bright strip its
  // sign would follow the brightness, the same for every eye: without its
  // mean it answers to texture alone.
  kernel -= cv::mean(kernel)[0];
  // Half the kernel, 8 columns, is copied from the opposite end to each side; the columns cut out
  // below therefore see true neighbours, and the replicated border affects only the top and bottom
  // rows.
  const int pad = kKernelSize / 2;
  cv::Mat wrapped;
  cv::copyMakeBorder(strip, wrapped, 0, 0, pad, pad, cv::BORDER_WRAP);
  cv::Mat response;
  cv::filter2D(wrapped, response, CV_32F, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
  return response(cv::Rect(pad, 0, kPeerStripColumns, kPeerStripRows)).clone();
}

void SetBit(std::uint64_t* words, int index) {
  words[index / 64] |= std::uint64_t{1} << (index % 64);
}

bool TestBit(const std::uint64_t* words, int index) {
  return (words[index / 64] >> (index % 64)) & 1U;
}

}  // namespace

// The code is cleared before the circles are checked, so a refused eye leaves an empty mask and
// not the bits of an earlier eye.
bool EncodePeerEye(const EyeImage& eye, const PeerEye& circles, PeerCode* code) {
  *code = {};
  if (!circles.pupil.Found() || !circles.limbus.Found()) return false;
  cv::Mat strip = Unroll(eye, circles);
  strip.convertTo(strip, CV_32F);
  const cv::Mat even = Filter(strip, 0);
  const cv::Mat odd = Filter(strip, M_PI / 2);
  for (int row = 0; row < kPeerStripRows; ++row) {
    for (int column = 0; column < kPeerStripColumns; ++column) {
      // Row 1, column 3 gives 2 * (256 + 3) = 518, which is bit 6 of word 8; the odd filter's bit
      // follows at 519.
      const int bit = 2 * (row * kPeerStripColumns + column);
      const float gray = strip.at<float>(row, column);
      if (even.at<float>(row, column) > 0) SetBit(code->bits.data(), bit);
      if (odd.at<float>(row, column) > 0) SetBit(code->bits.data(), bit + 1);
      // Both limits are exclusive, so gray levels 41 to 199 count. Sign bits are set regardless,
      // and PeerDistance drops the masked ones.
      if (gray < kHighlightLevel && gray > kShadowLevel) {
        SetBit(code->mask.data(), bit);
        SetBit(code->mask.data(), bit + 1);
      }
    }
  }
  return true;
}

std::vector<PeerCode> PeerRotations(const PeerCode& code) {
  std::vector<PeerCode> rotations;
  for (int shift = -kPeerShifts; shift <= kPeerShifts; ++shift) {
    PeerCode rotated{};
    for (int row = 0; row < kPeerStripRows; ++row) {
      for (int column = 0; column < kPeerStripColumns; ++column) {
        // Adding the strip width keeps the dividend positive: for column 0, shift 8 reads column
        // 248 and shift -8 reads column 8. The mask moves with the bits, so each bit keeps its own
        // usability.
        const int from = (column - shift + kPeerStripColumns) % kPeerStripColumns;
        for (int b = 0; b < 2; ++b) {
          const int source = 2 * (row * kPeerStripColumns + from) + b;
          const int target = 2 * (row * kPeerStripColumns + column) + b;
          if (TestBit(code.bits.data(), source)) SetBit(rotated.bits.data(), target);
          if (TestBit(code.mask.data(), source)) SetBit(rotated.mask.data(), target);
        }
      }
    }
    rotations.push_back(rotated);
  }
  return rotations;
}

double PeerDistance(const std::vector<PeerCode>& probeRotations, const PeerCode& gallery) {
  double best = 1;
  for (const PeerCode& probe : probeRotations) {
    int differing = 0;
    int usable = 0;
    for (int w = 0; w < PeerCode::kWords; ++w) {
      // A bit counts only when both codes can use it, so the denominator changes from one rotation
      // to the next.
      const std::uint64_t both = probe.mask[w] & gallery.mask[w];
      usable += std::popcount(both);
      differing += std::popcount((probe.bits[w] ^ gallery.bits[w]) & both);
    }
    // 3 differing bits among 12 usable ones give 0.25. A rotation without shared bits is skipped,
    // which avoids 0 / 0 and leaves best at its starting value of 1.
    if (usable > 0) best = std::min(best, static_cast<double>(differing) / usable);
  }
  return best;
}
