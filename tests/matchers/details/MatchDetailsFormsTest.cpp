// The stored forms of the six match details types: their layout, round
// trips through buffers and streams, the older versions, and the values
// that writing and reading refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "matchers/details/DetailsCodecs.h"
#include "matchers/details/StoredDetailsForms.h"

namespace {

using namespace matchertest;

// Pairs a stored form with the codec that reads and writes it. The entry owns its bytes but only
// points at the codec, so copying an entry still refers to the same codec object.
struct CorpusEntry {
  const DetailsCodec* codec;
  Bytes bytes;
};

// Gives eight named forms for six codecs: kNfm and kNfsm appear twice, once with a finger form and
// once with a palm one, because the two kinds have different stored ranges. The entries are
// returned by value, so they outlive the local StoredCorpus they were filled from.
std::vector<std::pair<std::string, CorpusEntry>> Corpus() {
  const StoredCorpus corpus;
  return {{"Nem", {&kNem, corpus.nem}},    {"Nesm", {&kNesm, corpus.nesm}},
          {"Nfm", {&kNfm, corpus.nfm}},    {"NfmPalm", {&kNfm, corpus.nfmPalm}},
          {"Nfsm", {&kNfsm, corpus.nfsm}}, {"NfsmPalm", {&kNfsm, corpus.nfsmPalm}},
          {"Nlsm", {&kNlsm, corpus.nlsm}}, {"NM", {&kNM, corpus.nm}}};
}

// Comparing whole byte strings covers each stored field at once: a value that the reader loses or
// the writer alters changes the bytes, without the test having to name the field. The name from
// the corpus goes into the trace, since one loop serves all the types.
TEST(MatchDetailsForms, EveryFormReadsAndWritesBackTheSameBytes) {
  for (const auto& [name, entry] : Corpus()) {
    SCOPED_TRACE(name);
    const ReadDetails details(*entry.codec, entry.bytes);
    ASSERT_EQ(details.Result(), N_OK);
    EXPECT_EQ(Serialized(*entry.codec, details.Get()), entry.bytes);
  }
}

// Nested forms stand in place: a reader leaves the stream just after its
// form, so that forms written one after another read back in turn.
TEST(MatchDetailsForms, FormsFollowOneAnotherInOneStream) {
  // One copy of the corpus serves both loops, so the forms are read back in the order in which
  // they were written.
  const auto corpus = Corpus();
  const Object stream = NewMemoryStream();
  for (const auto& [name, entry] : corpus) {
    // The stream is filled from records rather than from the raw bytes, so the stream writer is
    // exercised as well as the stream reader.
    const ReadDetails details(*entry.codec, entry.bytes);
    ASSERT_EQ(entry.codec->serializeToStream(details.Get(), stream.get()), N_OK);
  }
  // Writing leaves the position at the end; without this step the first read would find no bytes.
  ASSERT_EQ(NStreamSetPosition(stream.get(), 0), N_OK);
  // Running total of the form lengths read so far. With forms of 10 and 25 bytes, for example, the
  // stream must stand at 10 after the first read and at 35 after the second.
  NLong position = 0;
  for (const auto& [name, entry] : corpus) {
    SCOPED_TRACE(name);
    void* pDetails = nullptr;
    ASSERT_EQ(entry.codec->deserializeFromStream(stream.get(), &pDetails), N_OK);
    EXPECT_EQ(Serialized(*entry.codec, pDetails), entry.bytes);
    // The record is a raw pointer here, so it is freed by hand, and before the next ASSERT, which
    // would leave the function on failure and leak it.
    entry.codec->free(pDetails);
    position += static_cast<NLong>(entry.bytes.size());
    NLong at = 0;
    ASSERT_EQ(NStreamGetPosition(stream.get(), &at), N_OK);
    // A reader that buffered ahead, or stopped short of its last field, would fail here even if
    // the record itself came out right.
    EXPECT_EQ(at, position);
  }
}

// Checks single fields after reading, which the byte round trip cannot do: two fields swapped in
// both the reader and the writer would still give back the same bytes. The palm form is used, and
// the block examined is one that carries geometry, pairs and scores together.
TEST(MatchDetailsForms, FingerDetailsHoldTheirBlocksAndPairs) {
  const StoredCorpus corpus;
  const ReadDetails read(kNfm, corpus.nfmPalm);
  ASSERT_EQ(read.Result(), N_OK);
  const auto& details = read.As<NfmMatchDetails>();
  EXPECT_EQ(details.IsPalm, NTrue);
  EXPECT_EQ(details.Score, 60);
  const NfmSubRecordMatch& last = details.SubRecords[NFM_SUBRECORD_LIGHT_INVERTED];
  EXPECT_EQ(last.CenterX, 109);
  EXPECT_EQ(last.CenterY, 200);
  EXPECT_EQ(last.Rotation, 250);
  // A negative translation shows that the sign survives the stored form, next to a positive one in
  // the other direction.
  EXPECT_EQ(last.TranslationX, -30);
  EXPECT_EQ(last.TranslationY, 40);
  // ASSERT rather than EXPECT, because the next lines index Pairs[3], which exists only if four
  // pairs were read.
  ASSERT_EQ(last.PairCount, 4);
  EXPECT_EQ(last.Pairs[3].ProbeIndex, 3);
  EXPECT_EQ(last.Pairs[3].GalleryIndex, 7);
  EXPECT_EQ(last.Score, 77);
  EXPECT_EQ(last.ConsistentPairs, 9);
  // PairCount -1 stores no pairs and reads back as -1.
  const NfmSubRecordMatch& unused = details.SubRecords[NFM_SUBRECORD_INVERTED];
  EXPECT_EQ(unused.PairCount, -1);
  EXPECT_EQ(unused.Pairs, nullptr);
  EXPECT_EQ(unused.Score, -1);
  EXPECT_EQ(unused.ConsistentPairs, -1);
}

// Follows the pointers from the outer record down to the nested ones. Each pointer is asserted
// before it is followed, so a missing modality ends the test with a message instead of a crash.
TEST(MatchDetailsForms, MultiModalDetailsNestTheirModalities) {
  const StoredCorpus corpus;
  const ReadDetails read(kNM, corpus.nm);
  ASSERT_EQ(read.Result(), N_OK);
  const auto& details = read.As<NMMatchDetails>();
  EXPECT_EQ(details.Score, 114);
  ASSERT_NE(details.Fingers, nullptr);
  EXPECT_EQ(details.Fingers->IsPalm, NFalse);
  ASSERT_EQ(details.Fingers->Count, 2);
  EXPECT_EQ(details.Fingers->Items[0].GalleryIndex, 1);
  EXPECT_EQ(details.Fingers->Items[0].Details->SubRecords[0].PairCount, 3);
  // An item may stand without nested details: the first finger item has them, the second reads
  // back with NULL, and code that walks the items has to check each one.
  EXPECT_EQ(details.Fingers->Items[1].Details, nullptr);
  ASSERT_NE(details.Faces, nullptr);
  EXPECT_EQ(details.Faces->ProbeIndex, 1);
  // 0.75 has an exact binary form, so the stored double can be compared with plain equality.
  EXPECT_EQ(details.Faces->Items[1].Score, 0.75);
  ASSERT_NE(details.Irises, nullptr);
  EXPECT_EQ(details.Irises->Items[2].Details->Score, 12);
  ASSERT_NE(details.Palms, nullptr);
  // Fingers and palms share one record type and differ by this flag, which must agree with the
  // member that holds the record.
  EXPECT_EQ(details.Palms->IsPalm, NTrue);
}

// Older versions: an NfmMatchDetails of version 1 has no IsPalm and no
// block geometry, version 2 no IsPalm; all are written back as version 3.
TEST(MatchDetailsForms, OlderFingerVersionsReadWithZerosForWhatTheyLack) {
  const StoredBlock block = MatchedBlock(2);
  // The expected result for version 1: the five geometry fields become zero, while the pairs and
  // the scores stay as they were in the block.
  StoredBlock withoutGeometry = block;
  withoutGeometry.centerX = withoutGeometry.centerY = 0;
  withoutGeometry.rotation = 0;
  withoutGeometry.translationX = withoutGeometry.translationY = 0;
  const struct {
    std::uint8_t version;
    StoredBlock expected;
  } cases[] = {{1, withoutGeometry}, {2, block}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.version));
    // Both versions are built from the same full block, so any difference in the result comes from
    // the version alone. Version 1 must come back as withoutGeometry and version 2 as block.
    const ReadDetails read(kNfm, NfmForm(c.version, false, 33, {block}));
    ASSERT_EQ(read.Result(), N_OK);
    EXPECT_EQ(read.As<NfmMatchDetails>().IsPalm, NFalse);
    // Writing does not remember which version was read. Comparing with a version 3 form also
    // checks the fields that the assertions above do not name.
    EXPECT_EQ(Serialized(kNfm, read.Get()), NfmForm(3, false, 33, {c.expected}));
  }

  // The upgrade must reach nested records too. A version 1 template holding a version 1 finger
  // record is written back as version 2 outside and version 3 inside, with the geometry of the
  // inner block zero.
  const Bytes nested = NfmForm(1, false, 5, {block});
  const ReadDetails templateV1(kNfsm, NfsmForm(1, false, 5, {{5, 0, nested}}));
  ASSERT_EQ(templateV1.Result(), N_OK);
  EXPECT_EQ(Serialized(kNfsm, templateV1.Get()),
            NfsmForm(2, false, 5, {{5, 0, NfmForm(3, false, 5, {withoutGeometry})}}));
}

// Version 1 of NMMatchDetails ends after the faces, version 2 after the
// irises.
TEST(MatchDetailsForms, OlderMultiModalVersionsEndEarlier) {
  const StoredCorpus corpus;
  for (const std::uint8_t version : {1, 2}) {
    SCOPED_TRACE(static_cast<int>(version));
    // The iris form is passed for both versions, yet a version 1 form has no place for it, so the
    // record read from it must have no irises.
    const Bytes bytes = NMForm(version, 40, corpus.nfsm, corpus.nlsm, corpus.nesm);
    const ReadDetails read(kNM, bytes);
    ASSERT_EQ(read.Result(), N_OK);
    const auto& details = read.As<NMMatchDetails>();
    EXPECT_NE(details.Fingers, nullptr);
    EXPECT_NE(details.Faces, nullptr);
    EXPECT_EQ(details.Irises != nullptr, version == 2);
    EXPECT_EQ(details.Palms, nullptr);
    // Modalities that the old form lacked are written as absent, not as empty records: for version
    // 1 the expected version 3 form gets an empty byte string in place of the irises.
    EXPECT_EQ(Serialized(kNM, read.Get()),
              NMForm(3, 40, corpus.nfsm, corpus.nlsm, version == 2 ? corpus.nesm : Bytes{}));
  }
}

// A face score of exactly 1 is written; the next double above it is not.
TEST(MatchDetailsForms, FaceScoresAboveOneAreRefused) {
  // The upper limit itself is accepted, both for the whole record and for an item.
  const ReadDetails read(kNlsm, NlsmForm(1.0, 0, {{1.0, 0}}));
  ASSERT_EQ(read.Result(), N_OK);
  EXPECT_EQ(Serialized(kNlsm, read.Get()), NlsmForm(1.0, 0, {{1.0, 0}}));
  // The record still belongs to read. Overwriting its Score is harmless to the later release,
  // since a plain number takes no part in it.
  auto& details = read.As<NlsmMatchDetails>();
  // The smallest step above 1 rules out a tolerance in the range check. NaN compares false with
  // everything, so a check that looks only for score < 0 or score > 1 would let it through; the
  // check has to ask whether the score lies inside the range.
  for (const double score :
       {1.0000001, std::nextafter(1.0, 2.0), -0.0001, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(score);
    details.Score = score;
    // A non-NULL starting value tells a call that leaves the output alone from one that clears it;
    // NULL could not show the difference.
    void* buffer = reinterpret_cast<void*>(&details);
    NSizeType size = 99;
    EXPECT_EQ(NlsmMatchDetailsSerialize(&details, &buffer, &size), N_E_ARGUMENT);
    EXPECT_EQ(buffer, reinterpret_cast<void*>(&details));
  }
}

// A value the stored field cannot hold is refused with -10 before anything
// reaches the caller's stream.
TEST(MatchDetailsForms, WritingRefusesValuesOutsideTheStoredRanges) {
  const StoredCorpus corpus;
  // One damaged record: the form to read, the change that spoils it and, where needed, the change
  // that makes it releasable again. The form is a pointer into corpus, which must therefore
  // outlive the table.
  struct WriteCase {
    const char* name;
    const DetailsCodec* codec;
    const Bytes* form;
    std::function<void(void*)> spoil;
    // Puts back what Free relies on.
    std::function<void(void*)> repair = [](void*) {};
  };
  // The codecs pass records as void pointers, so these helpers restore the type. Each may be used
  // only with a case whose codec makes that type, as nothing checks the cast.
  const auto nfm = [](void* p) -> NfmMatchDetails& { return *static_cast<NfmMatchDetails*>(p); };
  const auto block = [nfm](void* p) -> NfmSubRecordMatch& { return nfm(p).SubRecords[0]; };
  const auto nfsm = [](void* p) -> NfsmMatchDetails& { return *static_cast<NfsmMatchDetails*>(p); };
  const auto nm = [](void* p) -> NMMatchDetails& { return *static_cast<NMMatchDetails*>(p); };
  // Most cases change a single field to a value just outside its range, so that a refusal can be
  // traced to one rule. Finger and palm limits differ: a centre of 2048 is refused for a finger,
  // while the palm case needs 16384. The container cases break agreement between records instead:
  // setting IsPalm on a template leaves its nested finger record with the other kind.
  const WriteCase cases[] = {
      {"negative iris score", &kNem, &corpus.nem,
       [](void* p) { static_cast<NemMatchDetails*>(p)->Score = -1; }},
      {"iris item gallery index 256", &kNesm, &corpus.nesm,
       [](void* p) { static_cast<NesmMatchDetails*>(p)->Items[0].GalleryIndex = 256; }},
      {"iris item gallery index -2", &kNesm, &corpus.nesm,
       [](void* p) { static_cast<NesmMatchDetails*>(p)->Items[0].GalleryIndex = -2; }},
      {"iris item count 256", &kNesm, &corpus.nesm,
       [](void* p) { static_cast<NesmMatchDetails*>(p)->Count = 256; },
       [](void* p) { static_cast<NesmMatchDetails*>(p)->Count = 3; }},
      {"negative nested iris score", &kNesm, &corpus.nesm,
       [](void* p) { static_cast<NesmMatchDetails*>(p)->Items[2].Details->Score = -5; }},
      {"finger IsPalm 2", &kNfm, &corpus.nfm, [nfm](void* p) { nfm(p).IsPalm = 2; }},
      {"negative finger score", &kNfm, &corpus.nfm, [nfm](void* p) { nfm(p).Score = -1; }},
      {"finger centre 2048", &kNfm, &corpus.nfm, [block](void* p) { block(p).CenterX = 2048; }},
      {"negative centre", &kNfm, &corpus.nfm, [block](void* p) { block(p).CenterY = -1; }},
      {"finger translation -4095", &kNfm, &corpus.nfm,
       [block](void* p) { block(p).TranslationX = -4095; }},
      {"finger pair count 256", &kNfm, &corpus.nfm, [block](void* p) { block(p).PairCount = 256; }},
      {"pair count -2", &kNfm, &corpus.nfm, [block](void* p) { block(p).PairCount = -2; }},
      {"finger pair index 255", &kNfm, &corpus.nfm,
       [block](void* p) { block(p).Pairs[2].GalleryIndex = 255; }},
      {"pairs missing", &kNfm, &corpus.nfm,
       [block](void* p) {
         // Freed before the pointer is cleared, because the record's own release could no longer
         // find the array. PairCount keeps its old value, so the block now claims pairs it does
         // not have.
         NFree(block(p).Pairs);
         block(p).Pairs = nullptr;
       }},
      {"subrecord score -2", &kNfm, &corpus.nfm, [block](void* p) { block(p).Score = -2; }},
      {"consistent pairs -2", &kNfm, &corpus.nfm,
       [block](void* p) { block(p).ConsistentPairs = -2; }},
      {"palm centre 16384", &kNfm, &corpus.nfmPalm, [block](void* p) { block(p).CenterX = 16384; }},
      {"palm pair index 65535", &kNfm, &corpus.nfmPalm,
       [block](void* p) { block(p).Pairs[0].ProbeIndex = 65535; }},
      {"nested finger record of a palm container", &kNfsm, &corpus.nfsm,
       [nfsm](void* p) { nfsm(p).IsPalm = NTrue; }},
      {"finger items missing", &kNfsm, &corpus.nfsm,
       [nfsm](void* p) {
         // The nested record goes first, as the item array holds the pointer to it. Count is left
         // unchanged, so both the writer and the later release meet a positive count with no
         // items.
         NfmMatchDetailsFree(nfsm(p).Items[0].Details);
         NFree(nfsm(p).Items);
         nfsm(p).Items = nullptr;
       }},
      {"negative face probe index", &kNlsm, &corpus.nlsm,
       [](void* p) { static_cast<NlsmMatchDetails*>(p)->ProbeIndex = -2; }},
      {"face item score 2", &kNlsm, &corpus.nlsm,
       [](void* p) { static_cast<NlsmMatchDetails*>(p)->Items[0].Score = 2.0; }},
      {"negative multi-modal score", &kNM, &corpus.nm, [nm](void* p) { nm(p).Score = -1; }},
      {"palms as fingers", &kNM, &corpus.nm,
       [nm](void* p) { std::swap(nm(p).Fingers, nm(p).Palms); }},
      {"spoilt nested palms", &kNM, &corpus.nm,
       [nm](void* p) { nm(p).Palms->Items[0].Details->SubRecords[5].Pairs[0].ProbeIndex = -1; }},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh record is read for each case, so one case's damage cannot hide or cause the failure
    // of another.
    const ReadDetails read(*c.codec, *c.form);
    ASSERT_EQ(read.Result(), N_OK);
    c.spoil(read.Get());
    const Object stream = NewMemoryStream();
    EXPECT_EQ(c.codec->serializeToStream(read.Get(), stream.get()), N_E_ARGUMENT);
    EXPECT_LAST_ERROR(N_E_ARGUMENT,
                      u"A match details value lies outside the range of its stored form", u"");
    // An empty stream shows that the checks come before the output. The last case is the
    // strictest: its fault lies in the palms, which are stored last, so a writer that checked as
    // it went would already have written the fingers, faces and irises.
    EXPECT_EQ(StreamLength(stream.get()), 0);
    void* buffer = nullptr;
    NSizeType size = 0;
    EXPECT_EQ(c.codec->serialize(read.Get(), &buffer, &size), N_E_ARGUMENT);
    EXPECT_EQ(buffer, nullptr);
    // This has to run before read releases the record at the end of the iteration: with Count left
    // at 256, the release would walk 256 items in an array of three. A check that returned early
    // after spoil would skip it.
    c.repair(read.Get());
  }
}

// Stored values that no writer makes are refused with -13; the result
// pointer is left as it was.
TEST(MatchDetailsForms, ReadingRefusesValuesOutsideTheStoredRanges) {
  const StoredCorpus corpus;
  const std::u16string kRange = u"Stored match details value is out of range";
  const std::u16string kVersion = u"Unknown match details version";
  const std::u16string kFlag = u"Stored match details flag is neither 0 nor 1";
  const std::u16string kIsPalm =
      u"Stored IsPalm of nested match details does not fit its container";
  // Takes the bytes by value, so the corpus form stays intact for the cases that follow. The
  // offset must lie inside the form, as it is not checked.
  const auto edited = [](Bytes bytes, std::size_t offset, std::uint8_t value) {
    bytes[offset] = value;
    return bytes;
  };
  // Each of these blocks starts from a valid one and breaks one rule. The translation is tried at
  // 4095 here and at -4095 in the writing test, so both ends of the range are covered.
  StoredBlock wideCentre = MatchedBlock(1);
  wideCentre.centerX = 2048;
  StoredBlock wideTranslation = MatchedBlock(1);
  wideTranslation.translationY = 4095;
  StoredBlock farPair = MatchedBlock(1);
  farPair.pairs[0].gallery = 255;
  StoredBlock lowScore = MatchedBlock(0);
  lowScore.score = -2;
  StoredBlock lowPairCount;
  lowPairCount.pairCount = -2;
  // All the cases give the same code, so the message is what tells which check refused the form.
  // Offset 0 holds the version in each edited form. A palm container with a version 2 finger
  // record is refused because that version stores no IsPalm and reads as a finger record.
  const struct {
    const char* name;
    const DetailsCodec* codec;
    Bytes bytes;
    std::u16string message;
  } cases[] = {
      {"iris version 0", &kNem, edited(corpus.nem, 0, 0), kVersion},
      {"iris version 2", &kNem, edited(corpus.nem, 0, 2), kVersion},
      {"negative iris score", &kNem, NemForm(-1), kRange},
      {"iris HasDetails 2", &kNesm, edited(corpus.nesm, 12, 2), kFlag},
      {"iris gallery index 256", &kNesm, NesmForm(1, {{1, 256, {}}}), kRange},
      {"iris gallery index -2", &kNesm, NesmForm(1, {{1, -2, {}}}), kRange},
      {"negative iris item score", &kNesm, NesmForm(1, {{-1, 0, {}}}), kRange},
      {"finger version 4", &kNfm, edited(corpus.nfm, 0, 4), kVersion},
      {"finger IsPalm 2", &kNfm, edited(corpus.nfm, 1, 2), kFlag},
      {"negative finger score", &kNfm, NfmForm(3, false, -7), kRange},
      {"finger centre 2048", &kNfm, NfmForm(3, false, 1, {wideCentre}), kRange},
      {"finger translation 4095", &kNfm, NfmForm(3, false, 1, {wideTranslation}), kRange},
      {"finger pair index 255", &kNfm, NfmForm(3, false, 1, {farPair}), kRange},
      {"finger pair count 256", &kNfm, NfmForm(3, false, 1, {EmptyBlock(256)}), kRange},
      {"pair count -2", &kNfm, NfmForm(3, true, 1, {lowPairCount}), kRange},
      {"subrecord score -2", &kNfm, NfmForm(2, false, 1, {lowScore}), kRange},
      {"finger template version 3", &kNfsm, edited(corpus.nfsm, 0, 3), kVersion},
      {"palm container of a finger record", &kNfsm, NfsmForm(2, true, 1, {{1, 0, corpus.nfm}}),
       kIsPalm},
      {"palm container of a version 2 record", &kNfsm,
       NfsmForm(2, true, 1, {{1, 0, NfmForm(2, false, 1)}}), kIsPalm},
      {"face score 1.5", &kNlsm, NlsmForm(1.5, 0, {}), kRange},
      {"face score NaN", &kNlsm, NlsmForm(std::numeric_limits<double>::quiet_NaN(), 0, {}), kRange},
      {"face item score -0.5", &kNlsm, NlsmForm(0.5, 0, {{-0.5, 0}}), kRange},
      {"face probe index 256", &kNlsm, NlsmForm(0.5, 256, {}), kRange},
      {"multi-modal version 4", &kNM, edited(corpus.nm, 0, 4), kVersion},
      {"multi-modal HasFingers 2", &kNM, edited(corpus.nm, 5, 2), kFlag},
      {"palms as fingers", &kNM, NMForm(3, 1, corpus.nfsmPalm, {}), kIsPalm},
      {"fingers as palms", &kNM, NMForm(3, 1, {}, {}, {}, corpus.nfsm), kIsPalm},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only compared, never followed. The value is not NULL, so a reader that clears the result on
    // failure is caught as well.
    void* sentinel = reinterpret_cast<void*>(0x1234);
    void* pDetails = sentinel;
    // Calls the codec directly instead of through ReadDetails, since the test needs its own result
    // pointer to watch.
    EXPECT_EQ(
        c.codec->deserialize(c.bytes.data(), static_cast<NSizeType>(c.bytes.size()), &pDetails),
        N_E_FORMAT);
    EXPECT_LAST_ERROR(N_E_FORMAT, c.message, u"");
    EXPECT_EQ(pDetails, sentinel);
  }
}

// A form that ends early fails with the reader's end-of-stream error,
// wherever it is cut.
TEST(MatchDetailsForms, EveryTruncationFailsWithEndOfStream) {
  for (const auto& [name, entry] : Corpus()) {
    // Starts at 0, so empty input must also count as a form that ends early, and stops one byte
    // short of the full length, which would read successfully.
    for (std::size_t length = 0; length < entry.bytes.size(); ++length) {
      SCOPED_TRACE(name + " cut at " + std::to_string(length));
      const ReadDetails read(*entry.codec,
                             Bytes(entry.bytes.begin(), entry.bytes.begin() + length));
      // Stricter than accepting any error: no cut may pass for a complete record or be reported as
      // a bad value.
      ASSERT_EQ(read.Result(), N_E_END_OF_STREAM);
      EXPECT_EQ(read.Get(), nullptr);
    }
  }
}

TEST(MatchDetailsForms, NullArgumentsAreRefused) {
  const StoredCorpus corpus;
  const Object stream = NewMemoryStream();
  for (const DetailsCodec* codec : {&kNem, &kNesm, &kNfm, &kNfsm, &kNlsm, &kNM}) {
    SCOPED_TRACE(codec->name);
    void* buffer = nullptr;
    NSizeType size = 0;
    void* pDetails = nullptr;
    // Serves only as a non-NULL address and is passed to all six codecs, whatever record type they
    // expect. That works because the call must refuse its other, NULL argument before it looks
    // into the record.
    const NemMatchDetails any = {};
    EXPECT_EQ(codec->serialize(nullptr, &buffer, &size), N_E_ARGUMENT_NULL);
    EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pDetails is NULL", u"pDetails");
    EXPECT_EQ(codec->serialize(&any, nullptr, &size), N_E_ARGUMENT_NULL);
    EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"ppBuffer is NULL", u"ppBuffer");
    EXPECT_EQ(codec->serialize(&any, &buffer, nullptr), N_E_ARGUMENT_NULL);
    EXPECT_EQ(codec->serializeToStream(nullptr, stream.get()), N_E_ARGUMENT_NULL);
    EXPECT_EQ(codec->serializeToStream(&any, nullptr), N_E_ARGUMENT_NULL);
    EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"hStream is NULL", u"hStream");
    // The bytes are an iris form even for the other codecs, so the NULL result pointer has to be
    // noticed before any byte is read.
    EXPECT_EQ(codec->deserialize(corpus.nem.data(), 5, nullptr), N_E_ARGUMENT_NULL);
    EXPECT_EQ(codec->deserializeFromStream(nullptr, &pDetails), N_E_ARGUMENT_NULL);
    // The stream is still empty at this point; checking the argument late would give the
    // end-of-stream error instead.
    EXPECT_EQ(codec->deserializeFromStream(stream.get(), nullptr), N_E_ARGUMENT_NULL);
    EXPECT_EQ(pDetails, nullptr);
  }
  // Free ignores NULL.
  for (const DetailsCodec* codec : {&kNem, &kNesm, &kNfm, &kNfsm, &kNlsm, &kNM}) {
    codec->free(nullptr);
  }
}

// A read that fails part-way frees what it had built: the leak sanitizer
// checks every allocation failure of the largest form.
TEST(MatchDetailsForms, AFailedAllocationWhileReadingLeavesNothingBehind) {
  const StoredCorpus corpus;
  // Shared by all the attempts: it must still be NULL after each failed one, and holds the record
  // once an attempt succeeds.
  void* pDetails = nullptr;
  EveryAllocationFails(
      [&] {
        return NMMatchDetailsDeserialize(corpus.nm.data(), static_cast<NSizeType>(corpus.nm.size()),
                                         reinterpret_cast<NMMatchDetails**>(&pDetails));
      },
      [&] { EXPECT_EQ(pDetails, nullptr); });
  // The final, successful attempt has to give the complete record, so the earlier failures left no
  // state that spoils a later read.
  EXPECT_EQ(Serialized(kNM, pDetails), corpus.nm);
  kNM.free(pDetails);
}

TEST(MatchDetailsForms, AFailedAllocationWhileWritingHandsOutNothing) {
  const StoredCorpus corpus;
  // Read before the failures begin, so that only allocations made while writing are made to fail.
  const ReadDetails read(kNM, corpus.nm);
  ASSERT_EQ(read.Result(), N_OK);
  void* buffer = nullptr;
  NSizeType size = 0;
  EveryAllocationFails([&] { return kNM.serialize(read.Get(), &buffer, &size); },
                       [&] { EXPECT_EQ(buffer, nullptr); });
  // The size belongs to the same successful call as the buffer, and together they must give the
  // exact stored form.
  EXPECT_EQ(Bytes(static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + size),
            corpus.nm);
  // The buffer belongs to the caller and is released with NFree, unlike a record, which has its
  // own Free function.
  NFree(buffer);
}

}  // namespace
