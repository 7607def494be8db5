// A wide copy of a caller's UTF-8 text, freed at the end of the scope; the
// A forms of the format exports work on it.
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

  // -11 for NULL text.
  NResult Convert(const NAChar* utf8) {
    if (utf8 == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
    NFree(text_);
    text_ = nullptr;
    N_CHECK(NStrU2W(utf8, &text_));
    return N_OK;
  }

  const NWChar* get() const { return text_; }

 private:
  NWChar* text_ = nullptr;
};

}  // namespace nraster
