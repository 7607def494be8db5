// Crafted TIFF files for the reader tests: directories of chosen entries,
// in either byte order, with values and pixel data laid out after them.
//
//   tifftest::TiffFileWriter file;
//   file.Directory().Gray8(4, 2).Strip(pixels);
//   const Bytes bytes = file.Build();
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "bytes/ByteCursor.h"
#include "imaging/ImagingTestSupport.h"

namespace tifftest {

using imagingtest::Bytes;

enum Type : NUShort {
  kByte = 1,
  kAscii = 2,
  kShort = 3,
  kLong = 4,
  kRational = 5,
  kSByte = 6,
  kSShort = 8,
  kSLong = 9,
  kFloat = 11,
  kDouble = 12,
};

inline std::size_t TypeSize(NUShort type) {
  switch (type) {
    case kShort:
    case kSShort: return 2;
    case kLong:
    case kSLong:
    case kFloat: return 4;
    case kRational:
    case kDouble: return 8;
    default: return 1;
  }
}

class TiffDirectoryWriter {
 public:
  struct Entry {
    NUShort tag;
    NUShort type;
    NUInt count;
    // Integer values, each written in the type's size (a rational takes
    // two); or, with raw set, the stored bytes in the file's order.
    std::vector<std::uint64_t> values;
    Bytes raw;
    // Index of the data blocks whose offsets the values are.
    bool offsetsOfBlocks = false;
  };

  // Replaces the tag's entry, or adds it.
  TiffDirectoryWriter& Set(NUShort tag, NUShort type, std::vector<std::uint64_t> values) {
    const auto count = static_cast<NUInt>(type == kRational ? values.size() / 2 : values.size());
    return Put({tag, type, count, std::move(values), {}, false});
  }
  // An entry whose count differs from its values, or whose bytes are given.
  TiffDirectoryWriter& SetRaw(NUShort tag, NUShort type, NUInt count, Bytes bytes) {
    return Put({tag, type, count, {}, std::move(bytes), false});
  }
  TiffDirectoryWriter& Remove(NUShort tag) {
    std::erase_if(entries_, [tag](const Entry& e) { return e.tag == tag; });
    return *this;
  }
  // Entries written in the order they were set, not sorted by tag.
  TiffDirectoryWriter& KeepOrder() {
    keepOrder_ = true;
    return *this;
  }
  // Adds an entry after the others even when its tag is there already.
  TiffDirectoryWriter& Append(NUShort tag, NUShort type, std::vector<std::uint64_t> values) {
    const auto count = static_cast<NUInt>(values.size());
    entries_.push_back({tag, type, count, std::move(values), {}, false});
    return *this;
  }

  // The tags of an uncompressed 8-bit gray image in one strip, without
  // the strip itself.
  TiffDirectoryWriter& Gray8(NUInt width, NUInt height) {
    return Set(256, kLong, {width})
        .Set(257, kLong, {height})
        .Set(258, kShort, {8})
        .Set(259, kShort, {1})
        .Set(262, kShort, {1})
        .Set(277, kShort, {1})
        .Set(278, kLong, {height});
  }

  // Data blocks placed after the directories, whose offsets go to the tag
  // (StripOffsets by default) and whose sizes to byteCountTag (none: 0).
  TiffDirectoryWriter& Blocks(std::vector<Bytes> blocks, NUShort offsetTag = 273,
                              NUShort byteCountTag = 279) {
    std::vector<std::uint64_t> sizes;
    std::vector<std::uint64_t> indices;
    for (Bytes& block : blocks) {
      sizes.push_back(block.size());
      indices.push_back(blocks_.size());
      blocks_.push_back(std::move(block));
    }
    Put({offsetTag, kLong, static_cast<NUInt>(indices.size()), indices, {}, true});
    if (byteCountTag != 0) Set(byteCountTag, kLong, sizes);
    return *this;
  }
  TiffDirectoryWriter& Strip(Bytes pixels) { return Blocks({std::move(pixels)}); }
  // `strips` strips that all name the same block.
  TiffDirectoryWriter& SharedStrips(Bytes block, NUInt strips) {
    Put({273, kLong, strips, std::vector<std::uint64_t>(strips, blocks_.size()), {}, true});
    Set(279, kLong, std::vector<std::uint64_t>(strips, block.size()));
    blocks_.push_back(std::move(block));
    return *this;
  }

  std::vector<Entry> SortedEntries() const {
    std::vector<Entry> entries = entries_;
    if (!keepOrder_) {
      std::stable_sort(entries.begin(), entries.end(),
                       [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    }
    return entries;
  }
  const std::vector<Bytes>& DataBlocks() const { return blocks_; }

 private:
  TiffDirectoryWriter& Put(Entry entry) {
    Remove(entry.tag);
    entries_.push_back(std::move(entry));
    return *this;
  }

  std::vector<Entry> entries_;
  std::vector<Bytes> blocks_;
  bool keepOrder_ = false;
};

class TiffFileWriter {
 public:
  explicit TiffFileWriter(nbase::ByteOrder order = nbase::ByteOrder::kLittleEndian)
      : order_(order) {}

  // A new directory, linked from the one before.
  TiffDirectoryWriter& Directory() { return directories_.emplace_back(); }

  // The last directory links to directory `index` instead of ending the
  // chain.
  TiffFileWriter& LinkLastTo(std::size_t index) {
    lastLink_ = index;
    return *this;
  }

  // Layout: header, directories, their out-of-line values, data blocks.
  Bytes Build() const {
    std::vector<NUInt> directoryOffsets;
    NUInt at = 8;
    for (const TiffDirectoryWriter& d : directories_) {
      directoryOffsets.push_back(at);
      at += static_cast<NUInt>(2 + 12 * d.SortedEntries().size() + 4);
    }
    NUInt valuesAt = at;
    for (const TiffDirectoryWriter& d : directories_) {
      for (const auto& e : d.SortedEntries()) {
        const std::size_t size = StoredSize(e);
        if (!FitsSlot(e, size)) valuesAt += static_cast<NUInt>(size + size % 2);
      }
    }
    std::vector<std::vector<NUInt>> blockOffsets;
    for (const TiffDirectoryWriter& d : directories_) {
      auto& offsets = blockOffsets.emplace_back();
      for (const Bytes& block : d.DataBlocks()) {
        offsets.push_back(valuesAt);
        valuesAt += static_cast<NUInt>(block.size());
      }
    }

    Bytes out;
    nbase::ByteAppender file(out, order_);
    file.PutBytes(std::vector<NByte>(order_ == nbase::ByteOrder::kBigEndian ? Bytes{'M', 'M'}
                                                                             : Bytes{'I', 'I'}));
    file.PutU16(42);
    file.PutU32(directories_.empty() ? 0 : 8);
    Bytes values;
    for (std::size_t i = 0; i < directories_.size(); ++i) {
      const auto entries = directories_[i].SortedEntries();
      file.PutU16(static_cast<std::uint16_t>(entries.size()));
      for (const auto& e : entries) {
        Bytes stored = StoredBytes(e, blockOffsets[i]);
        file.PutU16(e.tag);
        file.PutU16(e.type);
        file.PutU32(e.count);
        if (FitsSlot(e, stored.size())) {
          stored.resize(4);
          file.PutBytes(stored);
        } else {
          file.PutU32(static_cast<std::uint32_t>(at + values.size()));
          stored.resize(stored.size() + stored.size() % 2);
          values.insert(values.end(), stored.begin(), stored.end());
        }
      }
      const bool last = i + 1 == directories_.size();
      file.PutU32(!last ? directoryOffsets[i + 1]
                        : lastLink_ ? directoryOffsets[*lastLink_] : 0);
    }
    out.insert(out.end(), values.begin(), values.end());
    for (const TiffDirectoryWriter& d : directories_) {
      for (const Bytes& block : d.DataBlocks()) out.insert(out.end(), block.begin(), block.end());
    }
    return out;
  }

 private:
  static bool FitsSlot(const TiffDirectoryWriter::Entry& e, std::size_t size) {
    return size <= 4 && e.type != kRational && e.type != kDouble;
  }

  static std::size_t StoredSize(const TiffDirectoryWriter::Entry& e) {
    return !e.raw.empty() || e.values.empty() ? e.raw.size()
           : e.type == kRational              ? e.values.size() * 4
                                              : e.values.size() * TypeSize(e.type);
  }

  Bytes StoredBytes(const TiffDirectoryWriter::Entry& e,
                    const std::vector<NUInt>& blockOffsets) const {
    if (!e.raw.empty() || e.values.empty()) return e.raw;
    Bytes bytes;
    nbase::ByteAppender out(bytes, order_);
    const std::size_t size = e.type == kRational ? 4 : TypeSize(e.type);
    for (std::uint64_t value : e.values) {
      if (e.offsetsOfBlocks) value = blockOffsets[value];
      switch (size) {
        case 1: out.PutU8(static_cast<std::uint8_t>(value)); break;
        case 2: out.PutU16(static_cast<std::uint16_t>(value)); break;
        case 4: out.PutU32(static_cast<std::uint32_t>(value)); break;
        default: out.PutU64(value); break;
      }
    }
    return bytes;
  }

  nbase::ByteOrder order_;
  std::vector<TiffDirectoryWriter> directories_;
  std::optional<std::size_t> lastLink_;
};

}  // namespace tifftest
