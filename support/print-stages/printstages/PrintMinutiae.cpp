/*
 * Runs a print from grey pixels through to its minutiae, keeping the results of the earlier stages
 * alongside.
 */
#include "printstages/PrintMinutiae.h"

#include "biorecords/NFRecordLayout.h"

namespace printstages {

NResult ComputePrintMinutiae(const NByte* gray, NUInt width, NUInt height, const NFExtractor& extractor,
                             PrintMinutiae* result) {
  PrintRun run;
  N_CHECK(run.Start(gray, width, height, extractor));
  N_CHECK(RunToBinary(run, &result->binary));
  N_CHECK(run.Pipeline().FindMinutiae());
  // This is the same pipeline image that RunToBinary copied, read again after FindMinutiae;
  // swapping the steps would change both results.
  result->skeleton = PixelsOf(run.Pipeline().Binary());
  const NFSubRecord& set = run.Record().SubRecord;
  result->minutiae.assign(set.Minutiae.Items, set.Minutiae.Items + set.Minutiae.Count);
  return N_OK;
}

}  // namespace printstages
