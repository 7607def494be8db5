// The face extractor's instance: the object header and its five parameter
// blocks, and the operations that keep the objects these settings imply in
// step with them. The extraction steps read the blocks in place, each step
// the block it needs.
#pragma once

#include <stddef.h>

#include "NLExtractor.h"
#include "face/settings/NleExtractParams.h"
#include "face/settings/NleEyesParams.h"
#include "face/settings/NleFaceParams.h"
#include "face/settings/NleStreamParams.h"

// Held for the parameter tree; nothing reads it.
struct NleGeneralizationParams {
  NInt Unused;
};

struct NLExtractor {
  NObject Header;
  NleFaceParams Face;
  NleEyesParams Eyes;
  NleExtractParams Extract;
  NleStreamParams Stream;
  NleGeneralizationParams Generalization;
};

static_assert(offsetof(NLExtractor, Face) == 16);
static_assert(offsetof(NLExtractor, Eyes) == 80);
static_assert(offsetof(NLExtractor, Extract) == 128);
static_assert(offsetof(NLExtractor, Stream) == 312);
static_assert(offsetof(NLExtractor, Generalization) == 448);

// The instance behind a handle that has passed the NLExtractor type test.
inline NLExtractor& NleExtractorOf(HNLExtractor hExtractor) {
  return *reinterpret_cast<NLExtractor*>(hExtractor);
}

// Writes every default, rebuilds the detector's classifiers and ends any
// stream, freeing the frames and templates it held. UseFrontalFaceClassifier,
// WorstStatus, FrameIndex and Unused keep their values.
NResult NleSetDefaultParameters(NLExtractor* pExtractor);

// Replaces the classifiers with the first rows of the compiled model table
// that cover MaxRollAngleDeviation, with the scale range of the IODs. On
// failure none is left: ClassifierCount 0 and Classifiers NULL, which the
// detector refuses.
NResult NleRebuildClassifiers(NleFaceParams* pParams);

// Sets MinScale and MaxScale from MinIod, MaxIod and ImageRatioStep and
// rebuilds every classifier's scale tables; stops at the first failure.
NResult NleApplyScaleRange(NleFaceParams* pParams);

// Frees the classifiers and their array; leaves ClassifierCount 0.
void NleFreeClassifiers(NleFaceParams* pParams);

// Stores the size and the subrecord translation types that go with it; any
// size other than the four gives -12 and changes nothing.
NResult NleSetTemplateSize(NleExtractParams* pParams, NInt templateSize);

// Frees the images and templates a stream holds and empties its three lists.
void NleReleaseStreamItems(NleStreamParams* pParams);
