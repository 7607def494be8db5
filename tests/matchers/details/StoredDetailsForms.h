// Stored forms of match details built field by field, little-endian, for
// the reader and writer tests.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "matchers/MatcherTestSupport.h"

namespace matchertest {

// Grows a byte buffer through chained appends and composes stored forms out of it. Wider values
// are cut down to U8 calls, low part first, so every multi-byte field ends in the same byte order.
// The form functions write a version byte, then the fields that version has, then the items, and
// paste nested forms in as finished bytes. Field values go unchecked: bits beyond a field's width
// are dropped, which lets a test write counts that disagree with the content.
class Stored {
 public:
  Stored& U8(std::uint32_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    return *this;
  }
  Stored& U16(std::uint32_t value) { return U8(value).U8(value >> 8); }
  // The cast wraps a negative value modulo 65536 before it is split, so -30 becomes 0xFFE2 and is
  // stored as E2 FF.
  Stored& I16(std::int32_t value) { return U16(static_cast<std::uint16_t>(value)); }
  // The 64-bit parameter takes signed fields and the unsigned halves of a double alike; only its
  // low 32 bits are written.
  Stored& I32(std::int64_t value) {
    return U16(static_cast<std::uint32_t>(value)).U16(static_cast<std::uint32_t>(value) >> 16);
  }
  Stored& F64(double value) {
    // The bit pattern is stored, not a converted number: 0.75 is 0x3FE8000000000000, so six zero
    // bytes come first, then E8 3F.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return I32(static_cast<std::uint32_t>(bits)).I32(static_cast<std::uint32_t>(bits >> 32));
  }
  Stored& Append(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // Lets the form functions end in "return stored" and return a chain directly, copying the buffer
  // into the result. A reference taken this way lives only as long as the Stored object.
  operator const Bytes&() const { return bytes_; }
  const Bytes& Data() const { return bytes_; }

 private:
  Bytes bytes_;
};

struct StoredPair {
  std::uint32_t probe;
  std::uint32_t gallery;
};

struct StoredBlock {
  std::uint32_t centerX = 0;
  std::uint32_t centerY = 0;
  std::uint8_t rotation = 0;
  std::int32_t translationX = 0;
  std::int32_t translationY = 0;
  // Written as it stands and never derived from pairs, so whoever fills in pairs must set it too.
  std::int32_t pairCount = -1;
  std::vector<StoredPair> pairs;
  std::int32_t score = -1;
  std::int32_t consistentPairs = -1;
};

// An NfmMatchDetails stored form of the given version (1 to 3) with six
// blocks; blocks not given are reset ones.
inline Bytes NfmForm(std::uint8_t version, bool isPalm, std::int32_t score,
                     std::vector<StoredBlock> blocks = {}) {
  // Pads with default blocks up to six; a longer list would lose its tail.
  blocks.resize(6);
  Stored stored;
  stored.U8(version);
  // Versions 1 and 2 have no palm byte, yet isPalm still selects the field widths below.
  if (version >= 3) stored.U8(isPalm ? 1 : 0);
  stored.I32(score);
  for (const StoredBlock& block : blocks) {
    if (version >= 2) {
      stored.U16(block.centerX).U16(block.centerY).U8(block.rotation);
      stored.I16(block.translationX).I16(block.translationY);
    }
    if (isPalm) {
      // Palm blocks use a 4-byte count and 2-byte indexes, finger blocks a 2-byte count and 1-byte
      // indexes, so a finger index above 255 would wrap.
      stored.I32(block.pairCount);
    } else {
      stored.I16(block.pairCount);
    }
    for (const StoredPair& pair : block.pairs) {
      if (isPalm) {
        stored.U16(pair.probe).U16(pair.gallery);
      } else {
        stored.U8(pair.probe).U8(pair.gallery);
      }
    }
    stored.I32(block.score).I32(block.consistentPairs);
  }
  return stored;
}

struct StoredItem {
  std::int32_t score;
  std::int32_t galleryIndex;
  // The nested form; absent when empty.
  Bytes nested;
};

inline Stored& AppendItems(Stored& stored, const std::vector<StoredItem>& items) {
  for (const StoredItem& item : items) {
    // The presence byte follows from the nested bytes, so the item {0, -1, {}} takes seven bytes:
    // four zeros, FF FF and 00.
    stored.I32(item.score).I16(item.galleryIndex).U8(item.nested.empty() ? 0 : 1);
    stored.Append(item.nested);
  }
  return stored;
}

inline Bytes NfsmForm(std::uint8_t version, bool isPalm, std::int32_t score,
                      const std::vector<StoredItem>& items) {
  Stored stored;
  stored.U8(version);
  if (version >= 2) stored.U8(isPalm ? 1 : 0);
  stored.I32(score).U8(static_cast<std::uint32_t>(items.size()));
  return AppendItems(stored, items);
}

inline Bytes NemForm(std::int32_t score) { return Stored().U8(1).I32(score); }

inline Bytes NesmForm(std::int32_t score, const std::vector<StoredItem>& items) {
  Stored stored;
  stored.U8(1).I32(score).U8(static_cast<std::uint32_t>(items.size()));
  return AppendItems(stored, items);
}

struct StoredFaceItem {
  double score;
  std::int32_t galleryIndex;
};

inline Bytes NlsmForm(double score, std::int32_t probeIndex,
                      const std::vector<StoredFaceItem>& items) {
  Stored stored;
  stored.U8(1).F64(score).I16(probeIndex).U8(static_cast<std::uint32_t>(items.size()));
  for (const StoredFaceItem& item : items) stored.F64(item.score).I16(item.galleryIndex);
  return stored;
}

// Empty nested forms are absent; version 1 stops after the faces, version 2
// after the irises.
inline Bytes NMForm(std::uint8_t version, std::int32_t score, const Bytes& fingers,
                    const Bytes& faces, const Bytes& irises = {}, const Bytes& palms = {}) {
  Stored stored;
  stored.U8(version).I32(score);
  const auto modality = [&stored](const Bytes& nested) {
    stored.U8(nested.empty() ? 0 : 1).Append(nested);
  };
  modality(fingers);
  modality(faces);
  // Irises given with version 1, or palms with a version below 3, are left out without notice.
  if (version >= 2) modality(irises);
  if (version >= 3) modality(palms);
  return stored;
}

// A reset block with the given PairCount and no pairs.
inline StoredBlock EmptyBlock(std::int32_t pairCount) {
  StoredBlock block;
  block.pairCount = pairCount;
  return block;
}

// A block with pairs, as a comparison leaves it.
inline StoredBlock MatchedBlock(std::int32_t pairs, std::uint32_t offset = 0) {
  StoredBlock block;
  block.centerX = 100 + offset;
  block.centerY = 200;
  block.rotation = 250;
  block.translationX = -30;
  block.translationY = 40;
  block.pairCount = pairs;
  block.score = 77;
  block.consistentPairs = 9;
  for (std::int32_t i = 0; i < pairs; ++i) {
    // Three pairs give (0, 1), (1, 3) and (2, 5): the two indexes always differ, so swapping them
    // changes the bytes.
    block.pairs.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(2 * i + 1)});
  }
  return block;
}

// One stored form of every kind with content in each part, current
// versions: the corpus of the round-trip and mutation tests.
struct StoredCorpus {
  Bytes nem = NemForm(51);
  Bytes nesm = NesmForm(80, {{70, 0, NemForm(70)}, {0, -1, {}}, {12, 3, NemForm(12)}});
  // The three missing blocks are padded. The size is 6 header bytes, six blocks of 19 and four
  // pairs of 2, 128 in all.
  Bytes nfm = NfmForm(3, false, 120, {MatchedBlock(3), EmptyBlock(0), MatchedBlock(1, 7)});
  Bytes nfmPalm = NfmForm(3, true, 60, {MatchedBlock(2), {}, {}, {}, {}, MatchedBlock(4, 9)});
  // Members are initialised in declaration order, so nfm must stay above nfsm, and all the nested
  // forms above nm.
  Bytes nfsm = NfsmForm(2, false, 106, {{100, 1, nfm}, {0, -1, {}}});
  Bytes nfsmPalm = NfsmForm(2, true, 60, {{60, 0, nfmPalm}});
  Bytes nlsm = NlsmForm(0.75, 1, {{0.5, 0}, {0.75, 2}});
  Bytes nm = NMForm(3, 114, nfsm, nlsm, nesm, nfsmPalm);
};

}  // namespace matchertest
