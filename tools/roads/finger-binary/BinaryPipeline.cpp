/*
 * Takes a started run through its field stages and on to the binary image, copying each result out
 * before the next step, and stops at the first call that fails.
 */
#include "finger-binary/BinaryPipeline.h"

namespace fingerbinary {

NResult RunToBinary(fingerfields::PrintRun& run, PrintBinary* result) {
  // Fields already copied stay in result if binarisation then fails.
  N_CHECK(fingerfields::RunToFields(run, &result->fields));
  N_CHECK(run.Pipeline().Binarize());
  result->binary = fingerfields::PixelsOf(run.Pipeline().Binary());
  return N_OK;
}

NResult ComputePrintBinary(const NByte* gray, NUInt width, NUInt height, const NFExtractor& extractor,
                           nfe::KernelSetKind kernels, PrintBinary* result) {
  fingerfields::PrintRun run;
  N_CHECK(run.Start(gray, width, height, extractor, kernels));
  return RunToBinary(run, result);
}

}  // namespace fingerbinary
