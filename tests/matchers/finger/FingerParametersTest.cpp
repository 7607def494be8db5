// The finger matcher's parameters: the values derived from MatchingSpeed and
// Mode, the scanner modes, the bounds, the id declared twice, reset and copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "matchers/MatcherTestSupport.h"
#include "NParameters.h"
#include "finger/FingerMatcher.h"

namespace {

using namespace matchertest;

// Uses EXPECT rather than ASSERT because the fatal gtest macros can't be used in a function that
// returns a value. A failed read is therefore reported and the test goes on.
NInt ReadInt(HNObject hMatcher, NInt id) {
  NInt value = -1;
  EXPECT_EQ(NObjectGetParameterW(hMatcher, id, &value), N_OK);
  return value;
}

// Hands the result code back instead of checking it, so a test can expect a refusal as well as a
// success. The value goes by untyped address, so this helper suits only NInt-wide parameters.
NResult SetInt(HNObject hMatcher, NInt id, NInt value) {
  return NObjectSetParameterW(hMatcher, id, &value);
}

// The byte-wide counterpart of SetInt. The width has to match the parameter, since the address
// alone doesn't tell the callee how many bytes to read.
NResult SetByte(HNObject hMatcher, NInt id, NByte value) {
  return NObjectSetParameterW(hMatcher, id, &value);
}

// Views the handle as the matcher object itself, to reach fields that a lookup by id can't tell
// apart. The handle must be a finger matcher's, and the reference is good only while that matcher
// lives.
const nmatch::finger::FingerParameters& ParametersOf(HNObject hMatcher) {
  return reinterpret_cast<const nmatch::FingerMatcher*>(hMatcher)->parameters;
}

struct Setting {
  NInt id;
  NInt value;
};

// What MatchingSpeed and Mode derive: K, the three ridge-count factors and
// the two neighbourhood switches, after a list of settings.
TEST(FingerParameters, SpeedAndModeDeriveKAndTheFactors) {
  // K is the base of the mode scaled by the speed factor in thousandths and rounded. The finger
  // base is 200, so LowSpeedK 1500 gives (1500 x 200 + 500) / 1000 = 300, and the palm base 1000
  // at Medium gives (1200 x 1000 + 500) / 1000 = 1200.
  const struct {
    const char* name;
    bool isPalm;
    // Applied from left to right, and the order matters: blocked parameters have to be enabled
    // before 256 is set, or the speed ends up as 128.
    std::vector<Setting> settings;
    // The speed read back afterwards, which isn't always the one requested: the blocked row sets
    // 256 and expects 128.
    NInt speed;
    NInt k;
    // The three ridge-count factors follow the speed alone: the two Low rows with Mode 0 and Mode
    // 201 expect the same 887, 962 and 1050, though their K differs.
    NInt none;
    NInt four;
    NInt eight;
    NBool fourNeighbors;
    // On at Medium and High. The row that goes from Medium to 100 expects NTrue because the
    // unnamed speed leaves the switch where Medium put it, while a fresh matcher starts with
    // NFalse.
    NBool sameTypeOnly;
  } cases[] = {
      {"finger defaults", false, {}, 0, 200, 887, 962, 1050, NFalse, NFalse},
      {"palm defaults", true, {}, 0, 1000, 887, 962, 1050, NFalse, NFalse},
      // High is blocked: Medium, K = (1200 x 200 + 500) / 1000.
      {"High blocked", false, {{220, 256}}, 128, 240, 847, 944, 1080, NFalse, NTrue},
      {"High enabled",
       false,
       {{NFM_PARAMETER_ENABLE_BLOCKED_PARAMS, 1}, {220, 256}},
       256,
       200,
       929,
       1063,
       1090,
       NTrue,
       NTrue},
      {"Mode 201 at Low", false, {{1000, 201}}, 0, 250, 887, 962, 1050, NFalse, NFalse},
      {"Mode 500 at Medium",
       false,
       {{220, 128}, {1000, 500}},
       128,
       180,
       847,
       944,
       1080,
       NFalse,
       NTrue},
      {"palm ignores the mode", true, {{1000, 201}}, 0, 1000, 887, 962, 1050, NFalse, NFalse},
      {"palm Medium", true, {{220, 128}}, 128, 1200, 847, 944, 1080, NFalse, NTrue},
      // An unnamed speed takes 1000 for all four and keeps the switches.
      {"unnamed speed after Medium",
       false,
       {{220, 128}, {220, 100}},
       100,
       200,
       1000,
       1000,
       1000,
       NFalse,
       NTrue},
      // The speed factors are read when the speed is set.
      {"changed LowSpeedK", false, {{591, 1500}, {220, 0}}, 0, 300, 887, 962, 1050, NFalse, NFalse},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new matcher for each row, because speed, mode and switches persist and would otherwise
    // leak into the next row's expectations.
    const Object matcher = NewFingerMatcher(c.isPalm);
    // A refused setting ends the whole test, since the derived values below would mean nothing
    // without it.
    for (const Setting& s : c.settings) ASSERT_EQ(SetInt(matcher.get(), s.id, s.value), N_OK);
    EXPECT_EQ(ReadInt(matcher.get(), NFM_PARAMETER_MATCHING_SPEED), c.speed);
    EXPECT_EQ(ReadInt(matcher.get(), NFM_PARAMETER_PARAMS_K), c.k);
    EXPECT_EQ(ReadInt(matcher.get(), NFM_PARAMETER_PARAMS_NONE_RIDGE_COUNTS_K), c.none);
    EXPECT_EQ(ReadInt(matcher.get(), NFM_PARAMETER_PARAMS_FOUR_NEIGHBORS_RIDGE_COUNTS_K), c.four);
    EXPECT_EQ(ReadInt(matcher.get(), NFM_PARAMETER_PARAMS_EIGHT_NEIGHBORS_RIDGE_COUNTS_K), c.eight);
    EXPECT_EQ(ReadInt(matcher.get(), NFM_PARAMETER_PARAMS_USE_FOUR_NEIGHBORS), c.fourNeighbors);
    EXPECT_EQ(ReadInt(matcher.get(), NFM_PARAMETER_PARAMS_MATCH_MINUTIAE_WITH_SAME_TYPE_ONLY),
              c.sameTypeOnly);
  }
}

// Setting a mode restores the seven tolerances, even the same mode again.
TEST(FingerParameters, ModeRestoresTheTolerances) {
  const Object matcher = NewFingerMatcher(false);
  ASSERT_EQ(SetInt(matcher.get(), NFM_PARAMETER_MODE, 201), N_OK);
  // Each value differs from what mode 201 restores (15, 1126 and 14), so a tolerance that is left
  // alone shows up below.
  const Setting changed[] = {{NFM_PARAMETER_PARAMS_MAX_NEIGHBOR_DIST_DIFF, 30},
                             {NFM_PARAMETER_PARAMS_NEIGHBOR_MINUTIA_TYPE_K, 900},
                             {NFM_PARAMETER_PARAMS_MAX_DIST_DIFF, 20}};
  for (const Setting& s : changed) ASSERT_EQ(SetInt(matcher.get(), s.id, s.value), N_OK);
  // These four are byte-wide and need SetByte; with the three above they make up the seven. The
  // value 99 matches none of the expected 11, 30, 40 and 13.
  const NInt byteIds[] = {
      NFM_PARAMETER_PARAMS_MAX_NEIGHBOR_ANGLE_DIFF, NFM_PARAMETER_PARAMS_MINUTIA_CURVATURE_DIFF_MAX,
      NFM_PARAMETER_PARAMS_MINUTIA_G_DIFF_MAX, NFM_PARAMETER_PARAMS_MAX_ANGLE_DIFF};
  for (const NInt id : byteIds) ASSERT_EQ(SetByte(matcher.get(), id, 99), N_OK);

  // The mode already is 201 here. A setter that returned early on an unchanged value would leave
  // the altered tolerances in place and fail the checks below.
  ASSERT_EQ(SetInt(matcher.get(), NFM_PARAMETER_MODE, 201), N_OK);
  const auto& params = ParametersOf(matcher.get()).params;
  EXPECT_EQ(params.maxNeighborDistDiff, 15);
  EXPECT_EQ(params.maxNeighborAngleDiff, 11);
  EXPECT_EQ(params.minutiaCurvatureDiffMax, 30);
  EXPECT_EQ(params.minutiaGDiffMax, 40);
  EXPECT_EQ(params.neighborMinutiaTypeK, 1126);
  EXPECT_EQ(params.maxDistDiff, 14);
  EXPECT_EQ(params.maxAngleDiff, 13);
  EXPECT_EQ(params.k, 250);
}

// Mode is an enumeration of the 26 scanner modes: a value outside the table
// is refused before it reaches the derivation.
TEST(FingerParameters, AModeOutsideTheTableIsRefused) {
  const Object matcher = NewFingerMatcher(false);
  // Starts from a mode whose K is 225 rather than the default 200, so a refusal that fell back to
  // the defaults would be noticed too.
  ASSERT_EQ(SetInt(matcher.get(), NFM_PARAMETER_MODE, 1900), N_OK);
  // Covers a value below the table, two in the gaps between its entries, and one beyond 2100, its
  // last entry.
  for (const NInt mode : {-1, 1, 150, 2200}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(SetInt(matcher.get(), NFM_PARAMETER_MODE, mode), N_E_INVALID_ENUM_ARGUMENT);
    EXPECT_EQ(ReadInt(matcher.get(), NFM_PARAMETER_MODE), 1900);
    EXPECT_EQ(ReadInt(matcher.get(), NFM_PARAMETER_PARAMS_K), 225);
  }
}

// The value-to-name functions of Mode and UsedSubRecords.
TEST(FingerParameters, NamedValues) {
  const auto& root = *NFMatcherTypeOf()->parameters->root;
  const NParameterDescriptor* mode = nullptr;
  const NParameterDescriptor* used = nullptr;
  // Searches by id instead of fixed positions, so reordering the declarations doesn't break the
  // test. Mode sits directly under the root, while UsedSubRecords is one level down, inside the
  // Params group.
  for (NInt i = 0; i < root.childCount; ++i) {
    if (root.children[i].id == NFM_PARAMETER_MODE) mode = &root.children[i];
    if (root.children[i].id == NFM_PARAMETER_PARAMS) {
      for (NInt j = 0; j < root.children[i].childCount; ++j) {
        const NParameterDescriptor& child = root.children[i].children[j];
        if (child.id == NFM_PARAMETER_PARAMS_USED_SUB_RECORDS) used = &child;
      }
    }
  }
  // Both pointers are dereferenced in the loop below, so a missing descriptor has to stop the test
  // here.
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(used, nullptr);
  const struct {
    const NParameterDescriptor* descriptor;
    NInt count;
    NInt index;
    NInt value;
    std::u16string name;
  } cases[] = {{mode, 26, 0, 0, u"General"},
               {mode, 26, 3, 201, u"BiometriKa FX3000"},
               {mode, 26, 25, 2100, u"Tacoma CMOS"},
               {used, 8, 6, 7, u"NotFilteredWithInverted"},
               {used, 8, 7, 31, u"NotFilteredAndLightWithInverted"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Index -1 with null outputs asks for the number of values instead of one of them.
    EXPECT_EQ(c.descriptor->enumerateValues(-1, nullptr, nullptr), c.count);
    NInt value = -1;
    // The call is given no buffer length, so every name tested has to fit in 64 characters
    // including the terminator.
    NWChar name[64] = {};
    // For a valid index the result is the length of the name without its terminator, so "General"
    // returns 7.
    EXPECT_EQ(c.descriptor->enumerateValues(c.index, &value, name),
              static_cast<NResult>(c.name.size()));
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(std::u16string(name), c.name);
  }
}

// Id 20401 is declared for K and again for NoSubRecordQualitiesK: by id it
// reaches K, the first; the other keeps its own value.
TEST(FingerParameters, TheIdDeclaredTwiceReachesK) {
  const Object matcher = NewFingerMatcher(false);
  // 333 is neither K's default 200 nor the other parameter's 1220, so the fields read below show
  // which of the two the write reached.
  ASSERT_EQ(SetInt(matcher.get(), 20401, 333), N_OK);
  EXPECT_EQ(ReadInt(matcher.get(), 20401), 333);
  EXPECT_EQ(ParametersOf(matcher.get()).params.k, 333);
  EXPECT_EQ(ParametersOf(matcher.get()).params.noSubRecordQualitiesK, 1220);
  NInt typeDefault = 0;
  // The lookup on the type resolves the shared id the same way as on an object: it yields K's 200,
  // not 1220.
  ASSERT_EQ(NTypeGetParameterW(NFMatcherTypeOf(), nullptr, 0, 20401, &typeDefault), N_OK);
  EXPECT_EQ(typeDefault, 200);
}

// The curvature and G allowances divide the similarity: 0 is refused, as
// are a rotation beyond half a turn and negative counts.
TEST(FingerParameters, BoundsAreKept) {
  const Object matcher = NewFingerMatcher(false);
  // Most limits are tested from both sides, such as 128 accepted and 129 refused for the rotation.
  // The last row shows that a minimum score, unlike the counts, may be negative.
  const struct {
    NInt id;
    bool isByte;
    NInt value;
    NResult result;
  } cases[] = {
      {NFM_PARAMETER_PARAMS_MINUTIA_CURVATURE_DIFF_MAX, true, 0, N_E_ARGUMENT_OUT_OF_RANGE},
      {NFM_PARAMETER_PARAMS_MINUTIA_CURVATURE_DIFF_MAX, true, 1, N_OK},
      {NFM_PARAMETER_PARAMS_MINUTIA_G_DIFF_MAX, true, 0, N_E_ARGUMENT_OUT_OF_RANGE},
      {NFM_PARAMETER_PARAMS_MINUTIA_G_DIFF_MAX, true, 255, N_OK},
      {NFM_PARAMETER_MAXIMAL_ROTATION, true, 129, N_E_ARGUMENT_OUT_OF_RANGE},
      {NFM_PARAMETER_MAXIMAL_ROTATION, true, 128, N_OK},
      {NFM_PARAMETER_MATCHING_THRESHOLD, false, -1, N_E_ARGUMENT_OUT_OF_RANGE},
      {NFM_PARAMETER_PARAMS_MINUTIAE_PART_RADIUS, false, -1, N_E_ARGUMENT_OUT_OF_RANGE},
      {NFM_PARAMETER_PARAMS_MAX_NEIGHBOR_DIST_DIFF, false, -1, N_E_ARGUMENT_OUT_OF_RANGE},
      {NFM_PARAMETER_PARAMS_SUB_RECORD_USE_MIN_SCORE, false, -5, N_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " = " + std::to_string(c.value));
    // The cast loses nothing, because the rows marked isByte hold values from 0 to 255.
    EXPECT_EQ(c.isByte ? SetByte(matcher.get(), c.id, static_cast<NByte>(c.value))
                       : SetInt(matcher.get(), c.id, c.value),
              c.result);
  }
}

// Copying takes MatchingSpeed and Mode over as they are, with what the
// source derived and changed since; a reset brings every default back.
TEST(FingerParameters, CopyTakesTheSpeedAndModeAsTheyAre) {
  const Object source = NewFingerMatcher(false);
  const Object destination = NewFingerMatcher(false);
  ASSERT_EQ(SetInt(source.get(), NFM_PARAMETER_ENABLE_BLOCKED_PARAMS, 1), N_OK);
  ASSERT_EQ(SetInt(source.get(), NFM_PARAMETER_MATCHING_SPEED, 256), N_OK);
  // Withdrawing the permission leaves the speed at High. The source now holds a pair of values
  // that the setters wouldn't accept in this state, which is what makes the copy worth testing.
  ASSERT_EQ(SetInt(source.get(), NFM_PARAMETER_ENABLE_BLOCKED_PARAMS, 0), N_OK);
  ASSERT_EQ(SetInt(source.get(), NFM_PARAMETER_MODE, 201), N_OK);
  // Has to follow the mode, because setting a mode derives K again and would overwrite 77.
  ASSERT_EQ(SetInt(source.get(), NFM_PARAMETER_PARAMS_K, 77), N_OK);
  ASSERT_EQ(NObjectCopyParameters(destination.get(), source.get()), N_OK);
  // Run through the setter, High would have become Medium.
  EXPECT_EQ(ReadInt(destination.get(), NFM_PARAMETER_MATCHING_SPEED), 256);
  EXPECT_EQ(ReadInt(destination.get(), NFM_PARAMETER_MODE), 201);
  // 77 can only come from a plain copy of the field; deriving K again from the copied speed and
  // mode would replace it.
  EXPECT_EQ(ReadInt(destination.get(), NFM_PARAMETER_PARAMS_K), 77);
  EXPECT_EQ(ReadInt(destination.get(), NFM_PARAMETER_PARAMS_USE_FOUR_NEIGHBORS), NTrue);
  EXPECT_EQ(ReadInt(destination.get(), NFM_PARAMETER_ENABLE_BLOCKED_PARAMS), NFalse);

  ASSERT_EQ(NObjectReset(destination.get()), N_OK);
  EXPECT_EQ(ReadInt(destination.get(), NFM_PARAMETER_MATCHING_SPEED), 0);
  EXPECT_EQ(ReadInt(destination.get(), NFM_PARAMETER_MODE), 0);
  EXPECT_EQ(ReadInt(destination.get(), NFM_PARAMETER_PARAMS_K), 200);
  EXPECT_EQ(ReadInt(destination.get(), NFM_PARAMETER_PARAMS_USE_FOUR_NEIGHBORS), NFalse);
  // Guards the id that K shares: a reset that wrote defaults by id would send both to K and could
  // leave either field with the wrong value.
  EXPECT_EQ(ParametersOf(destination.get()).params.noSubRecordQualitiesK, 1220);
}

}  // namespace
