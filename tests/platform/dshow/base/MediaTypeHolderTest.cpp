/*
 * Checks who owns a media type, its format block and its pUnk reference as a MediaTypeHolder
 * takes, replaces and moves it. HandedOverType adds one reference to a Counted for the type it
 * makes, so the cases can tell from the count whether that type is still held (2) or was deleted
 * (1). The cases form a table that a single test hands to RunHolderCases.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/MediaTypeHolder.h"
#include "platform/ObjIdl.h"
#include "platform/com/CountingHolders.h"

namespace {

using platform::dshow::MediaTypeHolder;

// A type as a stream hands it over: in task memory, with a format block and
// a reference to `held`. LeakSanitizer reports a block the holder misses.
AM_MEDIA_TYPE* HandedOverType(Counted& held) {
  auto* type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
  *type = AM_MEDIA_TYPE{};
  type->majortype = MEDIATYPE_Video;
  type->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(sizeof(VIDEOINFOHEADER)));
  type->cbFormat = sizeof(VIDEOINFOHEADER);
  // This reference belongs to the type: the count goes from 1 to 2, and back to 1 when the type is
  // deleted.
  held.AddRef();
  type->pUnk = &held;
  return type;
}

const HolderCase kCases[] = {
    {"a holder deletes its type with what the type holds",
     [](Counted& first, Counted&) {
       const MediaTypeHolder held(HandedOverType(first));
       EXPECT_EQ(first.references, 2u);
       EXPECT_EQ(held->majortype, MEDIATYPE_Video);
     }},
    {"an out-parameter deletes the type held before the call writes",
     [](Counted& first, Counted& second) {
       MediaTypeHolder held(HandedOverType(first));
       AM_MEDIA_TYPE** out = held.Put();
       EXPECT_EQ(first.references, 1u);
       EXPECT_EQ(*out, nullptr) << "a call that fails leaves the holder empty";
       *out = HandedOverType(second);
       EXPECT_EQ(held->pUnk, &second);
     }},
    {"a move hands the type over, and the target's own type goes",
     [](Counted& first, Counted& second) {
       MediaTypeHolder chosen(HandedOverType(first));
       MediaTypeHolder better(HandedOverType(second));
       // The target's old type has to go during the assignment, not at the end of the scope: first
       // is back at 1 right after it, while second's reference only changes hands and stays at 2.
       chosen = std::move(better);
       EXPECT_EQ(first.references, 1u);
       EXPECT_EQ(second.references, 2u);
       EXPECT_FALSE(better);  // NOLINT(bugprone-use-after-move): a moved holder is empty
       const MediaTypeHolder kept = std::move(chosen);
       EXPECT_EQ(kept->pUnk, &second);
     }},
    {"a holder moved to itself keeps its type",
     [](Counted& first, Counted&) {
       MediaTypeHolder held(HandedOverType(first));
       MediaTypeHolder& same = held;
       // Source and target are one object here, so a move that deleted the target's type before
       // taking the source's would lose it.
       held = std::move(same);
       EXPECT_EQ(first.references, 2u);
       EXPECT_EQ(held->pUnk, &first);
     }},
};

TEST(MediaTypeHolder, EveryPathDeletesEachTypeOnce) { RunHolderCases(kCases); }

}  // namespace
