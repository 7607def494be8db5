/*
 * Takes a print one stage beyond its fields, to the binary image, either on a run already started
 * or from raw grey pixels.
 */
#include "printstages/PrintBinary.h"

namespace printstages {

NResult RunToBinary(PrintRun& run, PrintBinary* result) {
  N_CHECK(RunToFields(run, &result->fields));
  N_CHECK(run.Pipeline().Binarize());
  // Copied now because ComputePrintMinutiae reads Binary() again after a later stage.
  result->binary = PixelsOf(run.Pipeline().Binary());
  return N_OK;
}

NResult ComputePrintBinary(const NByte* gray, NUInt width, NUInt height, const NFExtractor& extractor,
                           nfe::KernelSetKind kernels, PrintBinary* result) {
  PrintRun run;
  N_CHECK(run.Start(gray, width, height, extractor, kernels));
  return RunToBinary(run, result);
}

}  // namespace printstages
