// Extractors and parameter access for the fingerprint extractor's tests.
#pragma once

#include <gtest/gtest.h>

#include "NErrors.h"
#include "NFExtractor.h"
#include "NParameters.h"
#include "common/ObjectOwner.h"
#include "finger/instance/NFExtractorObject.h"

namespace fingertest {

using ObjectPtr = nfeatures::ObjectOwner;

inline ObjectPtr MakeExtractor(bool isPalm = false) {
  HNFExtractor hExtractor = nullptr;
  EXPECT_EQ(NfeCreateEx(isPalm ? NTrue : NFalse, &hExtractor), N_OK);
  return ObjectPtr(hExtractor);
}

inline NFExtractor& FieldsOf(const ObjectPtr& extractor) { return NfeExtractorOf(extractor.get()); }

// Any value up to 32 bits, read into a zeroed word: bytes land in its low
// byte.
inline NInt Get(const ObjectPtr& object, NInt id) {
  NInt value = 0;
  EXPECT_EQ(NObjectGetParameterW(object.get(), id, &value), N_OK) << "id " << id;
  return value;
}

inline NResult Set(const ObjectPtr& object, NInt id, NInt value) {
  return NObjectSetParameterW(object.get(), id, &value);
}

inline NResult SetByte(const ObjectPtr& object, NInt id, NByte value) {
  return NObjectSetParameterW(object.get(), id, &value);
}

}  // namespace fingertest
