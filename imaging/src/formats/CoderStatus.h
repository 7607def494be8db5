// Results of the coders that work on plain memory (lossless JPEG, WSQ, the
// NISTCOM lists): 0 for success, a non-zero reason otherwise. The image
// format glue turns each into its own result code.
#pragma once

namespace nraster {

enum class CoderStatus : int {
  kOk = 0,
  kOutOfMemory,
  // A description, parameter or table that the coder cannot work with.
  kInvalidArgument,
  // An image beyond the 16-bit size fields of the file format.
  kImageTooLarge,
  // A write that would pass the end of the output buffer.
  kOutputFull,
  // Bytes or text that end early or do not follow the format.
  kCorruptData,
  // A key that the list does not hold.
  kNotFound,
};

}  // namespace nraster
