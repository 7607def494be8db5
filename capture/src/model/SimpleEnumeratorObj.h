// An enumerator that the factory hands out on its own, as the library's
// description ("Enumerator").
#pragma once

#include <span>

#include "model/SimpleEnumerator.h"

namespace capture {

class BSimpleEnumeratorObj final : public BSimpleEnumerator, public IBCommonObj {
 public:
  using BSimpleEnumerator::BSimpleEnumerator;

  // "Enumerator" gives the object itself.
  void* GetInterface(const char* name) override;
  std::int32_t Release() override;
};

}  // namespace capture
