/*
 * Tests object creation, disposal, type checks and ownership on a small set of static type
 * descriptors. Creation takes a descriptor and returns an instance whose header holds its type and
 * owner; type tests then climb from that type through the parentTypeOf functions. Freeing goes
 * through the type's dispose hook, which here bumps a shared counter, so the tests can tell a real
 * release from a call that did nothing. The fixture resets that counter before each of its tests.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "nbase/NObjectHelpers.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

namespace {

// A small hierarchy: Base, its children SiblingA and SiblingB, and Sub, a
// child of SiblingA. Every dispose counts its calls.
int disposeCount = 0;

// The hook must release the memory itself, because NObjectFree leaves that to dispose. Counting
// happens before the release and does not touch the object.
void CountingDispose(HNObject hObject) {
  ++disposeCount;
  NObjectFreeInstance(hObject);
}

// Descriptors refer to their parent by function, not by pointer, so these two must be declared
// before the tables that use them.
HNType BaseTypeOf();
HNType SiblingATypeOf();

constinit const NType kBaseType = {.name = u"Base", .parentTypeOf = NObjectTypeOf,
                                   .instanceSize = sizeof(NObject), .dispose = CountingDispose};
constinit const NType kSiblingAType = {.name = u"SiblingA", .parentTypeOf = BaseTypeOf,
                                       .instanceSize = sizeof(NObject) + 8,
                                       .dispose = CountingDispose};
constinit const NType kSiblingBType = {.name = u"SiblingB", .parentTypeOf = BaseTypeOf,
                                       .instanceSize = sizeof(NObject), .dispose = CountingDispose};
// instanceSize covers the header and inherited fields too: the 16 bytes after NObject include the
// 8 that SiblingA already has.
constinit const NType kSubType = {.name = u"Sub", .parentTypeOf = SiblingATypeOf,
                                  .instanceSize = sizeof(NObject) + 16,
                                  .dispose = CountingDispose};
// A type whose objects are never freed free-standing.
constinit const NType kNoDisposeType = {.name = u"NoDispose", .parentTypeOf = NObjectTypeOf,
                                        .instanceSize = sizeof(NObject)};

HNType BaseTypeOf() { return &kBaseType; }
HNType SiblingATypeOf() { return &kSiblingAType; }

class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { disposeCount = 0; }

  // Reports a failed creation without ending the test, because a fatal assertion cannot be used in
  // a function that returns a value. The caller owns the result.
  HNObject Create(HNType type) {
    HNObject object = nullptr;
    EXPECT_EQ(NObjectCreate(type, &object), 0);
    return object;
  }
};

TEST_F(ObjectTest, CreateGivesAZeroFilledFreeStandingObject) {
  HNObject object = Create(&kSubType);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->type, &kSubType);
  EXPECT_EQ(object->owner, nullptr);
  // object + 1 steps over the NObject header to the 16 bytes that kSubType adds, which must all
  // start as zero.
  const auto* fields = reinterpret_cast<const NByte*>(object + 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(fields[i], 0) << i;
  NObjectFree(object);
  EXPECT_EQ(disposeCount, 1);

  HNObject bare = Create(NObjectTypeOf());
  EXPECT_EQ(bare->type, NObjectTypeOf());
  EXPECT_EQ(bare->owner, nullptr);
  NObjectFreeInstance(bare);
}

TEST_F(ObjectTest, CreateRefusesNullArgumentsAndReportsOutOfMemory) {
  // Starting from a non-null dummy shows that a failed creation clears the output variable and
  // doesn't merely leave it alone.
  HNObject object = reinterpret_cast<HNObject>(1);
  EXPECT_EQ(NObjectCreate(nullptr, &object), -11);
  EXPECT_LAST_ERROR(-11, u"pType is NULL", u"pType");
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(NObjectCreate(&kBaseType, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"ppObject is NULL", u"ppObject");
#if defined(GLIMRA_TEST_SEAMS)
  object = reinterpret_cast<HNObject>(1);
  testsupport::FailCoreAllocationAt(1);
  EXPECT_EQ(NObjectCreate(&kBaseType, &object), -4);
  EXPECT_EQ(object, nullptr);
#endif
}

TEST_F(ObjectTest, FreeDisposesOnlyFreeStandingObjects) {
  NObjectFree(nullptr);
  HNObject owner = Create(&kBaseType);
  HNObject owned = Create(&kSiblingBType);
  HNObject self = Create(&kSiblingBType);
  // Owners are set by hand here to isolate the check in NObjectFree. Any non-null owner blocks the
  // release, even when an object is its own owner.
  owned->owner = owner;
  self->owner = self;
  NObjectFree(owned);
  NObjectFree(self);
  EXPECT_EQ(disposeCount, 0);

  HNObject neverDisposed = Create(&kNoDisposeType);
  // Without a dispose hook NObjectFree leaves the object alive, so the direct NObjectFreeInstance
  // below is still valid and is what releases it.
  NObjectFree(neverDisposed);
  EXPECT_EQ(disposeCount, 0);
  NObjectFreeInstance(neverDisposed);

  // Clearing the owners makes both objects free-standing again. With the owner object that makes
  // three disposals, none of which happened earlier.
  owned->owner = nullptr;
  self->owner = nullptr;
  NObjectFree(owned);
  NObjectFree(self);
  NObjectFree(owner);
  EXPECT_EQ(disposeCount, 3);
}

TEST_F(ObjectTest, TypeTestsFollowTheParentChain) {
  // The wanted type is the possible ancestor and the candidate is where the climb starts. Sub
  // reaches SiblingA, Base and the root, but not SiblingB; a type counts as its own base, and a
  // null candidate matches nothing.
  struct Case {
    HNType wanted;
    HNType candidate;
    NBool expected;
  } const cases[] = {
      {NObjectTypeOf(), &kSubType, 1},   {NObjectTypeOf(), NObjectTypeOf(), 1},
      {&kBaseType, &kSubType, 1},        {&kSiblingAType, &kSubType, 1},
      {&kSubType, &kSubType, 1},         {&kSiblingBType, &kSubType, 0},
      {&kSiblingAType, &kSiblingBType, 0}, {&kSubType, &kBaseType, 0},
      {&kBaseType, NObjectTypeOf(), 0},  {&kBaseType, nullptr, 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // -1 is neither answer, so a call that succeeds without writing its result is caught.
    NBool isBase = -1;
    EXPECT_EQ(NTypeIsBaseOf(c.wanted, c.candidate, &isBase), 0);
    EXPECT_EQ(isBase, c.expected) << "case " << i;
    // The null candidate applies only to the type-to-type test, as no object can be created from
    // it.
    if (c.candidate == nullptr) continue;
    HNObject object = Create(c.candidate);
    NBool isInstance = -1;
    EXPECT_EQ(NTypeIsInstanceOfType(c.wanted, object, &isInstance), 0);
    EXPECT_EQ(isInstance, c.expected) << "case " << i;
    EXPECT_EQ(NTypeIsInstanceOfTypeInternal(c.wanted, object), c.expected) << "case " << i;
    NObjectFreeInstance(object);
  }
}

TEST_F(ObjectTest, TypeTestsRefuseNullArguments) {
  NBool value = -1;
  // A null object is a valid question with the answer 0, whereas a null type or a null result
  // pointer is an error.
  EXPECT_EQ(NTypeIsInstanceOfType(&kBaseType, nullptr, &value), 0);
  EXPECT_EQ(value, 0);

  EXPECT_EQ(NTypeIsInstanceOfType(nullptr, nullptr, &value), -11);
  EXPECT_LAST_ERROR(-11, u"hType is NULL", u"hType");
  EXPECT_EQ(NTypeIsInstanceOfType(&kBaseType, nullptr, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pValue is NULL", u"pValue");
  EXPECT_EQ(NTypeIsBaseOf(nullptr, &kBaseType, &value), -11);
  EXPECT_LAST_ERROR(-11, u"hType is NULL", u"hType");
  EXPECT_EQ(NTypeIsBaseOf(&kBaseType, &kBaseType, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pValue is NULL", u"pValue");

  HNType type = nullptr;
  EXPECT_EQ(NObjectGetType(nullptr, &type), -11);
  EXPECT_LAST_ERROR(-11, u"hObject is NULL", u"hObject");
  HNObject object = Create(&kSiblingAType);
  EXPECT_EQ(NObjectGetType(object, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pValue is NULL", u"pValue");
  EXPECT_EQ(NObjectGetType(object, &type), 0);
  EXPECT_EQ(type, &kSiblingAType);
  NObjectFree(object);
}

// The check macro returns from the function itself when the handle is null or of another type, so
// N_OK is reached only for SiblingA and its descendants. The parameter's name matters: it appears
// in the error text that the next test expects.
NResult UseImage(HNObject hImage) {
  N_CHECK_HANDLE(hImage, &kSiblingAType);
  return N_OK;
}

TEST_F(ObjectTest, HandleCheckNamesTheArgument) {
  EXPECT_EQ(UseImage(nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"hImage is NULL", u"hImage");
  HNObject sibling = Create(&kSiblingBType);
  EXPECT_EQ(UseImage(sibling), -10);
  EXPECT_LAST_ERROR(-10, u"hImage type is not the one that is expected", u"hImage");
  HNObject sub = Create(&kSubType);
  EXPECT_EQ(UseImage(sub), 0);
  NObjectFree(sibling);
  NObjectFree(sub);
}

TEST_F(ObjectTest, AnObjectHasOneOwnerWhoAloneFreesIt) {
  HNObject first = Create(&kBaseType);
  HNObject second = Create(&kBaseType);
  HNObject owned = Create(&kSubType);
  EXPECT_EQ(nbase::TakeOwnership(first, owned), 0);
  // The refused second claim must leave the first owner in place, which the owner check below
  // confirms.
  EXPECT_EQ(nbase::TakeOwnership(second, owned), -10);
  EXPECT_LAST_ERROR(-10, u"The specified other object already has an owner", u"");
  EXPECT_EQ(owned->owner, first);

  // Called with the wrong owner, FreeOwned does nothing; the count stays 0 and owned remains
  // usable. The call with the real owner disposes it, after which the pointer must not be used.
  nbase::FreeOwned(second, owned);
  EXPECT_EQ(disposeCount, 0);
  nbase::FreeOwned(first, owned);
  EXPECT_EQ(disposeCount, 1);
  NObjectFree(first);
  NObjectFree(second);
}

// Groups and the value 2 have size 0. The array flag does not change the result: an array of
// strings still reports the size of one pointer, so a caller must multiply by the element count.
TEST(ValueTypes, SizesOfValuesInObjects) {
  struct Case {
    NUInt valueType;
    std::size_t size;
  } const cases[] = {
      {N_VALUE_TYPE_GROUP, 0}, {N_VALUE_TYPE_BYTE, 1},   {N_VALUE_TYPE_INT16, 2},
      {N_VALUE_TYPE_UINT32, 4}, {N_VALUE_TYPE_INT32, 4}, {N_VALUE_TYPE_BOOL, 4},
      {N_VALUE_TYPE_FLOAT, 4}, {N_VALUE_TYPE_DOUBLE, 8}, {N_VALUE_TYPE_STRING, sizeof(void*)},
      {N_VALUE_TYPE_STRING | N_VALUE_TYPE_ARRAY_FLAG, sizeof(void*)}, {2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NValueTypeSize(c.valueType), c.size) << c.valueType;
}

}  // namespace
