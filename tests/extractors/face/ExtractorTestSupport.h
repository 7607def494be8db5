// An extractor owner, and parameter access by id whatever the parameter's
// value type, for table-driven tests of the extractor's parameters.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "NLExtractor.h"
#include "NParameters.h"
#include "common/ObjectOwner.h"
#include "face/detect/cascade/CascadeClassifier.h"
#include "face/instance/NLExtractorObject.h"

namespace facetest {

using ExtractorPtr = nfeatures::ObjectOwner;

inline ExtractorPtr MakeExtractor() {
  // Stays null if creation fails: the expectation records the failure but does not stop the test.
  HNLExtractor hExtractor = nullptr;
  EXPECT_EQ(NleCreate(&hExtractor), N_OK);
  return ExtractorPtr(hExtractor);
}

// The reference points into the extractor, so it must not be used after the owner lets the object
// go.
inline NLExtractor& FieldsOf(const ExtractorPtr& extractor) {
  return NleExtractorOf(extractor.get());
}

// Depth first, as the parameter functions find ids.
inline const NParameterDescriptor* FindIn(const NParameterDescriptor& group, NInt id) {
  for (NInt i = 0; i < group.childCount; ++i) {
    const NParameterDescriptor& child = group.children[i];
    // A group never matches by its own id, but its children are still searched.
    if (child.valueType != N_VALUE_TYPE_GROUP && child.id == id) return &child;
    if (const NParameterDescriptor* found = FindIn(child, id)) return found;
  }
  return nullptr;
}

// The id must belong to a parameter in the extractor type's tree; a group's id does not count.
inline const NParameterDescriptor& ExtractorParameter(NInt id) {
  const NParameterDescriptor* found = FindIn(*NLExtractorTypeOf()->parameters->root, id);
  EXPECT_NE(found, nullptr) << id;
  return *found;
}

// Every value of the extractor's types fits a double exactly.
union ParameterValue {
  // All members start at the same address, so one pointer to the union serves the parameter calls
  // whatever the value type.
  NByte byte;
  NShort int16;
  NInt int32;
  float real32;
  double real64;
};

// Must be given the type the value was written with, since it picks the member to read; types not
// listed are read as int32.
inline double AsNumber(NUInt valueType, const ParameterValue& value) {
  switch (valueType) {
    case N_VALUE_TYPE_BYTE: return value.byte;
    case N_VALUE_TYPE_INT16: return value.int16;
    case N_VALUE_TYPE_FLOAT: return value.real32;
    case N_VALUE_TYPE_DOUBLE: return value.real64;
    default: return value.int32;
  }
}

// Integer types drop the fraction, so 50.7 becomes 50; the number must fit the target type.
inline ParameterValue FromNumber(NUInt valueType, double number) {
  ParameterValue value{};
  switch (valueType) {
    case N_VALUE_TYPE_BYTE: value.byte = static_cast<NByte>(number); break;
    case N_VALUE_TYPE_INT16: value.int16 = static_cast<NShort>(number); break;
    case N_VALUE_TYPE_FLOAT: value.real32 = static_cast<float>(number); break;
    case N_VALUE_TYPE_DOUBLE: value.real64 = number; break;
    default: value.int32 = static_cast<NInt>(number); break;
  }
  return value;
}

// The parameter's value through NObjectGetParameterW; NaN when it fails.
inline double GetNumber(HNObject hExtractor, NInt id) {
  ParameterValue value{};
  // Returns before the descriptor is looked up, so an id the call refuses gives NaN without a
  // failed expectation.
  if (NObjectGetParameterW(hExtractor, id, &value) != N_OK) return NAN;
  return AsNumber(ExtractorParameter(id).valueType, value);
}

// The descriptor decides which member is filled before the call; the result is handed back
// unchecked, so a test can expect a refusal.
inline NResult SetNumber(HNObject hExtractor, NInt id, double number) {
  const ParameterValue value = FromNumber(ExtractorParameter(id).valueType, number);
  return NObjectSetParameterW(hExtractor, id, &value);
}

}  // namespace facetest
