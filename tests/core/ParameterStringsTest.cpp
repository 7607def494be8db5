// NObjectFreeInstance frees the string parameters an object owns and leaves
// the others to the type. The sanitizers judge the outcome: a string left
// behind is a leak, a string freed that the type keeps is a double free when
// the test releases it.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "NErrors.h"
#include "NMemory.h"
#include "NObject.h"
#include "NStrings.h"

namespace {

// The header has to stay first, because the tests cast between HNObject and Settings*.
// NObjectFreeInstance is expected to free owned, names and group.nested, and to leave withSetter,
// staticText and readOnly.
struct Settings {
  NObject header;
  NWChar* owned;
  NWChar* withSetter;
  NWChar* staticText;
  NWChar* readOnly;
  NWChar* names[3];
  NInt number;
  struct {
    NInt level;
    NWChar* nested;
  } group;
};

// The presence of a setter is what matters: it marks the string as kept by the type. The tests
// fill the field directly.
NResult IgnoreValue(void*, const void*) { return N_OK; }
// Storage of the static parameter. The staticText field at that descriptor's place is therefore
// not its value, and the engine must not free it.
NWChar* staticValue = nullptr;

// These places count from the start of group. Nested follows an NInt that is padded to pointer
// alignment, hence sizeof(void*), which is 8 on a 64-bit platform.
constexpr NParameterDescriptor kGroupChildren[] = {
    {.id = 11, .valueType = N_VALUE_TYPE_INT32, .name = u"Level", .place = 0},
    {.id = 12, .valueType = N_VALUE_TYPE_STRING, .name = u"Nested", .place = sizeof(void*)},
};

// With a shift of 8, a member at offset 24 gets place 32; counted from 8 bytes below the instance,
// that is offset 24 again.
constexpr NUInt Place(NUInt shift, std::size_t offset) {
  return shift + static_cast<NUInt>(offset);
}

// The top-level parameters with places counted from a base `shift` bytes
// below the instance, as a type with that parameterBaseOffset has them.
constexpr std::array<NParameterDescriptor, 7> TopLevel(NUInt shift) {
  // The shift applies to the top level alone. Children count from their group, so both sets can
  // share kGroupChildren.
  return {{
      {.id = 1, .valueType = N_VALUE_TYPE_STRING, .name = u"Owned",
       .place = Place(shift, offsetof(Settings, owned))},
      {.id = 2, .valueType = N_VALUE_TYPE_STRING, .name = u"WithSetter",
       .place = Place(shift, offsetof(Settings, withSetter)), .setter = IgnoreValue},
      {.id = 3, .valueType = N_VALUE_TYPE_STRING, .isStatic = 1, .name = u"Static",
       .place = Place(shift, offsetof(Settings, staticText)), .staticValue = &staticValue},
      {.id = 4, .valueType = N_VALUE_TYPE_STRING, .isReadOnly = 1, .name = u"ReadOnly",
       .place = Place(shift, offsetof(Settings, readOnly))},
      {.id = 5, .valueType = N_VALUE_TYPE_STRING | N_VALUE_TYPE_ARRAY_FLAG, .name = u"Names",
       .place = Place(shift, offsetof(Settings, names)), .arrayLength = 3},
      {.id = 6, .valueType = N_VALUE_TYPE_INT32, .name = u"Number",
       .place = Place(shift, offsetof(Settings, number))},
      {.id = 10, .name = u"Group", .place = Place(shift, offsetof(Settings, group)), .childCount = 2,
       .children = kGroupChildren},
  }};
}

constexpr auto kTopLevel = TopLevel(0);
// The 8 must equal the parameterBaseOffset of kShiftedSettingsType, or the places would miss their
// members by the difference.
constexpr auto kShiftedTopLevel = TopLevel(8);
constexpr NParameterDescriptor kRoot = {.childCount = static_cast<NInt>(kTopLevel.size()),
                                        .children = kTopLevel.data()};
constexpr NParameterDescriptor kShiftedRoot = {.childCount = static_cast<NInt>(kShiftedTopLevel.size()),
                                               .children = kShiftedTopLevel.data()};
constexpr NParameterSet kParameters = {.root = &kRoot};
constexpr NParameterSet kShiftedParameters = {.root = &kShiftedRoot};

// The strings the type keeps, as dispose found them.
struct Kept {
  NWChar* withSetter;
  NWChar* staticText;
  NWChar* readOnly;
} kept;

void SettingsDispose(HNObject hObject) {
  const Settings* settings = reinterpret_cast<Settings*>(hObject);
  // The pointers are saved before the instance is freed, since the fields cannot be read
  // afterwards.
  kept = {settings->withSetter, settings->staticText, settings->readOnly};
  NObjectFreeInstance(hObject);
}

HNType FreeStanding() { return NObjectTypeOf(); }

constexpr NType kSettingsType = {.name = u"Settings", .parentTypeOf = FreeStanding,
                                 .instanceSize = sizeof(Settings), .dispose = SettingsDispose,
                                 .parameters = &kParameters};
constexpr NType kShiftedSettingsType = {.name = u"ShiftedSettings", .parentTypeOf = FreeStanding,
                                        .instanceSize = sizeof(Settings),
                                        .parameterBaseOffset = 8, .dispose = SettingsDispose,
                                        .parameters = &kShiftedParameters};

// Makes a heap copy, because the strings are later released by the engine or by NFree, which a
// literal would not survive.
NWChar* Text(const NWChar* text) {
  NWChar* copy = nullptr;
  EXPECT_EQ(NStrCloneW(text, &copy), 0);
  return copy;
}

// Runs each test for both types, so the same ownership rules are checked with and without a base
// offset.
class ParameterStrings : public ::testing::TestWithParam<HNType> {};

TEST_P(ParameterStrings, OwnedStringsAreFreedAndKeptOnesLeftToTheType) {
  HNObject object = nullptr;
  ASSERT_EQ(NObjectCreate(GetParam(), &object), 0);
  auto* settings = reinterpret_cast<Settings*>(object);
  settings->owned = Text(u"owned");
  settings->withSetter = Text(u"with setter");
  settings->staticText = Text(u"static");
  settings->readOnly = Text(u"read-only");
  // The loop variable is a reference, so the copies land in the object's own slots.
  for (NWChar*& name : settings->names) name = Text(u"name");
  // A nonzero number would be freed as a pointer if the engine took this place for a string.
  settings->number = 7;
  settings->group.nested = Text(u"nested");
  const Kept expected = {settings->withSetter, settings->staticText, settings->readOnly};

  NObjectFree(object);

  EXPECT_EQ(kept.withSetter, expected.withSetter);
  EXPECT_EQ(kept.staticText, expected.staticText);
  EXPECT_EQ(kept.readOnly, expected.readOnly);
  NFree(kept.withSetter);
  NFree(kept.staticText);
  NFree(kept.readOnly);
}

TEST_P(ParameterStrings, EmptySlotsAreAccepted) {
  HNObject object = nullptr;
  ASSERT_EQ(NObjectCreate(GetParam(), &object), 0);
  NObjectFree(object);
  // kept is shared by the tests and may still hold an earlier pointer, so NULL shows that dispose
  // ran and found an empty slot.
  EXPECT_EQ(kept.withSetter, nullptr);
}

INSTANTIATE_TEST_SUITE_P(BaseOffsets, ParameterStrings,
                         ::testing::Values(&kSettingsType, &kShiftedSettingsType));

}  // namespace
