// Damaged stored forms of every details type: truncations, every single bit
// flipped, and hostile values written over every field position. Whatever
// the damage, a reader answers a defined code (a record, -13 or -15) and
// the sanitizers see no read past the bytes given and no leak; a record it
// accepts can always be written again, and reads back the same.
#include <gtest/gtest.h>

#include <string>

#include "matchers/details/DetailsCodecs.h"
#include "matchers/details/StoredDetailsForms.h"

namespace {

using namespace matchertest;

// Reads the bytes and checks the outcome; on success, the record must
// survive a write and a second read unchanged.
void ExpectDefinedOutcome(const DetailsCodec& codec, const Bytes& bytes) {
  const ReadDetails read(codec, bytes);
  const NResult result = read.Result();
  ASSERT_TRUE(result == N_OK || result == N_E_FORMAT || result == N_E_END_OF_STREAM)
      << "result " << result;
  if (result != N_OK) {
    EXPECT_EQ(read.Get(), nullptr);
    return;
  }
  const Bytes written = Serialized(codec, read.Get());
  ASSERT_FALSE(written.empty()) << "an accepted record could not be written";
  const ReadDetails again(codec, written);
  ASSERT_EQ(again.Result(), N_OK);
  EXPECT_EQ(Serialized(codec, again.Get()), written);
}

struct Mutable {
  std::string name;
  const DetailsCodec* codec;
  Bytes bytes;
};

std::vector<Mutable> Forms() {
  const StoredCorpus corpus;
  return {{"Nem", &kNem, corpus.nem},
          {"Nesm", &kNesm, corpus.nesm},
          {"Nfm", &kNfm, corpus.nfm},
          {"NfmPalm", &kNfm, corpus.nfmPalm},
          {"Nfsm", &kNfsm, corpus.nfsm},
          {"NfsmPalm", &kNfsm, corpus.nfsmPalm},
          {"Nlsm", &kNlsm, corpus.nlsm},
          {"NM", &kNM, corpus.nm},
          {"NfmV1", &kNfm, NfmForm(1, false, 9, {MatchedBlock(2)})},
          {"NMV1", &kNM, NMForm(1, 3, corpus.nfsm, corpus.nlsm)}};
}

TEST(DetailsMutation, TruncatedFormsGiveDefinedCodes) {
  for (const Mutable& form : Forms()) {
    for (std::size_t length = 0; length < form.bytes.size(); ++length) {
      SCOPED_TRACE(form.name + " cut at " + std::to_string(length));
      ExpectDefinedOutcome(*form.codec, Bytes(form.bytes.begin(), form.bytes.begin() + length));
    }
  }
}

TEST(DetailsMutation, EveryFlippedBitGivesADefinedCode) {
  for (const Mutable& form : Forms()) {
    for (std::size_t bit = 0; bit < 8 * form.bytes.size(); ++bit) {
      SCOPED_TRACE(form.name + " bit " + std::to_string(bit));
      Bytes bytes = form.bytes;
      bytes[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
      ExpectDefinedOutcome(*form.codec, bytes);
    }
  }
}

// Counts, indexes and scores at their extremes, written over every
// position as 1-, 2- and 4-byte little-endian values.
TEST(DetailsMutation, HostileValuesAtEveryPositionGiveDefinedCodes) {
  const std::uint32_t values[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x0000FFFFu,
                                  0x00007FFFu, 0x00008000u, 0x000000FFu, 0x00000100u};
  for (const Mutable& form : Forms()) {
    for (std::size_t offset = 0; offset < form.bytes.size(); ++offset) {
      for (const std::size_t width : {1, 2, 4}) {
        for (const std::uint32_t value : values) {
          SCOPED_TRACE(form.name + " offset " + std::to_string(offset) + " width " +
                       std::to_string(width) + " value " + std::to_string(value));
          Bytes bytes = form.bytes;
          for (std::size_t i = 0; i < width && offset + i < bytes.size(); ++i) {
            bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
          }
          ExpectDefinedOutcome(*form.codec, bytes);
        }
      }
    }
  }
}

}  // namespace
