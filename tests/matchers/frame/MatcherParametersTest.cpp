// The matchers' parameters: defaults, setters with their derived values,
// value names, the inner thresholds pinned behind the parts, and copying.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "matchers/MatcherTestSupport.h"
#include "NParameters.h"
#include "face/FaceMatcher.h"
#include "frame/ScoreThreshold.h"
#include "frame/TemplateMatcher.h"
#include "iris/IrisMatcher.h"

namespace {

using namespace matchertest;

// The parameter calls take untyped pointers, so a test has to state which C type stands behind an
// id. A wrong kind would read or write the wrong number of bytes.
enum class Kind { kInt, kDouble, kBool, kByte };

struct Typed {
  Kind kind;
  double value;
};

// Reads a parameter as a double, whatever its type.
NResult Read(HNType type, HNObject hObject, NInt part, NInt id, Kind kind, double* pValue) {
  // One variable for each storage type; the call fills the one that target points to. kBool has no
  // branch of its own and uses the NInt.
  NInt intValue = 0;
  double doubleValue = 0;
  NByte byteValue = 0;
  void* target = kind == Kind::kDouble ? static_cast<void*>(&doubleValue)
                 : kind == Kind::kByte ? static_cast<void*>(&byteValue)
                                       : static_cast<void*>(&intValue);
  // A null hObject is allowed and asks the type for its default. The output is written even when
  // the call fails, then usually with the initial 0, so callers check the result first.
  const NResult result = NTypeGetParameterW(type, hObject, part, static_cast<NUInt>(id), target);
  *pValue = kind == Kind::kDouble ? doubleValue : kind == Kind::kByte ? byteValue : intValue;
  return result;
}

NResult Write(HNObject hObject, NInt part, NInt id, Kind kind, double value) {
  // The casts cut off fractions, and a byte holds 0 to 255 only, so tests must pass values that
  // fit the kind. For kDouble the argument itself is handed over.
  const NInt intValue = static_cast<NInt>(value);
  const NByte byteValue = static_cast<NByte>(value);
  const void* source = kind == Kind::kDouble ? static_cast<const void*>(&value)
                       : kind == Kind::kByte ? static_cast<const void*>(&byteValue)
                                             : static_cast<const void*>(&intValue);
  // Takes the type from the object, so unlike Read this needs a real matcher.
  return NTypeSetParameterW(hObject->type, hObject, part, static_cast<NUInt>(id), source);
}

NBool ReadOnly(HNObject hObject, NInt part, NInt id) {
  // Starts at -1, which is neither NTrue nor NFalse, so a call that wrote nothing cannot pass for
  // an answer.
  NBool value = -1;
  EXPECT_EQ(NTypeGetParameterW(hObject->type, hObject, part, N_PARAMETER_READ_ONLY_KEY(id), &value),
            N_OK);
  return value;
}

// Pairs a type with its way to make a matcher, so one table row can drive both the type-level and
// the object-level calls.
struct Type {
  const char* name;
  HNType (*typeOf)();
  std::function<NResult(HNObject*)> create;
};

Object Create(const Type& type) {
  HNObject hMatcher = nullptr;
  // EXPECT and not ASSERT, because GoogleTest's fatal assertions cannot be used in a function that
  // returns a value.
  EXPECT_EQ(type.create(&hMatcher), N_OK);
  return Object(hMatcher);
}

// The tables below keep pointers to these constants, so they stand at namespace scope and outlive
// each test.
const Type kNfm = {"NFMatcher", NFMatcherTypeOf, NfmCreate};
const Type kNfsm = {"NfsMatcher", NfsMatcherTypeOf, NfsmCreate};
const Type kNem = {"NEMatcher", NEMatcherTypeOf, NemCreate};
const Type kNesm = {"NesMatcher", NesMatcherTypeOf, NesmCreate};
const Type kNlm = {"NLMatcher", NLMatcherTypeOf, NlmCreate};
const Type kNlsm = {"NlsMatcher", NlsMatcherTypeOf, NlsmCreate};
const Type kNM = {"NMatcher", NMatcherTypeOf, NMCreate};

// Part 0 is the matcher itself; any other part number leads to a matcher inside it.
struct Default {
  const Type* type;
  NInt part;
  NInt id;
  Kind kind;
  double value;
};

// Every parameter's default, read from a matcher and from the type alone;
// inner thresholds behind a part read as their pinned 0.
TEST(MatcherParameters, DefaultsOfEveryType) {
  // In NMatcher, part 10 or 40 takes the ids of NfsMatcher, 20 those of NlsMatcher and 30 those of
  // NesMatcher; one more, as in 31, leads to the record matcher inside. Compare NEMatcher's 10000,
  // which is 48 on its own, with the same id behind part 1 of NesMatcher or part 31 here: both are
  // 0.
  const Default defaults[] = {
      {&kNfm, 0, 200, Kind::kInt, 48},        {&kNem, 0, 10201, Kind::kBool, 1},
      {&kNem, 0, 10000, Kind::kInt, 48},      {&kNem, 0, 10300, Kind::kBool, 0},
      {&kNem, 0, 10001, Kind::kInt, 0},       {&kNem, 0, 10002, Kind::kByte, 10},
      {&kNesm, 0, 100, Kind::kInt, 48},       {&kNesm, 0, 201, Kind::kInt, 255},
      {&kNesm, 0, 202, Kind::kInt, 24},       {&kNesm, 1, 10000, Kind::kInt, 0},
      {&kNesm, 1, 10002, Kind::kByte, 10},    {&kNfsm, 0, 100, Kind::kInt, 48},
      {&kNfsm, 0, 201, Kind::kInt, 255},      {&kNfsm, 0, 202, Kind::kInt, 24},
      {&kNfsm, 1, 200, Kind::kInt, 0},        {&kNlm, 0, 10101, Kind::kInt, INT_MAX},
      {&kNlm, 0, 10102, Kind::kInt, INT_MAX}, {&kNlm, 0, 10201, Kind::kBool, 1},
      {&kNlm, 0, 10202, Kind::kDouble, 0.4},  {&kNlm, 0, 10203, Kind::kDouble, 0.6},
      {&kNlm, 0, 10000, Kind::kDouble, 0.65}, {&kNlm, 0, 10001, Kind::kInt, 0},
      {&kNlsm, 0, 100, Kind::kDouble, 0.625}, {&kNlsm, 1, 10000, Kind::kDouble, 0.0},
      {&kNlsm, 1, 10203, Kind::kDouble, 0.6}, {&kNM, 0, 200, Kind::kInt, 0},
      {&kNM, 0, 210, Kind::kDouble, 0.6},     {&kNM, 0, 211, Kind::kDouble, 0.55},
      {&kNM, 0, 212, Kind::kDouble, 400},     {&kNM, 0, 100, Kind::kInt, 48},
      {&kNM, 10, 100, Kind::kInt, 0},         {&kNM, 10, 201, Kind::kInt, 255},
      {&kNM, 11, 200, Kind::kInt, 0},         {&kNM, 20, 100, Kind::kDouble, 0.0},
      {&kNM, 21, 10000, Kind::kDouble, 0.0},  {&kNM, 21, 10202, Kind::kDouble, 0.4},
      {&kNM, 30, 100, Kind::kInt, 0},         {&kNM, 31, 10000, Kind::kInt, 0},
      {&kNM, 31, 10002, Kind::kByte, 10},     {&kNM, 40, 202, Kind::kInt, 24},
      {&kNM, 41, 200, Kind::kInt, 0},
  };
  for (const Default& d : defaults) {
    SCOPED_TRACE(std::string(d.type->name) + " part " + std::to_string(d.part) + " id " +
                 std::to_string(d.id));
    const Object matcher = Create(*d.type);
    double value = -1;
    ASSERT_EQ(Read(d.type->typeOf(), matcher.get(), d.part, d.id, d.kind, &value), N_OK);
    // Exact comparison is right even for 0.4 or 0.65, since the value is stored and read back
    // without arithmetic.
    EXPECT_EQ(value, d.value);
    // The same question without an object. Both answers have to agree, the pinned 0 of an inner
    // threshold included.
    ASSERT_EQ(Read(d.type->typeOf(), nullptr, d.part, d.id, d.kind, &value), N_OK);
    EXPECT_EQ(value, d.value);
  }
}

// A row whose freeId equals its id has no second parameter to try; the test then stops after the
// read-only checks.
struct Pin {
  const Type* type;
  NInt part;
  NInt id;
  Kind kind;
  // A parameter of the same part that stays writable.
  NInt freeId;
  Kind freeKind;
  double freeValue;
};

// Through a part, the inner MatchingThreshold is read-only and stays 0;
// the other inner parameters pass through.
TEST(MatcherParameters, InnerThresholdsArePinnedBehindTheParts) {
  // The free values differ from the defaults, for example 20 against 10 for the iris rotation, so
  // reading one back proves that the write reached the inner matcher.
  const Pin pins[] = {
      {&kNfsm, 1, 200, Kind::kInt, 200, Kind::kInt, 0},
      {&kNesm, 1, 10000, Kind::kInt, 10002, Kind::kByte, 20},
      {&kNlsm, 1, 10000, Kind::kDouble, 10203, Kind::kDouble, 0.7},
      {&kNM, 10, 100, Kind::kInt, 201, Kind::kInt, 3},
      {&kNM, 11, 200, Kind::kInt, 200, Kind::kInt, 0},
      {&kNM, 20, 100, Kind::kDouble, 100, Kind::kDouble, 0},
      {&kNM, 21, 10000, Kind::kDouble, 10001, Kind::kInt, 256},
      {&kNM, 30, 100, Kind::kInt, 202, Kind::kInt, 30},
      {&kNM, 31, 10000, Kind::kInt, 10300, Kind::kBool, 1},
      {&kNM, 40, 100, Kind::kInt, 201, Kind::kInt, 2},
      {&kNM, 41, 200, Kind::kInt, 200, Kind::kInt, 0},
  };
  for (const Pin& p : pins) {
    SCOPED_TRACE(std::string(p.type->name) + " part " + std::to_string(p.part));
    const Object matcher = Create(*p.type);
    EXPECT_EQ(ReadOnly(matcher.get(), p.part, p.id), NTrue);
    // Writes the 0 that is already there. The refusal shows that the parameter is closed to
    // writing as such, whatever the value.
    EXPECT_EQ(Write(matcher.get(), p.part, p.id, p.kind, 0), N_E_PARAMETER_READ_ONLY);
    EXPECT_LAST_ERROR(N_E_PARAMETER_READ_ONLY, u"Attempted to set read-only parameter",
                      u"parameterId");
    // The outer matcher's own threshold is an ordinary parameter.
    EXPECT_EQ(ReadOnly(matcher.get(), 0, 100), NFalse);
    // Without this, the rows with no free parameter would go on to demand that the pinned
    // threshold be writable.
    if (p.freeId == p.id) continue;
    EXPECT_EQ(ReadOnly(matcher.get(), p.part, p.freeId), NFalse);
    ASSERT_EQ(Write(matcher.get(), p.part, p.freeId, p.freeKind, p.freeValue), N_OK);
    double value = -1;
    ASSERT_EQ(Read(p.type->typeOf(), matcher.get(), p.part, p.freeId, p.freeKind, &value), N_OK);
    EXPECT_EQ(value, p.freeValue);
  }
}

TEST(MatcherParameters, PartsOutsideTheTableAreRefused) {
  // The record matchers have no parts, so 1 is already too many for them. For NMatcher, 12 and 42
  // lie just behind the pairs 10, 11 and 40, 41.
  const struct {
    const Type* type;
    NInt part;
  } cases[] = {{&kNfm, 1}, {&kNem, 1}, {&kNlm, 1}, {&kNfsm, 2},
               {&kNM, 1},  {&kNM, 12}, {&kNM, 42}, {&kNM, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type->name) + " part " + std::to_string(c.part));
    const Object matcher = Create(*c.type);
    NInt value = 0;
    // Id 100 exists on part 0 of NfsMatcher and NMatcher, so for those rows it is the part that
    // gets refused and not the id.
    EXPECT_EQ(NTypeGetParameterW(c.type->typeOf(), matcher.get(), c.part, 100, &value),
              N_E_ARGUMENT);
    EXPECT_EQ(NObjectSetParameterWithPartW(matcher.get(), c.part, 100, &value), N_E_ARGUMENT);
  }
}

// Resetting a template matcher resets its configuration and pins the
// threshold again.
TEST(MatcherParameters, ResetRestoresInnerDefaultsAndPinsAgain) {
  const Object matcher = Create(kNM);
  // The three writes cover three depths: a record matcher inside a template matcher, a template
  // matcher, and NMatcher's own parameter. A reset that stopped at the outer level would fail the
  // first two checks.
  ASSERT_EQ(Write(matcher.get(), 31, 10002, Kind::kByte, 40), N_OK);
  ASSERT_EQ(Write(matcher.get(), 10, 201, Kind::kInt, 5), N_OK);
  ASSERT_EQ(Write(matcher.get(), 0, 212, Kind::kDouble, 10), N_OK);
  ASSERT_EQ(NObjectReset(matcher.get()), N_OK);
  double value = 0;
  ASSERT_EQ(Read(NMatcherTypeOf(), matcher.get(), 31, 10002, Kind::kByte, &value), N_OK);
  EXPECT_EQ(value, 10);
  ASSERT_EQ(Read(NMatcherTypeOf(), matcher.get(), 10, 201, Kind::kInt, &value), N_OK);
  EXPECT_EQ(value, 255);
  ASSERT_EQ(Read(NMatcherTypeOf(), matcher.get(), 0, 212, Kind::kDouble, &value), N_OK);
  EXPECT_EQ(value, 400);
  // The reset restores the inner defaults, and an inner threshold's own default is not 0, so the
  // pin has to be put back afterwards on both levels.
  EXPECT_EQ(ReadOnly(matcher.get(), 31, 10000), NTrue);
  EXPECT_EQ(ReadOnly(matcher.get(), 30, 100), NTrue);
}

// MaximalRotation is kept as its half: below 2 becomes 2, 128 becomes 127,
// odd values lose their last bit, and above 128 is refused.
TEST(MatcherParameters, IrisRotationIsKeptAsItsHalf) {
  const Object matcher = Create(kNem);
  // Worked through: 11 is halved to 5 and reads as 10; 1 is halved to 0, raised to 1 and reads as
  // 2; 128 becomes 127, is halved to 63 and reads as 126.
  const struct {
    int set;
    double read;
  } cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {10, 10}, {11, 10}, {127, 126}, {128, 126}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    ASSERT_EQ(Write(matcher.get(), 0, NEM_PARAMETER_MAXIMAL_ROTATION, Kind::kByte, c.set), N_OK);
    double value = 0;
    ASSERT_EQ(Read(NEMatcherTypeOf(), matcher.get(), 0, NEM_PARAMETER_MAXIMAL_ROTATION, Kind::kByte,
                   &value),
              N_OK);
    EXPECT_EQ(value, c.read);
  }
  // 129 is the first value refused and 255 the largest a byte can hold.
  for (const int tooLarge : {129, 255}) {
    EXPECT_EQ(Write(matcher.get(), 0, NEM_PARAMETER_MAXIMAL_ROTATION, Kind::kByte, tooLarge),
              N_E_ARGUMENT_OUT_OF_RANGE);
    EXPECT_LAST_ERROR(N_E_ARGUMENT_OUT_OF_RANGE, u"pValue is out of range", u"pValue");
  }
  double value = 0;
  ASSERT_EQ(Read(NEMatcherTypeOf(), matcher.get(), 0, NEM_PARAMETER_MAXIMAL_ROTATION, Kind::kByte,
                 &value),
            N_OK);
  // The last accepted write was 128, which reads as 126. The two refused writes after it changed
  // nothing.
  EXPECT_EQ(value, 126);
}

// The face anchors never meet: a ScoreLow that reaches ScoreHigh (or a
// ScoreHigh that reaches ScoreLow) is kept one step of 2^-52 away, so the
// scale 1 / (ScoreHigh - ScoreLow) stays finite.
TEST(MatcherParameters, FaceAnchorsKeepTheScaleFinite) {
  // Exact as a power of two, and larger than the spacing of doubles near 0.4 and 0.6, so adding or
  // subtracting it really moves the anchor.
  const double step = std::ldexp(1.0, -52);
  const struct {
    const char* name;
    NInt id;
    double set;
    double low;
    double high;
  } cases[] = {
      {"low within", NLM_PARAMETER_NORMALIZATION_SCORE_LOW, 0.5, 0.5, 0.6},
      {"low above high", NLM_PARAMETER_NORMALIZATION_SCORE_LOW, 0.7, 0.6 - step, 0.6},
      {"low equal to high", NLM_PARAMETER_NORMALIZATION_SCORE_LOW, 0.6, 0.6 - step, 0.6},
      {"high within", NLM_PARAMETER_NORMALIZATION_SCORE_HIGH, 0.9, 0.4, 0.9},
      {"high below low", NLM_PARAMETER_NORMALIZATION_SCORE_HIGH, 0.3, 0.4, 0.4 + step},
      {"high equal to low", NLM_PARAMETER_NORMALIZATION_SCORE_HIGH, 0.4, 0.4, 0.4 + step},
      {"high at 0", NLM_PARAMETER_NORMALIZATION_SCORE_HIGH, 0.0, 0.4, 0.4 + step},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new matcher for each row, so the anchor that is not written still has its default, 0.4 for
    // low or 0.6 for high.
    const Object matcher = Create(kNlm);
    // Looks at the matcher's fields through the handle, as the scale is checked here in the struct
    // itself. It is a reference, so the checks after the write see the new values.
    const auto& normalisation =
        reinterpret_cast<nmatch::FaceMatcher*>(matcher.get())->normalisation;
    // Compared with a tolerance of a few units in the last place, because 0.6 - 0.4 is not exactly
    // 0.2 in binary and the quotient can miss 5 slightly.
    EXPECT_DOUBLE_EQ(normalisation.scale, 5.0);
    ASSERT_EQ(Write(matcher.get(), 0, c.id, Kind::kDouble, c.set), N_OK);
    double low = 0;
    double high = 0;
    ASSERT_EQ(Read(NLMatcherTypeOf(), matcher.get(), 0, NLM_PARAMETER_NORMALIZATION_SCORE_LOW,
                   Kind::kDouble, &low),
              N_OK);
    ASSERT_EQ(Read(NLMatcherTypeOf(), matcher.get(), 0, NLM_PARAMETER_NORMALIZATION_SCORE_HIGH,
                   Kind::kDouble, &high),
              N_OK);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
    // Exact equality holds because the test does the same arithmetic on the same numbers. For
    // anchors one step apart the result is 2^52, large but finite.
    EXPECT_EQ(normalisation.scale, 1.0 / (c.high - c.low));
    EXPECT_TRUE(std::isfinite(normalisation.scale));
  }
  const Object matcher = Create(kNlm);
  // 1.5 is outside the permitted range and is refused, whereas 0.7 in the table was in range and
  // was only moved below ScoreHigh.
  EXPECT_EQ(Write(matcher.get(), 0, NLM_PARAMETER_NORMALIZATION_SCORE_LOW, Kind::kDouble, 1.5),
            N_E_ARGUMENT_OUT_OF_RANGE);
}

// MatchingSpeed sets the iris speed preset and the face gate; a speed
// without a name keeps what is in force.
TEST(MatcherParameters, SpeedsSetWhatTheyDerive) {
  const Object iris = Create(kNem);
  const auto& preset = reinterpret_cast<nmatch::IrisMatcher*>(iris.get())->preset;
  // The order of the rows matters: 100 has no name, so it must show the preset of the 128 before
  // it. Placed after 256 it would have to show 1536 and 2147483647.
  const struct {
    NInt speed;
    NBool pathMode;
    NInt coarseBar;
    NInt refineBar;
  } irisCases[] = {{0, NTrue, 1024, 65536},
                   {256, NFalse, 1536, 2147483647},
                   {128, NFalse, 1024, 131072},
                   {100, NFalse, 1024, 131072}};
  for (const auto& c : irisCases) {
    SCOPED_TRACE(c.speed);
    ASSERT_EQ(Write(iris.get(), 0, NEM_PARAMETER_MATCHING_SPEED, Kind::kInt, c.speed), N_OK);
    double speed = 0;
    ASSERT_EQ(
        Read(NEMatcherTypeOf(), iris.get(), 0, NEM_PARAMETER_MATCHING_SPEED, Kind::kInt, &speed),
        N_OK);
    // The speed reads back as written even when it has no name; only the derived preset stays as
    // it was.
    EXPECT_EQ(speed, c.speed);
    EXPECT_EQ(preset.pathMode, c.pathMode);
    EXPECT_EQ(preset.coarseBar, c.coarseBar);
    EXPECT_EQ(preset.refineBar, c.refineBar);
  }

  const Object face = Create(kNlm);
  const auto& gate = reinterpret_cast<nmatch::FaceMatcher*>(face.get())->gate;
  // The state of a new matcher, whose speed is 0; the last row below comes back to the same count.
  EXPECT_EQ(gate.count, 6);
  // Here 128 is the speed without a name. It follows 256 and so keeps the count 0; after speed 0
  // it would have kept 6.
  const struct {
    NInt speed;
    NInt count;
  } faceCases[] = {{256, 0}, {128, 0}, {0, 6}};
  for (const auto& c : faceCases) {
    SCOPED_TRACE(c.speed);
    ASSERT_EQ(Write(face.get(), 0, NLM_PARAMETER_MATCHING_SPEED, Kind::kInt, c.speed), N_OK);
    EXPECT_EQ(gate.count, c.count);
    // The bit count belongs to the gate whatever the speed; only the number of entries changes.
    EXPECT_EQ(gate.bits, 9072);
  }
}

// The named values reach the parameter layer through each descriptor's
// value-to-name function.
TEST(MatcherParameters, NamedValues) {
  // Searches the direct children of the root descriptor, which is where these ids are found, and
  // answers null for an unknown id so that the caller can stop with a clear failure.
  const auto findDescriptor = [](HNType type, NInt id) -> const NParameterDescriptor* {
    const NParameterDescriptor& root = *type->parameters->root;
    for (NInt i = 0; i < root.childCount; ++i) {
      if (root.children[i].id == id) return &root.children[i];
    }
    return nullptr;
  };
  const struct {
    HNType type;
    NInt id;
    std::vector<std::pair<NInt, std::u16string>> names;
  } cases[] = {
      {NEMatcherTypeOf(),
       NEM_PARAMETER_MATCHING_SPEED,
       {{0, u"Low"}, {128, u"Medium"}, {256, u"High"}}},
      {NLMatcherTypeOf(), NLM_PARAMETER_MATCHING_SPEED, {{0, u"Low"}, {256, u"High"}}},
      {NMatcherTypeOf(),
       NM_PARAMETER_FUSION_TYPE,
       {{0, u"FuseAlways"}, {1, u"SelectByFaceThenFuse"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const NParameterDescriptor* descriptor = findDescriptor(c.type, c.id);
    ASSERT_NE(descriptor, nullptr);
    ASSERT_NE(descriptor->enumerateValues, nullptr);
    const auto count = static_cast<NInt>(c.names.size());
    // Index -1 asks for the number of names and needs no output pointers.
    EXPECT_EQ(descriptor->enumerateValues(-1, nullptr, nullptr), count);
    for (NInt i = 0; i < count; ++i) {
      NInt value = -1;
      // Zeroed before each call, so an earlier, longer name cannot show through. The longest name
      // in the table has 20 characters and fits with its terminator.
      NWChar name[32] = {};
      // On success the result is the length of the name, for example 3 for "Low", and not N_OK.
      EXPECT_EQ(descriptor->enumerateValues(i, &value, name),
                static_cast<NResult>(c.names[i].second.size()));
      EXPECT_EQ(value, c.names[i].first);
      EXPECT_EQ(std::u16string(name), c.names[i].second);
    }
    // Indexes start at 0, so count is the first one past the end.
    EXPECT_EQ(descriptor->enumerateValues(count, nullptr, nullptr), N_E_ARGUMENT_OUT_OF_RANGE);
  }
}

// Copying takes the values over as they are, without running the setters:
// what the source derived travels with them. (With the setters run again,
// a speed without a name would leave the destination's Low preset.)
TEST(MatcherParameters, CopyTakesValuesOverWithoutSetters) {
  const Object source = Create(kNem);
  const Object destination = Create(kNem);
  ASSERT_EQ(Write(source.get(), 0, NEM_PARAMETER_MATCHING_SPEED, Kind::kInt, 128), N_OK);
  // Leaves the source with speed 100 but with the preset that 128 set, a combination that the
  // destination cannot derive from the number 100 alone.
  ASSERT_EQ(Write(source.get(), 0, NEM_PARAMETER_MATCHING_SPEED, Kind::kInt, 100), N_OK);
  ASSERT_EQ(Write(source.get(), 0, NEM_PARAMETER_MAXIMAL_ROTATION, Kind::kByte, 40), N_OK);
  ASSERT_EQ(Write(source.get(), 0, NEM_PARAMETER_MATCHING_THRESHOLD, Kind::kInt, 60), N_OK);
  ASSERT_EQ(NObjectCopyParameters(destination.get(), source.get()), N_OK);
  const auto& copied = *reinterpret_cast<nmatch::IrisMatcher*>(destination.get());
  EXPECT_EQ(copied.matchingSpeed, 100);
  // 131072 is the refineBar of speed 128. The destination began at speed 0 with 65536, so the
  // preset itself must have been copied.
  EXPECT_EQ(copied.preset.refineBar, 131072);
  // The field holds half of the 40 that was written.
  EXPECT_EQ(copied.rotationHalfRange, 20);
  EXPECT_EQ(copied.matchingThreshold, 60);

  const Object faceSource = Create(kNlm);
  const Object faceDestination = Create(kNlm);
  ASSERT_EQ(Write(faceSource.get(), 0, NLM_PARAMETER_NORMALIZATION_SCORE_HIGH, Kind::kDouble, 0.9),
            N_OK);
  ASSERT_EQ(Write(faceSource.get(), 0, NLM_PARAMETER_MATCHING_SPEED, Kind::kInt, 256), N_OK);
  ASSERT_EQ(NObjectCopyParameters(faceDestination.get(), faceSource.get()), N_OK);
  const auto& face = *reinterpret_cast<nmatch::FaceMatcher*>(faceDestination.get());
  EXPECT_EQ(face.normalisation.scoreHigh, 0.9);
  // The scale is derived as well and has to arrive together with the anchors: 1 / (0.9 - 0.4) in
  // place of the initial 5.
  EXPECT_EQ(face.normalisation.scale, 1.0 / (0.9 - 0.4));
  // A new matcher has 6 here, so 0 shows that the gate came over from the source.
  EXPECT_EQ(face.gate.count, 0);
}

// The template and multi-modal matchers copy their inner matchers too.
TEST(MatcherParameters, CopyReachesTheInnerMatchers) {
  const Object source = Create(kNM);
  const Object destination = Create(kNM);
  // The writes go to record matchers at parts 31 and 21, to a template matcher at part 40 and to
  // NMatcher itself, so the copy has to go down through both inner levels.
  ASSERT_EQ(Write(source.get(), 31, NEM_PARAMETER_MAXIMAL_ROTATION, Kind::kByte, 30), N_OK);
  ASSERT_EQ(Write(source.get(), 40, 201, Kind::kInt, 3), N_OK);
  ASSERT_EQ(Write(source.get(), 21, NLM_PARAMETER_MATCHING_SPEED, Kind::kInt, 256), N_OK);
  ASSERT_EQ(Write(source.get(), 0, NM_PARAMETER_FACES_B, Kind::kDouble, 0.5), N_OK);
  ASSERT_EQ(NObjectCopyParameters(destination.get(), source.get()), N_OK);
  const struct {
    NInt part;
    NInt id;
    Kind kind;
    double value;
  } copied[] = {{31, NEM_PARAMETER_MAXIMAL_ROTATION, Kind::kByte, 30},
                {40, 201, Kind::kInt, 3},
                {21, NLM_PARAMETER_MATCHING_SPEED, Kind::kInt, 256},
                {0, NM_PARAMETER_FACES_B, Kind::kDouble, 0.5},
                {31, NEM_PARAMETER_MATCHING_THRESHOLD, Kind::kInt, 0}};
  // The last row checks that the inner iris threshold is still the pinned 0 in the destination
  // after the copy.
  for (const auto& c : copied) {
    SCOPED_TRACE(c.part);
    double value = -1;
    ASSERT_EQ(Read(NMatcherTypeOf(), destination.get(), c.part, c.id, c.kind, &value), N_OK);
    EXPECT_EQ(value, c.value);
  }
}

// Finger and palm matchers do not take each other's parameters; a refused
// copy changes nothing.
TEST(MatcherParameters, CopyBetweenFingerAndPalmMatchersIsRefused) {
  // Finger and palm matchers share one type, so comparing types would let this copy through; the
  // matchers have to compare their isPalm setting too.
  const struct {
    const char* name;
    NResult (*createEx)(NBool, HNObject*);
    NInt thresholdId;
  } cases[] = {{"NFMatcher", NfmCreateEx, NFM_PARAMETER_MATCHING_THRESHOLD},
               {"NfsMatcher", NfsmCreateEx, NFSM_PARAMETER_MATCHING_THRESHOLD}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HNObject hPalm = nullptr;
    HNObject hFinger = nullptr;
    ASSERT_EQ(c.createEx(NTrue, &hPalm), N_OK);
    ASSERT_EQ(c.createEx(NFalse, &hFinger), N_OK);
    const Object palm(hPalm);
    const Object finger(hFinger);
    // 70 differs from the default 48, so a copy that got as far as the threshold before refusing
    // would be noticed.
    ASSERT_EQ(Write(hPalm, 0, c.thresholdId, Kind::kInt, 70), N_OK);
    EXPECT_EQ(NObjectCopyParameters(hFinger, hPalm), N_E_ARGUMENT);
    double value = 0;
    ASSERT_EQ(Read(hFinger->type, hFinger, 0, c.thresholdId, Kind::kInt, &value), N_OK);
    EXPECT_EQ(value, 48);
  }
}

// The per-record matchers of an identification take over the
// configuration's parameters, the pinned threshold with them, and know
// their probe record's position.
TEST(MatcherParameters, RecordMatchersTakeOverTheConfiguration) {
  const Object matcher = Create(kNesm);
  // Has to be written before the start: parameters are closed while an identification runs, and
  // the record matchers take theirs over when it begins.
  ASSERT_EQ(Write(matcher.get(), 1, NEM_PARAMETER_MAXIMAL_ROTATION, Kind::kByte, 24), N_OK);
  // The records are put in descending position, 2 and then 1, so a mix-up of position and index
  // cannot go unnoticed.
  const Bytes probe = IrisTemplate({IrisRecord(2), IrisRecord(1)});
  ASSERT_EQ(
      NesmIdentifyStart(matcher.get(), probe.data(), static_cast<NSizeType>(probe.size()), nullptr),
      N_OK);
  // The record matchers cannot be reached through the exports used here, so the test reads the
  // matcher's own fields.
  const auto& fields = *reinterpret_cast<nmatch::CountedFusionMatcher*>(matcher.get());
  // Fatal on purpose, because the loop indexes probeRecords up to this count.
  ASSERT_EQ(fields.probeRecordCount, 2);
  for (NInt i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // Borrowed from the running identification: the test does not free it and must not use it
    // after IdentifyEnd.
    const HNObject recordMatcher = fields.probeRecords[i].matcher;
    // Index 0 has to give position 2 and index 1 position 1, the order in which the template lists
    // them.
    EXPECT_EQ(fields.probeRecords[i].position, 2 - i);
    double value = 0;
    ASSERT_EQ(Read(NEMatcherTypeOf(), recordMatcher, 0, NEM_PARAMETER_MAXIMAL_ROTATION, Kind::kByte,
                   &value),
              N_OK);
    EXPECT_EQ(value, 24);
    ASSERT_EQ(Read(NEMatcherTypeOf(), recordMatcher, 0, NEM_PARAMETER_MATCHING_THRESHOLD,
                   Kind::kInt, &value),
              N_OK);
    // 0 and not the 48 of a separate iris matcher: a record matcher hands its low scores on, and
    // the threshold applies to the fused result.
    EXPECT_EQ(value, 0);
  }
  ASSERT_EQ(NesmIdentifyEnd(matcher.get()), N_OK);
  // IdentifyEnd drops the record matchers, which the count shows at once.
  EXPECT_EQ(fields.probeRecordCount, 0);
}

// Every matcher answers 0 for a score below its MatchingThreshold; a score
// equal to it passes.
TEST(MatcherParameters, ScoresBelowTheThresholdBecomeZero) {
  // Three scores around the integer threshold 48, one below, one equal and one above: 47 becomes
  // 0, 48 stays 48 and 49 stays 49.
  EXPECT_EQ(nmatch::Thresholded(47, 48), 0);
  EXPECT_EQ(nmatch::Thresholded(48, 48), 48);
  EXPECT_EQ(nmatch::Thresholded(49, 48), 49);
  // The same rule for the double scores of the face matchers, with no tolerance: 0.6499999 is
  // already below 0.65 and becomes 0.
  EXPECT_EQ(nmatch::Thresholded(0.6499999, 0.65), 0.0);
  EXPECT_EQ(nmatch::Thresholded(0.65, 0.65), 0.65);
}

}  // namespace
