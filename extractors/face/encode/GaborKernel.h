// One complex Gabor filter: a Gaussian of standard deviation 2 pi / k
// times the wave e^(i k (x cos theta + y sin theta)), scaled by
// d = k^2 / (4 pi^2) and cut two standard deviations from its centre. It is
// the product of a column factor in x and a row factor in y, which the
// kernel keeps beside its matrices.
#pragma once

#include "NDefs.h"

typedef struct NleGaborKernel_ {
  // Width x Height, row-major, row = vertical offset + Height / 2.
  double* Real;
  double* Imaginary;
  // Width entries for the offsets -Width/2 .. Width/2: the column factor
  // d exp(-d x^2 / 2) e^(i x k cos theta) ...
  double* ColumnCos;
  double* ColumnSin;
  // ... and the row factor exp(-d y^2 / 2) e^(i y k sin theta).
  double* RowCos;
  double* RowSin;
  NInt Width;
  NInt Height;
  // Radians.
  double Orientation;
  // Radians per pixel.
  double WaveNumber;
} NleGaborKernel;

// The wave number of scale s: pi x 2^-(s/4 + 1), from pi / 2 at scale 0 down
// by a quarter octave per scale.
double NleGaborWaveNumber(NInt scale);

// The kernel of a wave number and an orientation, in one block that
// NleGaborKernelFree frees. -12 "waveNumber is out of range" for a wave
// number that is not positive or would need a kernel wider than 2049.
NResult NleGaborKernelCreate(double waveNumber, double orientation, NleGaborKernel** ppKernel);

void NleGaborKernelFree(NleGaborKernel* pKernel);
