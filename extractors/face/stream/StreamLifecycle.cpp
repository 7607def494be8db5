/*
 * Switches the stream between running and idle; starting empties the lists of the previous run,
 * and ending only resets the flag and duration.
 */
#include "face/stream/StreamLifecycle.h"

#include "face/instance/NLExtractorObject.h"

namespace nle {

void StartStream(NleStreamParams& stream, NInt durationInFrames) {
  stream.DurationInFrames = durationInFrames;
  stream.FrameIndex = 0;
  NleReleaseStreamItems(&stream);
  stream.WorstStatus = nleesNone;
  stream.StreamActive = 1;
}

void EndStream(NleStreamParams& stream) {
  stream.StreamActive = 0;
  stream.DurationInFrames = -1;
}

}  // namespace nle
