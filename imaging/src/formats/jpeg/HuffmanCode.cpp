// Code lengths follow the procedure of ITU-T T.81 Annex K.2: merge the two
// least frequent symbols until one remains, limit the lengths to 16 bits,
// then list the symbols by length. One extra symbol of frequency 1 takes the
// place of the all-ones code word, which a code must not use; being the
// least frequent, it always ends on the longest length, and its code is
// removed from the counts at the end.
#include "formats/jpeg/HuffmanCode.h"

#include <algorithm>

namespace nraster {

namespace {

// Every symbol plus the reserved one.
constexpr int kMaxSymbolsWithReserve = kHuffmanMaxSymbols + 1;
// A code over n symbols is at most n - 1 bits long.
constexpr int kMaxUnlimitedLength = kMaxSymbolsWithReserve - 1;

using SymbolSizes = std::array<int, kMaxSymbolsWithReserve>;
using LengthCounts = std::array<int, kMaxUnlimitedLength + 1>;

// The symbol of least non-zero frequency other than `excluded`; among equal
// frequencies the one of larger index. -1 when there is none.
int LeastFrequent(const std::array<NULong, kMaxSymbolsWithReserve>& frequencies, int count,
                  int excluded) {
  int least = -1;
  for (int symbol = 0; symbol < count; ++symbol) {
    if (symbol == excluded || frequencies[symbol] == 0) continue;
    if (least < 0 || frequencies[symbol] <= frequencies[least]) least = symbol;
  }
  return least;
}

// Figure K.1: the code length of every symbol.
void ComputeCodeSizes(std::array<NULong, kMaxSymbolsWithReserve> frequencies, int count,
                      SymbolSizes& sizes) {
  std::array<int, kMaxSymbolsWithReserve> others;
  others.fill(-1);
  sizes.fill(0);
  for (;;) {
    int v1 = LeastFrequent(frequencies, count, -1);
    int v2 = LeastFrequent(frequencies, count, v1);
    if (v2 < 0) return;
    frequencies[v1] += frequencies[v2];
    frequencies[v2] = 0;
    // Both chains grow one level; the second hangs on the end of the first.
    for (++sizes[v1]; others[v1] >= 0; ++sizes[v1]) v1 = others[v1];
    others[v1] = v2;
    for (++sizes[v2]; others[v2] >= 0; ++sizes[v2]) v2 = others[v2];
  }
}

// Figure K.3: moves codes up until none is longer than 16 bits, then drops
// the reserved code from the longest length.
CoderStatus LimitAndReserve(LengthCounts& counts) {
  for (int length = kMaxUnlimitedLength; length > kHuffmanMaxCodeLength; --length) {
    while (counts[length] > 0) {
      int shorter = length - 2;
      while (shorter > 0 && counts[shorter] == 0) --shorter;
      if (shorter == 0) return CoderStatus::kInvalidArgument;
      counts[length] -= 2;
      counts[length - 1] += 1;
      counts[shorter + 1] += 2;
      counts[shorter] -= 1;
    }
  }
  int longest = kHuffmanMaxCodeLength;
  while (longest > 0 && counts[longest] == 0) --longest;
  if (longest > 0) --counts[longest];
  return CoderStatus::kOk;
}

// Visits every code of the table in canonical order (Annex C): the code
// starts at 0, grows by one per code and doubles at each new length. False
// when the counts ask for more codes than a length holds or than there are
// symbols.
template <typename Visit>
bool ForEachCodeLength(const HuffmanTable& table, Visit visit) {
  std::uint32_t code = 0;
  int firstValue = 0;
  for (int length = 1; length <= kHuffmanMaxCodeLength; ++length) {
    const int count = table.counts[length - 1];
    if (code + count > (1u << length) || firstValue + count > kHuffmanMaxSymbols) return false;
    visit(length, code, count, firstValue);
    code = (code + count) << 1;
    firstValue += count;
  }
  return true;
}

}  // namespace

CoderStatus HuffmanTableFromFrequencies(std::span<const NULong> frequencies, HuffmanTable& table) {
  if (frequencies.size() > kHuffmanMaxSymbols) return CoderStatus::kInvalidArgument;
  const int reserved = static_cast<int>(frequencies.size());
  std::array<NULong, kMaxSymbolsWithReserve> working{};
  std::copy(frequencies.begin(), frequencies.end(), working.begin());
  working[reserved] = 1;

  SymbolSizes sizes;
  ComputeCodeSizes(working, reserved + 1, sizes);
  LengthCounts counts{};
  for (int symbol = 0; symbol <= reserved; ++symbol) {
    if (sizes[symbol] > 0) ++counts[sizes[symbol]];
  }
  const CoderStatus limited = LimitAndReserve(counts);
  if (limited != CoderStatus::kOk) return limited;

  table = HuffmanTable{};
  for (int length = 1; length <= kHuffmanMaxCodeLength; ++length) {
    if (counts[length] > UINT8_MAX) return CoderStatus::kInvalidArgument;
    table.counts[length - 1] = static_cast<std::uint8_t>(counts[length]);
  }
  // Figure K.4: symbols by increasing code length, then by value. After
  // limiting, a symbol takes the length of its place in this list.
  int next = 0;
  for (int length = 1; length <= kMaxUnlimitedLength; ++length) {
    for (int symbol = 0; symbol < reserved; ++symbol) {
      if (sizes[symbol] == length) table.values[next++] = static_cast<std::uint8_t>(symbol);
    }
  }
  return CoderStatus::kOk;
}

CoderStatus HuffmanCodesBySymbol(const HuffmanTable& table,
                                 std::array<HuffmanCode, kHuffmanMaxSymbols>& codes) {
  codes.fill(HuffmanCode{});
  const bool valid =
      ForEachCodeLength(table, [&](int length, std::uint32_t code, int count, int firstValue) {
        for (int i = 0; i < count; ++i) {
          codes[table.values[firstValue + i]] = {static_cast<std::uint16_t>(code + i),
                                                 static_cast<std::uint8_t>(length)};
        }
      });
  return valid ? CoderStatus::kOk : CoderStatus::kCorruptData;
}

CoderStatus HuffmanDecodingTablesOf(const HuffmanTable& table, HuffmanDecodingTables& tables) {
  tables = HuffmanDecodingTables{};
  const bool valid =
      ForEachCodeLength(table, [&](int length, std::uint32_t code, int count, int firstValue) {
        tables.firstValue[length] = firstValue;
        tables.minCode[length] = static_cast<std::int32_t>(code);
        tables.maxCode[length] = count == 0 ? -1 : static_cast<std::int32_t>(code + count - 1);
      });
  return valid ? CoderStatus::kOk : CoderStatus::kCorruptData;
}

}  // namespace nraster
