/*
 * Exercises an extractor's parameters through the generic object calls: reading defaults, writing,
 * copying and resetting by parameter id. One table of ids, value types and defaults drives the
 * checks of new, rewritten and reset extractors, and is itself compared with the descriptor tree.
 * The remaining tests cover refused values and the order in which the bounds of a range can be
 * changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NEExtractor.h"
#include "NParameters.h"
#include "common/ObjectOwner.h"
#include "iris/instance/NEExtractorObject.h"
#include "iris/settings/ExtractorParameters.h"
#include "support/ErrorTestSupport.h"

namespace iristest {
namespace {

using ExtractorPtr = nfeatures::ObjectOwner;

// The returned owner takes over the handle. EXPECT is used because ASSERT cannot return from a
// function with a result.
ExtractorPtr MakeExtractor() {
  HNEExtractor hExtractor = nullptr;
  EXPECT_EQ(NeeCreate(&hExtractor), N_OK);
  return ExtractorPtr(hExtractor);
}

// Every leaf in tree order with its value type and default.
struct Leaf {
  NInt id;
  NUInt valueType;
  double value;
};

// The order is part of the test: a walk through the descriptor tree must give the same ids, so a
// new parameter belongs at its tree position here.
const Leaf kDefaults[] = {
    {NEE_PARAMETER_DEINTERLACE, N_VALUE_TYPE_BOOL, 1},
    {NEE_PARAMETER_INNER_BOUNDARY_FROM, N_VALUE_TYPE_INT32, 20},
    {NEE_PARAMETER_INNER_BOUNDARY_TO, N_VALUE_TYPE_INT32, 80},
    {NEE_PARAMETER_OUTER_BOUNDARY_FROM, N_VALUE_TYPE_INT32, 70},
    {NEE_PARAMETER_OUTER_BOUNDARY_TO, N_VALUE_TYPE_INT32, 145},
    {NEE_PARAMETER_PRECISE_INNER_BOUNDARY, N_VALUE_TYPE_BOOL, 1},
    {NEE_PARAMETER_PIB_LEAVE_PERCENT, N_VALUE_TYPE_FLOAT, 0.33F},
    {NEE_PARAMETER_USE_SNAKES, N_VALUE_TYPE_BOOL, 1},
    {NEE_PARAMETER_USE_EYELIDS, N_VALUE_TYPE_BOOL, 0},
    {NEE_PARAMETER_CIRCLE0, N_VALUE_TYPE_INT32, -1},
    {NEE_PARAMETER_CIRCLE1, N_VALUE_TYPE_INT32, -1},
    {NEE_PARAMETER_CIRCLE2, N_VALUE_TYPE_INT32, -1},
    {NEE_PARAMETER_WIDTH, N_VALUE_TYPE_INT32, 256},
    {NEE_PARAMETER_HEIGHT, N_VALUE_TYPE_INT32, 32},
    {NEE_PARAMETER_THRESHOLD, N_VALUE_TYPE_BYTE, 0},
};

// Room for each value type in the table; which member is valid after a read depends on the leaf's
// valueType.
union Value {
  NByte byte;
  NInt int32;
  float real32;
};

double Get(HNObject hExtractor, const Leaf& leaf) {
  Value value{};
  EXPECT_EQ(NObjectGetParameterW(hExtractor, leaf.id, &value), N_OK) << leaf.id;
  switch (leaf.valueType) {
    case N_VALUE_TYPE_BYTE: return value.byte;
    case N_VALUE_TYPE_FLOAT: return value.real32;
    default: return value.int32;
  }
}

// For parameters held as int32 only: the call receives a bare pointer, so the variable behind it
// must have the parameter's own type.
NResult SetInt(HNObject hExtractor, NInt id, NInt value) {
  return NObjectSetParameterW(hExtractor, id, &value);
}

NInt GetInt(HNObject hExtractor, NInt id) {
  NInt value = 0;
  EXPECT_EQ(NObjectGetParameterW(hExtractor, id, &value), N_OK);
  return value;
}

// Depth first and in child order. Groups are descended into but not listed, so only ids that hold
// a value are collected.
void CollectLeaves(const NParameterDescriptor& group, std::vector<NInt>* ids) {
  for (NInt i = 0; i < group.childCount; ++i) {
    const NParameterDescriptor& child = group.children[i];
    if (child.valueType == N_VALUE_TYPE_GROUP) {
      CollectLeaves(child, ids);
    } else {
      ids->push_back(child.id);
    }
  }
}

TEST(IrisExtractorObject, ANewExtractorHoldsEveryDefaultInTreeOrder) {
  const ExtractorPtr extractor = MakeExtractor();
  std::vector<NInt> tableIds;
  for (const Leaf& leaf : kDefaults) {
    SCOPED_TRACE(leaf.id);
    tableIds.push_back(leaf.id);
    EXPECT_EQ(Get(extractor.get(), leaf), leaf.value);
  }
  const NParameterDescriptor& root = *NEExtractorTypeOf()->parameters->root;
  std::vector<NInt> treeIds;
  CollectLeaves(root, &treeIds);
  EXPECT_EQ(treeIds, tableIds);
  // ASSERT, since the loop below indexes three children.
  ASSERT_EQ(root.childCount, 3);
  EXPECT_EQ(root.id, 0);
  // The second and third group have the same name, so only their ids tell them apart.
  const std::u16string names[] = {u"Segment", u"Extract", u"Extract"};
  const NInt groupIds[] = {10000, 10100, 10200};
  for (NInt i = 0; i < 3; ++i) {
    EXPECT_EQ(std::u16string(root.children[i].name), names[i]);
    EXPECT_EQ(root.children[i].id, groupIds[i]);
  }
  EXPECT_EQ(std::u16string(NEExtractorTypeOf()->name), u"NEExtractor");
}

// Height 32 is the default and the declared least value: a fresh
// extractor's parameters written back are all accepted.
TEST(IrisExtractorObject, EveryDefaultCanBeWrittenBack) {
  const ExtractorPtr extractor = MakeExtractor();
  for (const Leaf& leaf : kDefaults) {
    SCOPED_TRACE(leaf.id);
    Value value{};
    ASSERT_EQ(NObjectGetParameterW(extractor.get(), leaf.id, &value), N_OK);
    // Writing back the current value leaves the sibling bound as it was, so the order of the table
    // cannot cause a refusal.
    EXPECT_EQ(NObjectSetParameterW(extractor.get(), leaf.id, &value), N_OK);
  }
  // One step below the least height, and likewise values outside the ranges of width and inner
  // radius.
  EXPECT_EQ(SetInt(extractor.get(), NEE_PARAMETER_HEIGHT, 31), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(SetInt(extractor.get(), NEE_PARAMETER_WIDTH, 1025), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(SetInt(extractor.get(), NEE_PARAMETER_INNER_BOUNDARY_FROM, 15),
            N_E_ARGUMENT_OUT_OF_RANGE);
  // A refused value leaves the stored one in place.
  EXPECT_EQ(GetInt(extractor.get(), NEE_PARAMETER_HEIGHT), 32);
}

TEST(IrisExtractorObject, CreateRefusesANullOutput) {
  EXPECT_EQ(NeeCreate(nullptr), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"pHExtractor is invalid", u"pHExtractor");
}

// Each bound is held against its sibling as it stands when it is set.
TEST(IrisExtractorObject, BoundarySettersKeepEachRangeOrdered) {
  struct Step {
    NInt id;
    NInt value;
    NResult result;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    NInt from;
    NInt to;
    NInt fromId;
    NInt toId;
  };
  // The first two cases show that order counts: 81 is refused as the lower bound while the upper
  // is 80, and accepted once the upper is 120. Equal bounds are allowed. The inner upper bound of
  // 120 passes the outer lower bound of 70, so the two ranges are not held against each other.
  const Case cases[] = {
      {"inner from past to",
       {{NEE_PARAMETER_INNER_BOUNDARY_FROM, 81, N_E_ARGUMENT_OUT_OF_RANGE}},
       20, 80, NEE_PARAMETER_INNER_BOUNDARY_FROM, NEE_PARAMETER_INNER_BOUNDARY_TO},
      {"inner to first, then from",
       {{NEE_PARAMETER_INNER_BOUNDARY_TO, 120, N_OK},
        {NEE_PARAMETER_INNER_BOUNDARY_FROM, 81, N_OK}},
       81, 120, NEE_PARAMETER_INNER_BOUNDARY_FROM, NEE_PARAMETER_INNER_BOUNDARY_TO},
      {"inner to below from",
       {{NEE_PARAMETER_INNER_BOUNDARY_TO, 19, N_E_ARGUMENT_OUT_OF_RANGE}},
       20, 80, NEE_PARAMETER_INNER_BOUNDARY_FROM, NEE_PARAMETER_INNER_BOUNDARY_TO},
      {"outer bounds equal",
       {{NEE_PARAMETER_OUTER_BOUNDARY_TO, 70, N_OK}},
       70, 70, NEE_PARAMETER_OUTER_BOUNDARY_FROM, NEE_PARAMETER_OUTER_BOUNDARY_TO},
      {"outer from past to",
       {{NEE_PARAMETER_OUTER_BOUNDARY_FROM, 146, N_E_ARGUMENT_OUT_OF_RANGE}},
       70, 145, NEE_PARAMETER_OUTER_BOUNDARY_FROM, NEE_PARAMETER_OUTER_BOUNDARY_TO},
      {"outer to below from",
       {{NEE_PARAMETER_OUTER_BOUNDARY_TO, 69, N_E_ARGUMENT_OUT_OF_RANGE}},
       70, 145, NEE_PARAMETER_OUTER_BOUNDARY_FROM, NEE_PARAMETER_OUTER_BOUNDARY_TO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new extractor per case, so the steps start from the default ranges 20..80 and 70..145.
    const ExtractorPtr extractor = MakeExtractor();
    for (const Step& step : c.steps) {
      EXPECT_EQ(SetInt(extractor.get(), step.id, step.value), step.result);
      // The refusal carries the code's own text and no parameter name.
      if (step.result != N_OK) {
        EXPECT_EQ(testsupport::LastParamName(), u"");
      }
    }
    EXPECT_EQ(GetInt(extractor.get(), c.fromId), c.from);
    EXPECT_EQ(GetInt(extractor.get(), c.toId), c.to);
  }
}

TEST(IrisExtractorObject, CopyTakesRadiusRangesThatDoNotOverlap) {
  const ExtractorPtr source = MakeExtractor();
  // The upper bound goes first because 200 would be refused against the default 80. For the outer
  // range the lower bound goes first, because 30 would be refused against the default 70.
  ASSERT_EQ(SetInt(source.get(), NEE_PARAMETER_INNER_BOUNDARY_TO, 256), N_OK);
  ASSERT_EQ(SetInt(source.get(), NEE_PARAMETER_INNER_BOUNDARY_FROM, 200), N_OK);
  ASSERT_EQ(SetInt(source.get(), NEE_PARAMETER_OUTER_BOUNDARY_FROM, 16), N_OK);
  ASSERT_EQ(SetInt(source.get(), NEE_PARAMETER_OUTER_BOUNDARY_TO, 30), N_OK);
  ASSERT_EQ(SetInt(source.get(), NEE_PARAMETER_CIRCLE0, 12), N_OK);
  const ExtractorPtr destination = MakeExtractor();
  // The destination still has its defaults. Setting its values one by one in tree order would fail
  // at once, with 200 as a lower bound against 80, so the copy must not depend on the setters'
  // sibling check.
  ASSERT_EQ(NObjectCopyParameters(destination.get(), source.get()), N_OK);
  EXPECT_EQ(GetInt(destination.get(), NEE_PARAMETER_INNER_BOUNDARY_FROM), 200);
  EXPECT_EQ(GetInt(destination.get(), NEE_PARAMETER_INNER_BOUNDARY_TO), 256);
  EXPECT_EQ(GetInt(destination.get(), NEE_PARAMETER_OUTER_BOUNDARY_FROM), 16);
  EXPECT_EQ(GetInt(destination.get(), NEE_PARAMETER_OUTER_BOUNDARY_TO), 30);
  EXPECT_EQ(GetInt(destination.get(), NEE_PARAMETER_CIRCLE0), 12);
}

TEST(IrisExtractorObject, ResetRestoresEveryDefault) {
  const ExtractorPtr extractor = MakeExtractor();
  // Raised first, as 150 lies above the default upper bound of 80.
  ASSERT_EQ(SetInt(extractor.get(), NEE_PARAMETER_INNER_BOUNDARY_TO, 200), N_OK);
  ASSERT_EQ(SetInt(extractor.get(), NEE_PARAMETER_INNER_BOUNDARY_FROM, 150), N_OK);
  ASSERT_EQ(SetInt(extractor.get(), NEE_PARAMETER_CIRCLE1, 40), N_OK);
  ASSERT_EQ(SetInt(extractor.get(), NEE_PARAMETER_HEIGHT, 64), N_OK);
  // Bool and byte parameters are passed as variables of their own types, not through SetInt.
  const NBool off = NFalse;
  ASSERT_EQ(NObjectSetParameterW(extractor.get(), NEE_PARAMETER_DEINTERLACE, &off), N_OK);
  const NByte threshold = 9;
  ASSERT_EQ(NObjectSetParameterW(extractor.get(), NEE_PARAMETER_THRESHOLD, &threshold), N_OK);
  ASSERT_EQ(NObjectReset(extractor.get()), N_OK);
  for (const Leaf& leaf : kDefaults) {
    SCOPED_TRACE(leaf.id);
    EXPECT_EQ(Get(extractor.get(), leaf), leaf.value);
  }
  // Resetting a null extractor is accepted and reports success.
  EXPECT_EQ(nee::NEExtractorReset(nullptr), N_OK);
}

}  // namespace
}  // namespace iristest
