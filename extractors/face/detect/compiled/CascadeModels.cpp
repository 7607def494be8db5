// The twelve cascades, derived at compile time from the two trained bases by
// the symmetries of the window, and their compiled evaluators. Only the bases
// are stored; everything here follows from them.
#include "face/detect/compiled/CascadeModels.h"

#include "face/detect/compiled/CompiledEvaluator.h"
#include "face/models/TurnedCascadeBase.h"
#include "face/models/UprightCascadeBase.h"

namespace nle {

namespace {

// The derivations below walk each stage by the base's own feature counts without checking them, so
// both bases are checked here first; the derived cascades are not checked again in this file.
static_assert(IsDerivableBase(kUprightCascadeBase), "the upright base is not a valid model");
static_assert(IsDerivableBase(kTurnedCascadeBase), "the turned base is not a valid model");

// Where a cascade's pattern point (x, y) lies in the base's window is told by
// the symmetry's name (WindowSymmetry.h).
constexpr auto kCascade0 = CompileCascade(kUprightCascadeBase, kIdentity);
// The turned base is itself the +30 cascade. Even under the identity the result is no plain copy:
// each stage is regrouped by shape kind and its group sizes are counted. The eight cascades built
// from this base use eight different symmetries.
constexpr auto kCascadeP30 = CompileCascade(kTurnedCascadeBase, kIdentity);
// A left-right mirror negates the angle: 30 becomes -30.
constexpr auto kCascadeM30 = CompileCascade(kTurnedCascadeBase, kMirrorLeftRight);
// A mirror about the diagonal from bottom left to top right takes angle a to 90 - a, here 90 - 30
// = 60.
constexpr auto kCascadeP60 = CompileCascade(kTurnedCascadeBase, kMirrorAntiDiagonal);
// A turn shifts the angle instead of reflecting it: 30 - 90 = -60.
constexpr auto kCascadeM60 = CompileCascade(kTurnedCascadeBase, kQuarterTurnAnticlockwise);
// The upright base stands at 0, so turns alone give its other three angles: 90, -90 and 180.
constexpr auto kCascadeP90 = CompileCascade(kUprightCascadeBase, kQuarterTurnClockwise);
constexpr auto kCascadeM90 = CompileCascade(kUprightCascadeBase, kQuarterTurnAnticlockwise);
constexpr auto kCascadeP120 = CompileCascade(kTurnedCascadeBase, kQuarterTurnClockwise);
// The other diagonal takes a to -90 - a, here -90 - 30 = -120.
constexpr auto kCascadeM120 = CompileCascade(kTurnedCascadeBase, kMirrorMainDiagonal);
// A top-bottom mirror takes a to 180 - a, here 150.
constexpr auto kCascadeP150 = CompileCascade(kTurnedCascadeBase, kMirrorTopBottom);
// 30 + 180 = 210, which is the same roll as -150.
constexpr auto kCascadeM150 = CompileCascade(kTurnedCascadeBase, kHalfTurn);
constexpr auto kCascade180 = CompileCascade(kUprightCascadeBase, kHalfTurn);

}  // namespace

}  // namespace nle

// The cascade is a template argument, so each of these functions has its own code with the
// constants of its first stages. c must point at the very arrays of that cascade; a copy with
// equal contents is refused. A null r scans the whole scale and a null b keeps no best record;
// otherwise b->Score must be set before the call, because only a higher total replaces it.
NResult NleEvaluateCascade0(NleCascadeClassifier* c, NInt k, const NleRegion* r,
                            NList<NleDetection>* d, NleDetection* b) {
  return nle::EvaluateCompiledCascade<nle::kCascade0>(c, k, r, d, b);
}
NResult NleEvaluateCascadeP30(NleCascadeClassifier* c, NInt k, const NleRegion* r,
                              NList<NleDetection>* d, NleDetection* b) {
  return nle::EvaluateCompiledCascade<nle::kCascadeP30>(c, k, r, d, b);
}
// Cascades from one base have equal stage and feature counts, so only the array addresses tell a
// classifier of +30 from one of -30.
NResult NleEvaluateCascadeM30(NleCascadeClassifier* c, NInt k, const NleRegion* r,
                              NList<NleDetection>* d, NleDetection* b) {
  return nle::EvaluateCompiledCascade<nle::kCascadeM30>(c, k, r, d, b);
}
NResult NleEvaluateCascadeP60(NleCascadeClassifier* c, NInt k, const NleRegion* r,
                              NList<NleDetection>* d, NleDetection* b) {
  return nle::EvaluateCompiledCascade<nle::kCascadeP60>(c, k, r, d, b);
}
NResult NleEvaluateCascadeM60(NleCascadeClassifier* c, NInt k, const NleRegion* r,
                              NList<NleDetection>* d, NleDetection* b) {
  return nle::EvaluateCompiledCascade<nle::kCascadeM60>(c, k, r, d, b);
}
NResult NleEvaluateCascadeP90(NleCascadeClassifier* c, NInt k, const NleRegion* r,
                              NList<NleDetection>* d, NleDetection* b) {
  return nle::EvaluateCompiledCascade<nle::kCascadeP90>(c, k, r, d, b);
}
NResult NleEvaluateCascadeM90(NleCascadeClassifier* c, NInt k, const NleRegion* r,
                              NList<NleDetection>* d, NleDetection* b) {
  return nle::EvaluateCompiledCascade<nle::kCascadeM90>(c, k, r, d, b);
}
NResult NleEvaluateCascadeP120(NleCascadeClassifier* c, NInt k, const NleRegion* r,
                               NList<NleDetection>* d, NleDetection* b) {
  return nle::EvaluateCompiledCascade<nle::kCascadeP120>(c, k, r, d, b);
}
NResult NleEvaluateCascadeM120(NleCascadeClassifier* c, NInt k, const NleRegion* r,
                               NList<NleDetection>* d, NleDetection* b) {
  return nle::EvaluateCompiledCascade<nle::kCascadeM120>(c, k, r, d, b);
}
NResult NleEvaluateCascadeP150(NleCascadeClassifier* c, NInt k, const NleRegion* r,
                               NList<NleDetection>* d, NleDetection* b) {
  return nle::EvaluateCompiledCascade<nle::kCascadeP150>(c, k, r, d, b);
}
NResult NleEvaluateCascadeM150(NleCascadeClassifier* c, NInt k, const NleRegion* r,
                               NList<NleDetection>* d, NleDetection* b) {
  return nle::EvaluateCompiledCascade<nle::kCascadeM150>(c, k, r, d, b);
}
NResult NleEvaluateCascade180(NleCascadeClassifier* c, NInt k, const NleRegion* r,
                              NList<NleDetection>* d, NleDetection* b) {
  return nle::EvaluateCompiledCascade<nle::kCascade180>(c, k, r, d, b);
}

// Constant initialization lets static initializers elsewhere read the table at any time. Each row
// pairs angle, cascade and evaluator by hand: a row with another cascade's evaluator still
// compiles, but its calls fail with N_E_INVALID_OPERATION. A dropped row compiles too and leaves a
// zeroed last entry with a null Evaluate.
constinit const std::array<NleCascadeModel, kNleCascadeModelCount> kNleCascadeModels = {
    nle::ModelEntry(0, nle::kCascade0, NleEvaluateCascade0),
    nle::ModelEntry(30, nle::kCascadeP30, NleEvaluateCascadeP30),
    nle::ModelEntry(-30, nle::kCascadeM30, NleEvaluateCascadeM30),
    nle::ModelEntry(60, nle::kCascadeP60, NleEvaluateCascadeP60),
    nle::ModelEntry(-60, nle::kCascadeM60, NleEvaluateCascadeM60),
    nle::ModelEntry(90, nle::kCascadeP90, NleEvaluateCascadeP90),
    nle::ModelEntry(-90, nle::kCascadeM90, NleEvaluateCascadeM90),
    nle::ModelEntry(120, nle::kCascadeP120, NleEvaluateCascadeP120),
    nle::ModelEntry(-120, nle::kCascadeM120, NleEvaluateCascadeM120),
    nle::ModelEntry(150, nle::kCascadeP150, NleEvaluateCascadeP150),
    nle::ModelEntry(-150, nle::kCascadeM150, NleEvaluateCascadeM150),
    nle::ModelEntry(180, nle::kCascade180, NleEvaluateCascade180),
};
