// Enrols an eye from one image and verifies other eye images against it:
//   iris_verify ENROLLED PROBE...
// Each image is a near-infrared photo of one eye, as iris cameras take
// them, in any format the image library reads.
#include <stdio.h>

#include <NEExtractor.h>
#include <NEMatcher.h>
#include <NERecord.h>
#include <NImageFile.h>
#include <NImageOperations.h>
#include <NParameters.h>
#include <NPixelFormat.h>

#include "ExampleErrors.h"

// The eye a record is of, stored in it: 0 unknown, 1 right, 2 left. The
// record matcher below compares irises whatever their eye; the iris
// template matcher (NesMatcher.h) passes over pairs of two known, different
// eyes, so that a person's left eye is never compared with a right one.
static const NInt kUnknownEye = 0;

// The stored form of the iris record of one image, in a block freed with
// NFree; NULL, after saying why, when the image gives none.
static void* EnrolEye(HNEExtractor extractor, const char* path, NSizeType* size) {
  HNImage file = NULL, eye = NULL;
  HNObject record = NULL;
  NInt status = NEE_EXTRACTION_STATUS_EXTRACTED;
  NByte quality = 0;
  void* stored = NULL;
  // The extractor works on 8-bit gray.
  if (!Failed(NImageCreateFromFileA(path, NULL, &file), path) &&
      !Failed(NImageCreateFromImage(NPF_GRAY8, 0, file, &eye), "NImageCreateFromImage") &&
      !Failed(NeeExtract(extractor, eye, kUnknownEye, NULL, &status, &record), "NeeExtract")) {
    if (status == NEE_EXTRACTION_STATUS_NO_IRIS) {
      printf("%s: no iris found: the eye is closed, blurred, cut off, or its pupil and iris are "
             "larger or smaller than the boundary radii (InnerBoundaryFrom..OuterBoundaryTo) "
             "allow\n",
             path);
    } else if (!Failed(NERecordGetQuality(record, &quality), "NERecordGetQuality") &&
               !Failed(NERecordSaveToMemory(record, NULL, 0, 0, size), "NERecordSaveToMemory") &&
               !Failed(NAlloc(*size, &stored), "NAlloc") &&
               Failed(NERecordSaveToMemory(record, stored, *size, 0, size),
                      "NERecordSaveToMemory")) {
      NFree(stored);
      stored = NULL;
    }
  }
  // The quality is the share of the iris that lids, lashes and reflections
  // left usable.
  if (stored != NULL) printf("%s: iris quality %d of 255\n", path, (int)quality);
  NObjectFree(record);
  NObjectFree(eye);
  NObjectFree(file);
  return stored;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s ENROLLED PROBE...\n", argv[0]);
    return 2;
  }
  HNEExtractor extractor = NULL;
  HNEMatcher matcher = NULL;
  // The threshold is an NInt (NEMatcher.h); a score below it is answered
  // as 0.
  NInt threshold = 0;
  if (Failed(NeeCreate(&extractor), "NeeCreate") || Failed(NemCreate(&matcher), "NemCreate") ||
      Failed(NObjectGetParameterW(matcher, NEM_PARAMETER_MATCHING_THRESHOLD, &threshold),
             "NObjectGetParameterW")) {
    return 1;
  }
  NSizeType enrolledSize = 0;
  void* enrolled = EnrolEye(extractor, argv[1], &enrolledSize);
  int exitCode = enrolled != NULL ? 0 : 1;
  for (int i = 2; exitCode == 0 && i < argc; ++i) {
    NSizeType probeSize = 0;
    void* probe = EnrolEye(extractor, argv[i], &probeSize);
    NInt score = 0;
    if (probe != NULL && Failed(NemVerify(matcher, probe, probeSize, enrolled, enrolledSize, NULL,
                                          &score),
                                "NemVerify")) {
      exitCode = 1;
    } else if (probe != NULL) {
      printf("%s: score %d, %s (threshold %d)\n", argv[i], (int)score,
             score >= threshold ? "the same eye" : "another eye", (int)threshold);
    }
    NFree(probe);
  }
  NFree(enrolled);
  NObjectFree(matcher);
  NObjectFree(extractor);
  return exitCode;
}
