// A step's failure passed up with the calling function added to the error
// record's call stack, so that the record shows which step of an extractor
// failed inside which operation.
#pragma once

#include "NErrors.h"

namespace nfeatures {

inline NResult PassUpFrom(const NAChar* functionName, NResult code) {
  NErrorAppend(functionName, nullptr, 0);
  return code;
}

}  // namespace nfeatures
