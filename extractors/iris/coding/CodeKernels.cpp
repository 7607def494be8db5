// The two filter kernels of the iris code, as fixed data: each row is one
// column profile scaled by its row factor, and every row sums to 0 so that a
// flat strip gives no response.
#include "iris/coding/IrisCode.h"

namespace nee {

namespace {

constexpr float kNarrow[kNeeCodeKernelRows * 8] = {
    0.5F, 0.5F, -1.5F, -1.5F, 1.5F, 1.5F, -0.5F, -0.5F,  // row -3
    0.5F, 0.5F, -1.5F, -1.5F, 1.5F, 1.5F, -0.5F, -0.5F,  // row -2
    1.0F, 1.0F, -3.0F, -3.0F, 3.0F, 3.0F, -1.0F, -1.0F,  // row -1
    1.0F, 1.0F, -3.0F, -3.0F, 3.0F, 3.0F, -1.0F, -1.0F,  // row 0
    0.5F, 0.5F, -1.5F, -1.5F, 1.5F, 1.5F, -0.5F, -0.5F,  // row +1
    0.5F, 0.5F, -1.5F, -1.5F, 1.5F, 1.5F, -0.5F, -0.5F,  // row +2
};

constexpr float kWide[kNeeCodeKernelRows * 12] = {
    0.25F, 0.25F, 0.25F, 0.25F, -0.5F, -0.5F, -0.5F, -0.5F, 0.25F, 0.25F, 0.25F, 0.25F,  // -3
    0.25F, 0.25F, 0.25F, 0.25F, -0.5F, -0.5F, -0.5F, -0.5F, 0.25F, 0.25F, 0.25F, 0.25F,  // -2
    0.5F,  0.5F,  0.5F,  0.5F,  -1.0F, -1.0F, -1.0F, -1.0F, 0.5F,  0.5F,  0.5F,  0.5F,   // -1
    0.5F,  0.5F,  0.5F,  0.5F,  -1.0F, -1.0F, -1.0F, -1.0F, 0.5F,  0.5F,  0.5F,  0.5F,   // 0
    0.25F, 0.25F, 0.25F, 0.25F, -0.5F, -0.5F, -0.5F, -0.5F, 0.25F, 0.25F, 0.25F, 0.25F,  // +1
    0.25F, 0.25F, 0.25F, 0.25F, -0.5F, -0.5F, -0.5F, -0.5F, 0.25F, 0.25F, 0.25F, 0.25F,  // +2
};

}  // namespace

const NeeCodeKernel kNeeNarrowCodeKernel{8, kNarrow};
const NeeCodeKernel kNeeWideCodeKernel{12, kWide};

}  // namespace nee
