// A pixel position: eye location places the eyes at such points, and the
// geometric normalisation takes them from there.
#pragma once

#include "NDefs.h"

struct NlePoint {
  NInt X;
  NInt Y;
};
