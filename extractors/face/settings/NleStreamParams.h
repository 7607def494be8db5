// The Stream block of the face extractor: the settings of extraction from a
// run of frames, then the state of the run in progress.
#pragma once

#include <stddef.h>

#include "NImage.h"
#include "NLTemplate.h"
#include "nbase/NList.h"
#include "NleFaceRecords.h"

typedef struct NleStreamParams_ {
  NInt BestRecordCount;
  NBool UseLivenessCheck;
  double LivenessThreshold;
  NInt MaxRecordsPerTemplate;
  // Set from the start of a stream to its end; every change or copy of the
  // extractor's parameters is refused meanwhile.
  NBool StreamActive;
  NInt FrameIndex;
  // -1 when no stream runs, > 0 exactly while StreamActive is set.
  NInt DurationInFrames;
  // Owned images and templates; details held by value.
  NList<HNImage> Frames;
  NList<NleDetectionDetails> Details;
  NList<HNLTemplate> Templates;
  NInt WorstStatus;
} NleStreamParams;

static_assert(offsetof(NleStreamParams, LivenessThreshold) == 8);
static_assert(offsetof(NleStreamParams, DurationInFrames) == 28);
static_assert(offsetof(NleStreamParams, Frames) == 32);
static_assert(offsetof(NleStreamParams, Details) == 64);
static_assert(offsetof(NleStreamParams, Templates) == 96);
static_assert(offsetof(NleStreamParams, WorstStatus) == 128);
static_assert(sizeof(NleStreamParams) == 136);
