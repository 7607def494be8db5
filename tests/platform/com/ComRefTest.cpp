#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/ComRef.h"

namespace {

using platform::ComRef;

constexpr IID kCountedInterface = {
    0x2D6E41A7, 0x90C3, 0x4B5E, {0x8F, 0x12, 0x3A, 0x77, 0x0C, 0x5B, 0xE4, 0x19}};

// An object that only counts: the test holds its first reference, and a
// holder that releases once too often or too seldom shows in the count.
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

const HolderCase kCases[] = {
    {"a copy takes a reference of its own",
     [](Counted& first, Counted&) {
       ComRef<Counted> held(&first);
       EXPECT_EQ(first.references, 2u);
       const ComRef<Counted> copy = held;
       EXPECT_EQ(first.references, 3u);
       EXPECT_EQ(copy.Get(), &first);
     }},
    {"a move hands the reference over and empties the source",
     [](Counted& first, Counted&) {
       ComRef<Counted> held(&first);
       const ComRef<Counted> moved = std::move(held);
       EXPECT_EQ(first.references, 2u);
       EXPECT_FALSE(held);  // NOLINT(bugprone-use-after-move): a moved holder is empty
       EXPECT_EQ(moved.Get(), &first);
     }},
    {"assigning over a holder lets its old object go",
     [](Counted& first, Counted& second) {
       ComRef<Counted> held(&first);
       ComRef<Counted> other(&second);
       held = other;
       EXPECT_EQ(first.references, 1u);
       EXPECT_EQ(second.references, 3u);
       held = std::move(other);
       EXPECT_EQ(second.references, 2u);
       held = nullptr;
       EXPECT_EQ(second.references, 1u);
     }},
    {"assigning a holder to itself keeps its one reference",
     [](Counted& first, Counted&) {
       ComRef<Counted> held(&first);
       ComRef<Counted>& same = held;
       held = same;
       EXPECT_EQ(first.references, 2u);
       held = std::move(same);
       EXPECT_EQ(first.references, 2u);
       EXPECT_EQ(held.Get(), &first);
     }},
    {"a reset lets go once, and a second reset nothing",
     [](Counted& first, Counted&) {
       ComRef<Counted> held(&first);
       held.Reset();
       EXPECT_EQ(first.references, 1u);
       held.Reset();
       EXPECT_EQ(first.references, 1u);
       EXPECT_FALSE(held);
     }},
    {"an out-parameter lets the previous object go before the call writes",
     [](Counted& first, Counted& second) {
       ComRef<IUnknown> held(&first);
       IUnknown** out = held.Put();
       EXPECT_EQ(first.references, 1u);
       EXPECT_EQ(*out, nullptr) << "a call that fails leaves the holder empty";
       second.AddRef();
       *out = &second;
       EXPECT_EQ(held.Get(), &second);
       EXPECT_EQ(second.references, 2u);
     }},
    {"QueryInterface writes through the untyped out-parameter",
     [](Counted& first, Counted& second) {
       ComRef<IUnknown> held(&first);
       ASSERT_EQ(second.QueryInterface(kCountedInterface, held.PutVoid()), S_OK);
       EXPECT_EQ(first.references, 1u);
       EXPECT_EQ(second.references, 2u);
       EXPECT_EQ(held.Get(), &second);
     }},
    {"attach and adopt take a reference over, detach hands it back",
     [](Counted& first, Counted& second) {
       first.AddRef();
       ComRef<Counted> held = ComRef<Counted>::Adopt(&first);
       EXPECT_EQ(first.references, 2u);
       second.AddRef();
       held.Attach(&second);
       EXPECT_EQ(first.references, 1u);
       EXPECT_EQ(second.references, 2u);
       Counted* handed = held.Detach();
       EXPECT_FALSE(held);
       EXPECT_EQ(second.references, 2u);
       handed->Release();
     }},
    {"an object's holder converts to a holder of its interface",
     [](Counted& first, Counted&) {
       ComRef<Counted> object(&first);
       const ComRef<IUnknown> shared = object;
       EXPECT_EQ(first.references, 3u);
       const ComRef<IUnknown> moved = std::move(object);
       EXPECT_EQ(first.references, 3u);
       EXPECT_EQ(moved.Get(), static_cast<IUnknown*>(&first));
     }},
};

TEST(ComRef, EveryHolderLetsGoOfExactlyTheReferencesItTook) {
  for (const HolderCase& holderCase : kCases) {
    SCOPED_TRACE(holderCase.name);
    Counted first;
    Counted second;
    holderCase.work(first, second);
    EXPECT_EQ(first.references, 1u);
    EXPECT_EQ(second.references, 1u);
  }
}

}  // namespace
