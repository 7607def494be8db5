// Resetting parameters to the type's defaults and copying them between
// objects, and descriptors whose values cannot be placed in the object.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "NParameters.h"
#include "core/ParameterTestSupport.h"
#include "core/RecorderType.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

namespace {

using namespace recorder;
using testsupport::GetParameter;
using testsupport::GetTextW;
using testsupport::SetParameter;

// Gives each test two separate recorders that Create has already reset to their defaults, so a
// test can change one and compare it with the other.
class ParameterResetCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Create(&first_), 0);
    ASSERT_EQ(Create(&second_), 0);
  }
  void TearDown() override {
    NObjectFree(first_);
    NObjectFree(second_);
    // sessions is a global of the recorder type, not a field, so freeing the objects would not
    // undo a test's write to it.
    sessions = 0;
  }

  // Moves every kind of value of the recorder away from its default.
  static void ChangeEverything(HNObject object, const NWChar* label) {
    // The setter takes the address of the value, which for a string is the address of the pointer.
    ASSERT_EQ(NObjectSetParameterW(object, kLabel, &label), 0);
    ASSERT_EQ(SetParameter<NInt>(object, kLevel, 90), 0);
    ASSERT_EQ(SetParameter<float>(object, kGain, 3.0F), 0);
    ASSERT_EQ(SetParameter<NUInt>(object, kMode, 0), 0);
    ASSERT_EQ(SetParameter<NBool>(object, kFilterEnabled, NFalse), 0);
    ASSERT_EQ(SetParameter<NInt>(object, kFilterCutoff, 40), 0);
    ASSERT_EQ(SetParameter<NByte>(object, kVolume, 0), 0);
    // An array parameter is written whole, from a pointer to its first element; 8 is kMaxChannel,
    // the upper end of the range.
    const std::array<NInt, 3> channels = {8, 8, 8};
    ASSERT_EQ(NObjectSetParameterW(object, kChannels, channels.data()), 0);
    const std::array<const NWChar*, 2> names = {label, label};
    ASSERT_EQ(NObjectSetParameterW(object, kNames, names.data()), 0);
    ASSERT_EQ(SetParameter<NInt>(object, kFlags, 2), 0);
    // SetPercent stores 10 * 10 = 100 in permille, where the default is 500.
    ASSERT_EQ(SetParameter<NInt>(object, kPercent, 10), 0);
    // The zoom is held by the lens, so the write names kLensPart. kZoom and kLabel are both 1, and
    // the part id is what tells them apart.
    const NInt zoom = 9;
    ASSERT_EQ(NObjectSetParameterWithPartW(object, kLensPart, kZoom, &zoom), 0);
  }

  // The values of every parameter that reset and copy touch.
  struct Snapshot {
    std::optional<std::u16string> label;
    RecorderInput input;
    NByte volume;
    std::array<NInt, 3> channels;
    std::array<std::optional<std::u16string>, 2> names;
    NInt flags;
    NInt percent;
    NInt zoom;

    // Strings are compared by their text, not by pointer, so snapshots of two different objects
    // can be equal.
    bool operator==(const Snapshot&) const = default;
  };

  // Read through the parameter functions, so that a NULL object gives the
  // type's defaults.
  static Snapshot Take(HNObject object) {
    // The type is passed separately because a NULL object has no type to read.
    const HNType type = RecorderTypeOf();
    // The strings are copied into the snapshot and their buffers freed, so it stays valid after
    // the object is changed.
    return {
        .label = GetTextW(type, object, kLabel),
        .input = {.level = GetParameter<NInt>(type, object, kLevel),
                  .gain = GetParameter<float>(type, object, kGain),
                  .threshold = GetParameter<double>(type, object, kThreshold),
                  .mode = GetParameter<NUInt>(type, object, kMode),
                  .filter = {.enabled = GetParameter<NBool>(type, object, kFilterEnabled),
                             .cutoff = GetParameter<NInt>(type, object, kFilterCutoff)}},
        .volume = GetParameter<NByte>(type, object, kVolume),
        .channels = GetParameter<std::array<NInt, 3>>(type, object, kChannels),
        .names = ReadNames(object),
        .flags = GetParameter<NInt>(type, object, kFlags),
        .percent = GetParameter<NInt>(type, object, kPercent),
        .zoom = GetParameter<NInt>(type, object, kZoom, kLensPart)};
  }

  // One call fills a pointer for each element. Each string belongs to the caller and is freed by
  // TakeString; an unset element is NULL and becomes nullopt.
  static std::array<std::optional<std::u16string>, 2> ReadNames(HNObject object) {
    NWChar* names[2] = {};
    EXPECT_EQ(NTypeGetParameterW(RecorderTypeOf(), object, 0, kNames, names), 0);
    return {testsupport::TakeString(names[0]), testsupport::TakeString(names[1])};
  }

  HNObject first_ = nullptr;
  HNObject second_ = nullptr;
};

// The literals pin what RecorderReset and LensReset write, so a new default there has to be
// entered here too.
TEST_F(ParameterResetCopy, DefaultsAreWhatANewObjectHolds) {
  const Snapshot defaults = Take(nullptr);
  EXPECT_EQ(defaults.label, u"untitled");
  EXPECT_EQ(defaults.input.level, 50);
  EXPECT_EQ(defaults.input.filter.enabled, NTrue);
  EXPECT_EQ(defaults.channels, (std::array<NInt, 3>{1, 2, 3}));
  // RecorderReset writes no names, so their default is the unset string.
  EXPECT_EQ(defaults.names[0], std::nullopt);
  EXPECT_EQ(defaults.percent, 50);
  // This default comes from LensReset: LensOf turns the NULL recorder into a NULL lens, and the
  // lens type answers with its own defaults.
  EXPECT_EQ(defaults.zoom, 2);
  EXPECT_TRUE(Take(first_) == defaults);
}

TEST_F(ParameterResetCopy, ResetRestoresEveryDefaultAndCallsTheTypeResetOnce) {
  ChangeEverything(first_, u"changed");
  // frames is read-only as a parameter, so the test writes the field itself.
  Fields(first_).frames = 9;
  sessions = 3;
  // Create has already reset the recorder, so the count is compared with its earlier value and not
  // with 1.
  const NInt resetsBefore = Fields(first_).resetCount;

  EXPECT_EQ(NObjectReset(first_), 0);

  EXPECT_TRUE(Take(first_) == Take(nullptr));
  EXPECT_EQ(Fields(first_).resetCount, resetsBefore + 1);
  // Read-only and static values belong to the type and the process.
  EXPECT_EQ(Fields(first_).frames, 9);
  EXPECT_EQ(sessions, 3);
}

TEST_F(ParameterResetCopy, ResetIsNotAChangeThatCanModifyGuards) {
  ChangeEverything(first_, u"changed");
  // RecorderCanModify refuses changes while busy is set, so the flag must follow the writes of
  // ChangeEverything.
  Fields(first_).busy = NTrue;
  EXPECT_EQ(NObjectReset(first_), 0);
  EXPECT_EQ(GetParameter<NInt>(first_, kLevel), 50);
}

TEST_F(ParameterResetCopy, ResetFailures) {
  EXPECT_EQ(NObjectReset(nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"hObject is NULL", u"hObject");
  // A type without parameters has nothing to reset.
  HNObject plain = nullptr;
  ASSERT_EQ(NObjectCreate(NObjectTypeOf(), &plain), 0);
  EXPECT_EQ(NObjectReset(plain), 0);
  NObjectFreeInstance(plain);
}

// Equal snapshots need both halves of the copy: the engine's plain values and strings, and the
// permille and lens values that RecorderCopy adds.
TEST_F(ParameterResetCopy, CopyTakesPlainValuesAndTheTypeCopiesTheRest) {
  ChangeEverything(first_, u"changed");
  Fields(first_).frames = 9;
  const Snapshot source = Take(first_);

  EXPECT_EQ(NObjectCopyParameters(second_, first_), 0);

  EXPECT_TRUE(Take(second_) == source);
  // The source holds 9, but a read-only value takes no part in the copy.
  EXPECT_EQ(Fields(second_).frames, 0);
  // The strings are the destination's own copies.
  EXPECT_NE(Fields(second_).label, Fields(first_).label);
  EXPECT_NE(Fields(second_).output.names[1], Fields(first_).output.names[1]);
  // Resetting the source replaces its strings, so a pointer shared with the destination would show
  // up in the comparison below.
  EXPECT_EQ(NObjectReset(first_), 0);
  EXPECT_TRUE(Take(second_) == source);
}

// Source and destination strings are the same pointers here, so a copy that freed the old ones
// before cloning would lose its source.
TEST_F(ParameterResetCopy, CopyOntoItselfKeepsTheValues) {
  ChangeEverything(first_, u"changed");
  const Snapshot before = Take(first_);
  EXPECT_EQ(NObjectCopyParameters(first_, first_), 0);
  EXPECT_TRUE(Take(first_) == before);
}

// RecorderCopy refuses a busy destination before it writes anything. The values and strings that
// the engine copies must not have changed the destination by then either.
TEST_F(ParameterResetCopy, ARefusedCopyLeavesTheDestinationAsItWas) {
  ChangeEverything(first_, u"source");
  ChangeEverything(second_, u"destination");
  // ChangeEverything gave both recorders the same numbers; this difference makes a partly copied
  // number visible, not just a copied string.
  ASSERT_EQ(SetParameter<NInt>(second_, kLevel, 11), 0);
  const Snapshot destination = Take(second_);
  Fields(second_).busy = NTrue;

  EXPECT_EQ(NObjectCopyParameters(second_, first_), -7);

  EXPECT_LAST_ERROR(-7, u"Attempted to execute operation that is not valid for the object", u"");
  EXPECT_TRUE(Take(second_) == destination);
}

#if defined(GLIMRA_TEST_SEAMS)
// The failing allocation is chosen by its number, so a change in the count or order of the copy's
// allocations moves the failure, and the 3 has to follow.
TEST_F(ParameterResetCopy, CopyRunningOutOfMemoryLeavesTheDestinationAsItWas) {
  ChangeEverything(first_, u"source");
  // Taken before the fault is armed, so that the strings allocated for reading cannot use up its
  // count.
  const Snapshot destination = Take(second_);
  // The staging buffer, the label's copy, then the first name fails.
  testsupport::FailCoreAllocationAt(3);
  EXPECT_EQ(NObjectCopyParameters(second_, first_), -4);
  EXPECT_TRUE(Take(second_) == destination);
}
#endif

TEST_F(ParameterResetCopy, CopyFailures) {
  EXPECT_EQ(NObjectCopyParameters(nullptr, first_), -11);
  EXPECT_LAST_ERROR(-11, u"hDestination is NULL", u"hDestination");
  EXPECT_EQ(NObjectCopyParameters(first_, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"hSource is NULL", u"hSource");
  // The lens is a valid object, but its type differs from that of the destination, and that alone
  // is refused.
  EXPECT_EQ(NObjectCopyParameters(first_, Fields(second_).lens), -10);
  EXPECT_LAST_ERROR(-10, u"hSource type is not the one that is expected", u"hSource");
}

// Descriptors whose values cannot be placed: a writable parameter with only
// a getter at place 0 (the object header), a value that runs past the end of
// the instance and a value type the engine does not know.
NResult ReadSeven(void*, void* pValue) {
  *static_cast<NInt*>(pValue) = 7;
  return N_OK;
}

enum : NInt { kGetterOnly = 1, kPastTheEnd = 2, kUnknownType = 3 };

constexpr NParameterDescriptor kMisplaced[] = {
    {.id = kGetterOnly, .valueType = N_VALUE_TYPE_INT32, .name = u"GetterOnly",
     .getter = ReadSeven},
    {.id = kPastTheEnd, .valueType = N_VALUE_TYPE_INT32, .name = u"PastTheEnd",
     .place = sizeof(NObject)},
    {.id = kUnknownType, .valueType = 77, .name = u"UnknownType", .place = sizeof(NObject)},
};
constexpr NParameterDescriptor kMisplacedRoot = {.childCount = 3, .children = kMisplaced};
constexpr NParameterSet kMisplacedParameters = {.root = &kMisplacedRoot};
// Two bytes follow the header, while an NInt takes four, so PastTheEnd starts inside the instance
// and ends two bytes beyond it.
constexpr NType kMisplacedType = {.name = u"Misplaced", .parentTypeOf = NObjectTypeOf,
                                  .instanceSize = sizeof(NObject) + 2,
                                  .parameters = &kMisplacedParameters};

TEST(MisplacedParameters, AreRefusedWithoutTouchingTheObject) {
  HNObject object = nullptr;
  ASSERT_EQ(NObjectCreate(&kMisplacedType, &object), 0);
  NInt value = 1;
  // The getter supplies the value, so reading does not depend on place.
  EXPECT_EQ(NObjectGetParameterW(object, kGetterOnly, &value), 0);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(NObjectSetParameterW(object, kGetterOnly, &value), -10);
  EXPECT_LAST_ERROR(-10, u"The parameter's descriptor does not fit its type", u"");
  // A store at place 0 would have gone into the header, which holds the type pointer.
  EXPECT_EQ(object->type, &kMisplacedType);
  EXPECT_EQ(NObjectSetParameterW(object, kPastTheEnd, &value), -10);
  EXPECT_EQ(NObjectGetParameterW(object, kPastTheEnd, &value), -10);
  EXPECT_EQ(NObjectGetParameterW(object, kUnknownType, &value), -10);
  // Reset and copy work on the whole object, so descriptors that do not fit make them fail as a
  // whole.
  EXPECT_EQ(NObjectReset(object), -10);
  EXPECT_EQ(NObjectCopyParameters(object, object), -10);
  NObjectFreeInstance(object);
}

}  // namespace
