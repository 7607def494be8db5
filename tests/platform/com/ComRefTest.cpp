/*
 * Checks the reference counts behind ComRef, one table row for each way a holder gains, passes on
 * or drops an object. Each row gets two fresh objects whose count starts at 1 for the test, so one
 * holder makes it 2. After a row returns, RunHolderCases expects both counts to be 1 again, which
 * catches a reference lost or kept when the holders are destroyed.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/ComRef.h"
#include "platform/com/CountingHolders.h"

namespace {

using platform::ComRef;

const HolderCase kCases[] = {
    {"a copy takes a reference of its own",
     [](Counted& first, Counted&) {
       // Building a holder from a plain pointer takes a new reference, from 1 to 2, and leaves the
       // caller's own in place.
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
       // The first object drops from 2 to 1, while the second rises to 3: the test's reference and
       // one for each holder.
       held = other;
       EXPECT_EQ(first.references, 1u);
       EXPECT_EQ(second.references, 3u);
       // Both holders already hold the second object, so the move gives up one of the two
       // references and the count falls from 3 to 2.
       held = std::move(other);
       EXPECT_EQ(second.references, 2u);
       held = nullptr;
       EXPECT_EQ(second.references, 1u);
     }},
    {"assigning a holder to itself keeps its one reference",
     [](Counted& first, Counted&) {
       ComRef<Counted> held(&first);
       // A second name for the same holder, so both assignments below have the same source and
       // target. A move that simply emptied its source would lose the object and leave the count
       // at 1.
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
       // Asking for the address already releases the old object, so Put is only for a holder whose
       // content may go.
       IUnknown** out = held.Put();
       EXPECT_EQ(first.references, 1u);
       EXPECT_EQ(*out, nullptr) << "a call that fails leaves the holder empty";
       // These two steps play the part of a called function, which returns a pointer together with
       // a reference. The holder then owns that reference without adding one.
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
       // Adopt adds nothing: the count of 2 is the test's reference and the one made just above,
       // which the holder now owns.
       ComRef<Counted> held = ComRef<Counted>::Adopt(&first);
       EXPECT_EQ(first.references, 2u);
       second.AddRef();
       // Attach releases the object held before, from 2 to 1, and takes over the second object's
       // extra reference as it is.
       held.Attach(&second);
       EXPECT_EQ(first.references, 1u);
       EXPECT_EQ(second.references, 2u);
       // Detach empties the holder without releasing, so the count stays at 2 and the caller must
       // release the pointer; otherwise the final check would find 2.
       Counted* handed = held.Detach();
       EXPECT_FALSE(held);
       EXPECT_EQ(second.references, 2u);
       handed->Release();
     }},
    {"an object's holder converts to a holder of its interface",
     [](Counted& first, Counted&) {
       ComRef<Counted> object(&first);
       // Converting a copy takes a reference, so the test, the object's holder and the interface's
       // holder make 3. Converting by move passes the existing one on, and the count stays at 3.
       const ComRef<IUnknown> shared = object;
       EXPECT_EQ(first.references, 3u);
       const ComRef<IUnknown> moved = std::move(object);
       EXPECT_EQ(first.references, 3u);
       EXPECT_EQ(moved.Get(), static_cast<IUnknown*>(&first));
     }},
};

TEST(ComRef, EveryHolderLetsGoOfExactlyTheReferencesItTook) { RunHolderCases(kCases); }

}  // namespace
