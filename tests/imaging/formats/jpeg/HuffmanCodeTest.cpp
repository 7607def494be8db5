// Huffman code construction from statistics, canonical code words and the
// decoder's tables.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "formats/jpeg/HuffmanCode.h"

namespace {

using nraster::CoderStatus;
using nraster::HuffmanCode;
using nraster::HuffmanTable;

std::vector<int> Counts(const HuffmanTable& table) {
  return {table.counts.begin(), table.counts.end()};
}

std::vector<int> Values(const HuffmanTable& table) {
  return {table.values.begin(), table.values.begin() + table.ValueCount()};
}

TEST(HuffmanCode, BuildsTheOptimalCodeAndKeepsTheAllOnesWordFree) {
  // Merges: the reserved symbol with 2, then with 1, then with 0 (ties go to
  // the larger index first); lengths 1, 2, 3 and the reserved 3.
  const NULong frequencies[] = {5, 3, 1, 0};
  HuffmanTable table;
  ASSERT_EQ(nraster::HuffmanTableFromFrequencies(frequencies, table), CoderStatus::kOk);
  EXPECT_EQ(Counts(table), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Values(table), (std::vector<int>{0, 1, 2}));

  std::array<HuffmanCode, nraster::kHuffmanMaxSymbols> codes;
  ASSERT_EQ(nraster::HuffmanCodesBySymbol(table, codes), CoderStatus::kOk);
  EXPECT_EQ(codes[0].word, 0b0);
  EXPECT_EQ(codes[0].length, 1);
  EXPECT_EQ(codes[1].word, 0b10);
  EXPECT_EQ(codes[1].length, 2);
  EXPECT_EQ(codes[2].word, 0b110);
  EXPECT_EQ(codes[2].length, 3);
  EXPECT_EQ(codes[3].length, 0);

  nraster::HuffmanDecodingTables tables;
  ASSERT_EQ(nraster::HuffmanDecodingTablesOf(table, tables), CoderStatus::kOk);
  EXPECT_EQ(tables.minCode[2], 0b10);
  EXPECT_EQ(tables.maxCode[2], 0b10);
  EXPECT_EQ(tables.firstValue[2], 1);
  EXPECT_EQ(tables.minCode[3], 0b110);
  EXPECT_EQ(tables.maxCode[3], 0b110);
  EXPECT_EQ(tables.firstValue[3], 2);
  EXPECT_EQ(tables.maxCode[4], -1);
}

TEST(HuffmanCode, EqualFrequenciesGoToTheLargerSymbolFirst) {
  // The reserved symbol 3 pairs with 2, that pair with 1, then 0 joins: 1,
  // 2, 3 bits. Taking the smaller symbol first would give 2 bits to each.
  const NULong frequencies[] = {2, 1, 1};
  HuffmanTable table;
  ASSERT_EQ(nraster::HuffmanTableFromFrequencies(frequencies, table), CoderStatus::kOk);
  EXPECT_EQ(Counts(table), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Values(table), (std::vector<int>{0, 1, 2}));
}

// Every used symbol has a prefix-free code of at most 16 bits, unused ones
// have none, and no word consists of 1 bits only.
void ExpectUsableCode(const std::vector<NULong>& frequencies) {
  HuffmanTable table;
  ASSERT_EQ(nraster::HuffmanTableFromFrequencies(frequencies, table), CoderStatus::kOk);
  std::array<HuffmanCode, nraster::kHuffmanMaxSymbols> codes;
  ASSERT_EQ(nraster::HuffmanCodesBySymbol(table, codes), CoderStatus::kOk);
  double kraft = 0;
  for (std::size_t symbol = 0; symbol < frequencies.size(); ++symbol) {
    const HuffmanCode& code = codes[symbol];
    ASSERT_EQ(code.length > 0, frequencies[symbol] > 0) << "symbol " << symbol;
    if (code.length == 0) continue;
    ASSERT_LE(code.length, 16);
    ASSERT_NE(code.word, (1u << code.length) - 1) << "symbol " << symbol;
    kraft += 1.0 / (1u << code.length);
  }
  EXPECT_LT(kraft, 1.0);
}

TEST(HuffmanCode, RandomStatisticsGiveUsableCodes) {
  std::mt19937 random(7);
  for (const int symbolCount : {1, 2, 16, 100, 256}) {
    std::vector<NULong> frequencies(symbolCount);
    for (NULong& frequency : frequencies) frequency = random() % 4 == 0 ? 0 : random() % 1000;
    frequencies[0] = 1;
    SCOPED_TRACE(symbolCount);
    ExpectUsableCode(frequencies);
  }
}

TEST(HuffmanCode, LongCodesAreLimitedTo16Bits) {
  // Fibonacci frequencies make a code as deep as there are symbols.
  std::vector<NULong> frequencies = {1, 1};
  while (frequencies.size() < 40) {
    frequencies.push_back(frequencies[frequencies.size() - 1] +
                          frequencies[frequencies.size() - 2]);
  }
  ExpectUsableCode(frequencies);
  // Every symbol used, all 256 of them.
  std::vector<NULong> all(256);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i < 40 ? frequencies[i] : 1;
  ExpectUsableCode(all);
}

TEST(HuffmanCode, NoStatisticsGiveAnEmptyTable) {
  const NULong frequencies[] = {0, 0};
  HuffmanTable table;
  ASSERT_EQ(nraster::HuffmanTableFromFrequencies(frequencies, table), CoderStatus::kOk);
  EXPECT_EQ(table.ValueCount(), 0);
  EXPECT_EQ(nraster::HuffmanTableFromFrequencies(std::vector<NULong>(257, 1), table),
            CoderStatus::kInvalidArgument);
}

TEST(HuffmanCode, CountsThatDoNotFormACodeAreRefused) {
  HuffmanTable tooManyForTheLength;
  tooManyForTheLength.counts[1] = 5;  // 2 bits hold 4 codes
  HuffmanTable tooManySymbols;
  tooManySymbols.counts[15] = 255;
  tooManySymbols.counts[14] = 2;
  for (const HuffmanTable& table : {tooManyForTheLength, tooManySymbols}) {
    std::array<HuffmanCode, nraster::kHuffmanMaxSymbols> codes;
    nraster::HuffmanDecodingTables tables;
    EXPECT_EQ(nraster::HuffmanCodesBySymbol(table, codes), CoderStatus::kCorruptData);
    EXPECT_EQ(nraster::HuffmanDecodingTablesOf(table, tables), CoderStatus::kCorruptData);
  }
}

}  // namespace
