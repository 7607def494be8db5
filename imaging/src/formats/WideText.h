// A wide copy of a caller's UTF-8 file name, freed at the end of the scope;
// the A forms of the format exports work on it.
#pragma once

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "NStrings.h"

namespace nraster {

class WideText {
 public:
  WideText() = default;
  WideText(const WideText&) = delete;
  WideText& operator=(const WideText&) = delete;
  ~WideText() { NFree(text_); }

  // The A forms convert their file name: -11 "fileName is NULL" for NULL.
  NResult Convert(const NAChar* fileName) {
    N_CHECK_NOT_NULL(fileName);
    NFree(text_);
    text_ = nullptr;
    N_CHECK(NStrU2W(fileName, &text_));
    return N_OK;
  }

  const NWChar* get() const { return text_; }

 private:
  NWChar* text_ = nullptr;
};

}  // namespace nraster
