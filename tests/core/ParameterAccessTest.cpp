// Reading and setting parameters through the descriptors of the recorder
// type: places in nested groups, bounds, names, strings, arrays, hooks,
// static and read-only parameters, the can-modify check, parts, keys and the
// type's defaults behind a NULL handle.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>

#include "NParameters.h"
#include "core/ParameterTestSupport.h"
#include "core/RecorderType.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

namespace {

using namespace recorder;
using testsupport::GetParameter;
using testsupport::GetTextA;
using testsupport::GetTextW;
using testsupport::SetParameter;

// Gives each test a new recorder in its default state. The session count lives outside the object,
// so recreating the recorder does not reset it; it is cleared both before and after a test to keep
// values from leaking into others.
class ParameterAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Create(&object_), 0);
    sessions = 0;
  }
  void TearDown() override {
    NObjectFree(object_);
    sessions = 0;
  }

  // Direct access to the recorder's storage, bypassing bounds, hooks and the can-modify check.
  // Tests use it to confirm where a value landed or to prepare a state that setters would refuse.
  Recorder& fields() { return Fields(object_); }

  // Checks that lowest and highest are accepted and the values just outside
  // them refused, leaving the last accepted value.
  template <typename T>
  void ExpectInclusiveBounds(NInt id, T lowest, T highest, T belowLowest, T aboveHighest) {
    // The trace adds the parameter id to failures, since several calls share these lines.
    SCOPED_TRACE(id);
    EXPECT_EQ(SetParameter(object_, id, lowest), 0);
    EXPECT_EQ(GetParameter<T>(object_, id), lowest);
    EXPECT_EQ(SetParameter(object_, id, highest), 0);
    // Both values are tried after highest was stored, so the final read shows that neither refusal
    // changed it. For kVolume they are 201 and 255, both above the limit, because a byte has
    // nothing below 0.
    for (T outside : {belowLowest, aboveHighest}) {
      EXPECT_EQ(SetParameter(object_, id, outside), -12);
      EXPECT_LAST_ERROR(-12, u"pValue is out of range", u"pValue");
    }
    EXPECT_EQ(GetParameter<T>(object_, id), highest);
  }

  HNObject object_ = nullptr;
};

TEST_F(ParameterAccess, ValuesAreStoredAtTheirPlacesInNestedGroups) {
  EXPECT_EQ(SetParameter<NInt>(object_, kLevel, 80), 0);
  EXPECT_EQ(SetParameter<NInt>(object_, kFilterCutoff, 12), 0);
  EXPECT_EQ(SetParameter<NBool>(object_, kFilterEnabled, NFalse), 0);
  EXPECT_EQ(SetParameter<std::int16_t>(object_, kBalance, -3), 0);
  EXPECT_EQ(SetParameter<NByte>(object_, kVolume, 9), 0);

  EXPECT_EQ(fields().input.level, 80);
  EXPECT_EQ(fields().input.filter.cutoff, 12);
  EXPECT_EQ(fields().input.filter.enabled, NFalse);
  EXPECT_EQ(fields().output.balance, -3);
  EXPECT_EQ(fields().output.volume, 9);
  // Neighbours keep their values.
  EXPECT_EQ(fields().input.gain, 1.0F);
  EXPECT_EQ(fields().output.flags, 0);
  // Writing the field directly tests the read path alone, without relying on a setter that might
  // use the same wrong place.
  fields().input.threshold = -0.5;
  EXPECT_EQ(GetParameter<double>(object_, kThreshold), -0.5);
}

TEST_F(ParameterAccess, BoundsAreInclusiveForEveryValueType) {
  ExpectInclusiveBounds<NInt>(kLevel, 0, 100, -1, 101);
  // nextafter gives the closest representable neighbour, so even the smallest step past a bound
  // has to be refused.
  ExpectInclusiveBounds<float>(kGain, 0.5F, 4.0F, std::nextafter(0.5F, 0.0F),
                               std::nextafter(4.0F, 5.0F));
  ExpectInclusiveBounds<double>(kThreshold, -1.0, 1.0, std::nextafter(-1.0, -2.0),
                                std::nextafter(1.0, 2.0));
  ExpectInclusiveBounds<std::int16_t>(kBalance, -10, 10, -11, 11);
  // One bound only.
  ExpectInclusiveBounds<NByte>(kVolume, 0, 200, 201, 255);
  // The cutoff has a lower bound only: the largest NInt is accepted while -1 is refused.
  EXPECT_EQ(SetParameter<NInt>(object_, kFilterCutoff, std::numeric_limits<NInt>::max()), 0);
  EXPECT_EQ(SetParameter<NInt>(object_, kFilterCutoff, -1), -12);
}

TEST_F(ParameterAccess, NotANumberLiesOutsideEveryBound) {
  // Both NaN < minimum and NaN > maximum are false, so a check that only refuses values found
  // outside would let NaN in. It has to be refused as not lying inside, and the defaults must
  // survive.
  EXPECT_EQ(SetParameter(object_, kGain, std::numeric_limits<float>::quiet_NaN()), -12);
  EXPECT_EQ(SetParameter(object_, kThreshold, std::numeric_limits<double>::quiet_NaN()), -12);
  EXPECT_EQ(fields().input.gain, 1.0F);
  EXPECT_EQ(fields().input.threshold, 0.25);
}

TEST_F(ParameterAccess, EveryElementOfAnArrayIsCheckedBeforeAnyIsStored) {
  const std::array<NInt, 3> accepted = {0, 8, 4};
  EXPECT_EQ(NObjectSetParameterW(object_, kChannels, accepted.data()), 0);
  // The first two elements are valid and only the last exceeds the maximum of 8. Storing while
  // checking would leave 1, 2 behind; the read must still give 0, 8, 4.
  const std::array<NInt, 3> lastOutside = {1, 2, 9};
  EXPECT_EQ(NObjectSetParameterW(object_, kChannels, lastOutside.data()), -12);
  std::array<NInt, 3> read = {};
  EXPECT_EQ(NObjectGetParameterW(object_, kChannels, read.data()), 0);
  EXPECT_EQ(read, accepted);
}

TEST_F(ParameterAccess, AnEnumerationTakesOnlyNamedValues) {
  EXPECT_EQ(SetParameter<NUInt>(object_, kMode, 20), 0);
  // 5 lies between the named values 10 and 20 but is not one itself. The failure has its own code,
  // -16, distinct from the -12 of a range error.
  EXPECT_EQ(SetParameter<NUInt>(object_, kMode, 5), -16);
  EXPECT_LAST_ERROR(-16, u"Argument is an invalid enum value", u"pValue");
  EXPECT_EQ(fields().input.mode, 20u);
  // An int32 with names takes combinations of them, as a bit set does.
  EXPECT_EQ(SetParameter<NInt>(object_, kFlags, 3), 0);
  EXPECT_EQ(fields().output.flags, 3);
}

TEST_F(ParameterAccess, StringsCrossAsNewCopiesInWideAndNarrowForms) {
  // A string parameter is passed as the address of a string pointer, so the value argument has one
  // more level of indirection than the text itself.
  const NWChar* wide = u"K\u00fcche";
  EXPECT_EQ(NObjectSetParameterW(object_, kLabel, &wide), 0);
  // The stored pointer must differ from the caller's, otherwise the recorder would depend on
  // memory it does not own.
  EXPECT_NE(fields().label, wide);
  EXPECT_EQ(GetTextW(RecorderTypeOf(), object_, kLabel), u"K\u00fcche");
  // Narrow text is UTF-8, so U+00FC becomes the two bytes C3 BC. The literal is split because the
  // following "c" is a hex digit and would otherwise be read as part of the escape.
  EXPECT_EQ(GetTextA(RecorderTypeOf(), object_, kLabel), "K\xc3\xbc" "che");

  const NAChar* narrow = "Hall \xe2\x82\xac";
  EXPECT_EQ(NTypeSetParameterA(RecorderTypeOf(), object_, 0, kLabel, &narrow), 0);
  EXPECT_EQ(GetTextW(RecorderTypeOf(), object_, kLabel), u"Hall \u20ac");

  // Null is a value of its own: it replaces the old text and reads back as no string, not as an
  // empty one.
  const NWChar* none = nullptr;
  EXPECT_EQ(NObjectSetParameterW(object_, kLabel, &none), 0);
  EXPECT_EQ(GetTextW(RecorderTypeOf(), object_, kLabel), std::nullopt);
  EXPECT_EQ(GetTextA(RecorderTypeOf(), object_, kLabel), std::nullopt);
}

TEST_F(ParameterAccess, StringArraysCrossElementByElement) {
  // The value is the array itself, one pointer per element, and a null element is kept as null
  // beside a real string.
  const NAChar* narrow[2] = {"left", nullptr};
  EXPECT_EQ(NTypeSetParameterA(RecorderTypeOf(), object_, 0, kNames, narrow), 0);
  NWChar* wide[2] = {};
  EXPECT_EQ(NObjectGetParameterW(object_, kNames, wide), 0);
  EXPECT_EQ(testsupport::TakeString(wide[0]), u"left");
  EXPECT_EQ(wide[1], nullptr);

  const NWChar* replacement[2] = {u"front", u"rear"};
  EXPECT_EQ(NObjectSetParameterW(object_, kNames, replacement), 0);
  NAChar* read[2] = {};
  EXPECT_EQ(NTypeGetParameterA(RecorderTypeOf(), object_, 0, kNames, read), 0);
  EXPECT_EQ(testsupport::TakeString(read[0]), "front");
  EXPECT_EQ(testsupport::TakeString(read[1]), "rear");
}

#if defined(GLIMRA_TEST_SEAMS)
TEST_F(ParameterAccess, AFailedStringCopyLeavesTheOldStrings) {
  const NWChar* names[2] = {u"front", u"rear"};
  ASSERT_EQ(NObjectSetParameterW(object_, kNames, names), 0);
  const NWChar* replacement[2] = {u"up", u"down"};
  // The copy array, the first copy, then the second copy fails.
  testsupport::FailCoreAllocationAt(3);
  // "up" has already been copied when the second copy fails, yet both old names remain. The new
  // strings may only replace the old ones once every copy has succeeded.
  EXPECT_EQ(NObjectSetParameterW(object_, kNames, replacement), -4);
  EXPECT_EQ(std::u16string(fields().output.names[0]), u"front");
  EXPECT_EQ(std::u16string(fields().output.names[1]), u"rear");
  // A narrow read whose conversion fails hands out nothing.
  NAChar* read[2] = {reinterpret_cast<NAChar*>(1), reinterpret_cast<NAChar*>(1)};
  // The slots were given non-null dummies so that the cleared first slot is visible; a caller must
  // never receive a pointer it might try to free after a failure.
  testsupport::FailCoreAllocationAt(5);
  EXPECT_EQ(NTypeGetParameterA(RecorderTypeOf(), object_, 0, kNames, read), -4);
  EXPECT_EQ(read[0], nullptr);
}
#endif

TEST_F(ParameterAccess, HooksReplaceThePlainReadAndStoreAfterTheBoundsCheck) {
  // The hooks convert between percent outside and permille inside: 30 is stored as 300 and read
  // back as 30.
  EXPECT_EQ(SetParameter<NInt>(object_, kPercent, 30), 0);
  EXPECT_EQ(fields().permille, 300);
  EXPECT_EQ(GetParameter<NInt>(object_, kPercent), 30);
  // The limit applies to the caller's value before the hook runs, so 101 is refused and permille
  // stays 300 instead of becoming 1010.
  EXPECT_EQ(SetParameter<NInt>(object_, kPercent, 101), -12);
  EXPECT_EQ(fields().permille, 300);
}

TEST_F(ParameterAccess, ReadOnlyParametersAreReadButNeverSet) {
  // The field is filled directly because the parameter functions offer no way to set it.
  fields().frames = 9;
  EXPECT_EQ(GetParameter<NInt>(object_, kFrames), 9);
  EXPECT_EQ(SetParameter<NInt>(object_, kFrames, 1), -101);
  EXPECT_LAST_ERROR(-101, u"Attempted to set read-only parameter", u"parameterId");
  EXPECT_EQ(fields().frames, 9);
}

TEST_F(ParameterAccess, TheReadOnlyKeyAnswersTheAttribute) {
  struct Case {
    NInt id;
    NBool readOnly;
  };
  // The ids cover a plain, a hooked, a static and a string parameter besides the read-only one;
  // having hooks or being static does not make a parameter read-only.
  for (const Case& c : {Case{kFrames, NTrue}, Case{kLevel, NFalse}, Case{kPercent, NFalse},
                        Case{kSessions, NFalse}, Case{kLabel, NFalse}}) {
    // The answer comes from the descriptor, so it must be the same with and without an object. The
    // cast gives both list elements one type, which the loop needs to deduce the list.
    for (HNObject object : {object_, static_cast<HNObject>(nullptr)}) {
      NBool readOnly = -1;
      EXPECT_EQ(NTypeGetParameterW(RecorderTypeOf(), object, 0, N_PARAMETER_READ_ONLY_KEY(c.id),
                                   &readOnly), 0);
      EXPECT_EQ(readOnly, c.readOnly) << c.id;
    }
  }
  NBool readOnly = -1;
  EXPECT_EQ(NObjectGetParameterW(object_, N_PARAMETER_READ_ONLY_KEY(kFrames), &readOnly), 0);
  EXPECT_EQ(readOnly, NTrue);
  // The key is still tied to a real parameter: an unknown id gives -100, just as it does for a
  // plain read.
  EXPECT_EQ(NObjectGetParameterW(object_, N_PARAMETER_READ_ONLY_KEY(999), &readOnly), -100);
}

TEST_F(ParameterAccess, AStaticParameterLivesOutsideTheObject) {
  EXPECT_EQ(SetParameter<NInt>(object_, kSessions, 4), 0);
  EXPECT_EQ(sessions, 4);
  const NInt five = 5;
  // No object is needed to set a static value, and the change is seen both through the type and
  // through an existing recorder.
  EXPECT_EQ(NTypeSetParameterW(RecorderTypeOf(), nullptr, 0, kSessions, &five), 0);
  EXPECT_EQ(GetParameter<NInt>(RecorderTypeOf(), nullptr, kSessions), 5);
  EXPECT_EQ(GetParameter<NInt>(object_, kSessions), 5);
  const NInt negative = -1;
  // Bounds still hold without an object.
  EXPECT_EQ(NTypeSetParameterW(RecorderTypeOf(), nullptr, 0, kSessions, &negative), -12);
}

TEST_F(ParameterAccess, CanModifyIsAskedFirstAndItsRefusalReturned) {
  // Setting busy makes the recorder's can-modify check refuse. lastCanModify records the ids it
  // was asked about, which shows that the check ran and what it was given.
  fields().busy = NTrue;
  EXPECT_EQ(SetParameter<NInt>(object_, kLevel, 60), -7);
  EXPECT_LAST_ERROR(-7, u"Attempted to execute operation that is not valid for the object", u"");
  EXPECT_EQ(lastCanModify.partId, 0);
  EXPECT_EQ(lastCanModify.parameterId, kLevel);
  EXPECT_EQ(fields().input.level, 50);
  // Before the id is looked up and before parts are reached.
  EXPECT_EQ(SetParameter<NInt>(object_, 999, 1), -7);
  // The recorder is asked about the change to its lens, with both the part and the inner parameter
  // id. An inner object thus cannot be changed through a busy outer one. The unknown id 999 above
  // likewise gives -7, not the -100 of a failed lookup.
  EXPECT_EQ(NObjectSetParameterWithPartW(object_, kLensPart, kZoom, &fields().input.level), -7);
  EXPECT_EQ(lastCanModify.partId, kLensPart);
  EXPECT_EQ(lastCanModify.parameterId, kZoom);
  // Reading is not a change.
  EXPECT_EQ(GetParameter<NInt>(object_, kLevel), 50);
}

TEST_F(ParameterAccess, APartForwardsToItsInnerObject) {
  const NInt zoom = 5;
  EXPECT_EQ(NObjectSetParameterWithPartW(object_, kLensPart, kZoom, &zoom), 0);
  // Reading the inner lens directly proves that the value reached it and was not kept in the
  // recorder.
  EXPECT_EQ(reinterpret_cast<Lens*>(fields().lens)->zoom, 5);
  EXPECT_EQ(GetParameter<NInt>(RecorderTypeOf(), object_, kZoom, kLensPart), 5);
  const NInt tooFar = 11;
  // The inner type's own bounds apply, so 11 is refused and the read below still gives 5.
  EXPECT_EQ(NTypeSetParameterA(RecorderTypeOf(), object_, kLensPart, kZoom, &tooFar), -12);
  NInt read = 0;
  EXPECT_EQ(NTypeGetParameterA(RecorderTypeOf(), object_, kLensPart, kZoom, &read), 0);
  EXPECT_EQ(read, 5);
  // Without an object the part gives the inner type's default.
  EXPECT_EQ(GetParameter<NInt>(RecorderTypeOf(), nullptr, kZoom, kLensPart), 2);
  EXPECT_EQ(NObjectSetParameterWithPartW(object_, 2, kZoom, &zoom), -10);
  EXPECT_LAST_ERROR(-10, u"partId is invalid", u"partId");
  // Part ids belong to the type that defines them: the lens has no such part, so the id that is
  // valid for a recorder is refused here.
  EXPECT_EQ(NTypeGetParameterW(LensTypeOf(), fields().lens, kLensPart, kZoom, &read), -10);
}

TEST_F(ParameterAccess, ANullHandleReadsTheTypeDefaults) {
  // The object's level is moved to 80 first, so reading 50 below can only come from the type and
  // not from some live recorder.
  EXPECT_EQ(SetParameter<NInt>(object_, kLevel, 80), 0);
  EXPECT_EQ(GetParameter<NInt>(RecorderTypeOf(), nullptr, kLevel), 50);
  EXPECT_EQ(GetParameter<NUInt>(RecorderTypeOf(), nullptr, kMode), 10u);
  EXPECT_EQ(GetParameter<NInt>(RecorderTypeOf(), nullptr, kFilterCutoff), 0);
  // The hooked parameter also has a default in its outer unit, percent, although there is no
  // object whose permille could be converted.
  EXPECT_EQ(GetParameter<NInt>(RecorderTypeOf(), nullptr, kPercent), 50);
  EXPECT_EQ(GetTextW(RecorderTypeOf(), nullptr, kLabel), u"untitled");
  EXPECT_EQ(GetTextA(RecorderTypeOf(), nullptr, kLabel), "untitled");
  // Only static values exist without an object to be set.
  const NInt level = 60;
  // 60 is within the bounds, so the refusal is due to the missing object alone.
  EXPECT_EQ(NTypeSetParameterW(RecorderTypeOf(), nullptr, 0, kLevel, &level), -11);
  EXPECT_LAST_ERROR(-11, u"hObject is NULL", u"hObject");
}

TEST_F(ParameterAccess, ArgumentFailures) {
  NInt value = 0;
  HNObject object = object_;
  // Each call is wrapped in a function so that it runs inside the loop, directly before its error
  // is checked. Made while building the table, the calls would overwrite one another's last error.
  struct Case {
    std::function<NResult()> call;
    NResult code;
    const char16_t* message;
    const char16_t* paramName;
  };
  // Two kinds of bad id are told apart. An id that names no value, such as 999 or the group
  // kInput, gives -100; a key with unsupported extra bits gives -10. The read-only key falls in
  // the second kind when setting, as it can only be read.
  const Case cases[] = {
      {[&] { return NTypeGetParameterW(nullptr, object, 0, kLevel, &value); }, -11,
       u"hType is NULL", u"hType"},
      {[&] { return NTypeSetParameterA(nullptr, object, 0, kLevel, &value); }, -11,
       u"hType is NULL", u"hType"},
      {[&] { return NTypeGetParameterW(RecorderTypeOf(), object, 0, kLevel, nullptr); }, -11,
       u"pValue is NULL", u"pValue"},
      {[&] { return NTypeSetParameterW(LensTypeOf(), object, 0, kZoom, &value); }, -10,
       u"hObject type is not the one that is expected", u"hObject"},
      {[&] { return NObjectGetParameterW(nullptr, kLevel, &value); }, -11, u"hObject is NULL",
       u"hObject"},
      {[&] { return NObjectSetParameterW(nullptr, kLevel, &value); }, -11, u"hObject is NULL",
       u"hObject"},
      {[&] { return NObjectGetParameterW(object, 999, &value); }, -100, u"Invalid parameter Id",
       u"parameterId"},
      // Groups hold no value.
      {[&] { return NObjectGetParameterW(object, kInput, &value); }, -100,
       u"Invalid parameter Id", u"parameterId"},
      {[&] { return NObjectGetParameterW(object, 0x01000000 | kLevel, &value); }, -10,
       u"parameterKey is invalid", u"parameterKey"},
      {[&] { return NObjectSetParameterW(object, N_PARAMETER_READ_ONLY_KEY(kLevel), &value); },
       -10, u"parameterKey is invalid", u"parameterKey"},
  };
  for (const Case& c : cases) {
    // The expected message identifies the failing row, as the rows have no names of their own.
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.message)));
    EXPECT_EQ(c.call(), c.code);
    EXPECT_LAST_ERROR(c.code, c.message, c.paramName);
  }
}

}  // namespace
