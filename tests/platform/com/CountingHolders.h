// What the tests of the holders share: an object that only counts its
// references, and the run of a table of cases over two of them, which
// checks that the holders a case made let go of exactly what they took.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "platform/WinCom.h"

inline constexpr IID kCountedInterface = {
    0x2D6E41A7, 0x90C3, 0x4B5E, {0x8F, 0x12, 0x3A, 0x77, 0x0C, 0x5B, 0xE4, 0x19}};

// The test holds the first reference; a holder that releases once too
// often or too seldom shows in the count.
class Counted final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid != IID_IUnknown && iid != kCountedInterface) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IUnknown*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }

  ULONG references = 1;
};

struct HolderCase {
  const char* name;
  // Works holders on the two objects and checks the counts on the way;
  // every holder it makes is gone when it returns.
  std::function<void(Counted& first, Counted& second)> work;
};

inline void RunHolderCases(std::span<const HolderCase> cases) {
  for (const HolderCase& holderCase : cases) {
    SCOPED_TRACE(holderCase.name);
    Counted first;
    Counted second;
    holderCase.work(first, second);
    EXPECT_EQ(first.references, 1u);
    EXPECT_EQ(second.references, 1u);
  }
}
