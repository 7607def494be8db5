/*
 * Builds complex filters for the grid, each as a single allocation holding the struct, two full
 * matrices and four one-dimensional factors. A scale index becomes a wave number, which alone
 * fixes the Gaussian's width and the kernel's size; the orientation only splits the wave between x
 * and y. The factors are computed first and the matrices multiplied out from them, so both forms
 * describe the same filter.
 */
#include "face/encode/GaborKernel.h"

#include <cmath>
#include <numbers>

#include "nbase/NCheck.h"
#include "NMemory.h"

namespace {

// 4 pi^2 and 4 pi as the filter bank defines them.
constexpr double kFourPiSquared = 39.47841760435743;
constexpr double kFourPi = 12.566370614359172;
constexpr double kMaxHalfSize = 1024;

}  // namespace

double NleGaborWaveNumber(NInt scale) {
  return std::numbers::pi * std::pow(2.0, -(scale / 4.0 + 1.0));
}

NResult NleGaborKernelCreate(double waveNumber, double orientation, NleGaborKernel** ppKernel) {
  N_CHECK_NOT_NULL(ppKernel);
  *ppKernel = nullptr;
  // The negated comparisons also reject NaN, and the size limit is tested before the cast to int
  // below.
  if (!(waveNumber > 0.0) || !(kFourPi / waveNumber <= kMaxHalfSize)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"waveNumber is out of range", u"waveNumber");
  }
  const double k = waveNumber;
  const double d = k * k / kFourPiSquared;
  // Rounded up: scale 1 gives about 9.51, so half is 10 and size 21.
  const int half = static_cast<int>(std::ceil(kFourPi / k));
  const int size = 2 * half + 1;
  const NULong cells = NULong{static_cast<NUInt>(size)} * static_cast<NUInt>(size);
  // For size 17 this is the struct plus 2 x 289 + 4 x 17 = 646 doubles.
  const NULong bytes = sizeof(NleGaborKernel) + (2 * cells + 4 * NULong{static_cast<NUInt>(size)}) * sizeof(double);
  void* block = nullptr;
  N_CHECK(NAlloc(static_cast<NSizeType>(bytes), &block));
  static_assert(sizeof(NleGaborKernel) % alignof(double) == 0);

  auto* kernel = static_cast<NleGaborKernel*>(block);
  auto* values = reinterpret_cast<double*>(kernel + 1);
  kernel->Real = values;
  kernel->Imaginary = kernel->Real + cells;
  kernel->ColumnCos = kernel->Imaginary + cells;
  kernel->ColumnSin = kernel->ColumnCos + size;
  kernel->RowCos = kernel->ColumnSin + size;
  kernel->RowSin = kernel->RowCos + size;
  kernel->Width = size;
  kernel->Height = size;
  kernel->Orientation = orientation;
  kernel->WaveNumber = waveNumber;

  const double kx = k * std::cos(orientation), ky = k * std::sin(orientation);
  for (int i = 0; i < size; ++i) {
    const double offset = i - half;
    const double gauss = std::exp(-d * offset * offset / 2);
    // d goes into the column factor only, so the product carries it once.
    kernel->ColumnCos[i] = d * gauss * std::cos(offset * kx);
    kernel->ColumnSin[i] = d * gauss * std::sin(offset * kx);
    kernel->RowCos[i] = gauss * std::cos(offset * ky);
    kernel->RowSin[i] = gauss * std::sin(offset * ky);
  }
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const NULong cell = NULong{static_cast<NUInt>(y)} * size + x;
      // The complex product of the row and column factors, split into real and imaginary parts.
      kernel->Real[cell] =
          kernel->RowCos[y] * kernel->ColumnCos[x] - kernel->RowSin[y] * kernel->ColumnSin[x];
      kernel->Imaginary[cell] =
          kernel->RowCos[y] * kernel->ColumnSin[x] + kernel->RowSin[y] * kernel->ColumnCos[x];
    }
  }
  *ppKernel = kernel;
  return N_OK;
}

void NleGaborKernelFree(NleGaborKernel* pKernel) { NFree(pKernel); }
