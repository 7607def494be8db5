#include "finger/storedforms/BlockOrientationCode.h"

#include <algorithm>

#include "nbase/NCheck.h"

namespace nrec {

namespace {

constexpr NByte kNoOrientation = 255;
constexpr int kDirectionCount = 120;
// The current value at the start of a row and after a skip; as a literal it
// stands for a cell without orientation.
constexpr int kRowStartValue = 126;
// The literal of a cell that holds no valid direction but is not empty.
constexpr int kInvalidLiteral = 127;

constexpr int kLiteralLimit = 0x80;
constexpr int kRunCode = 0x80;
constexpr int kDifferencesCode = 0xA0;
constexpr int kSkipCellsCode = 0xC0;
constexpr int kSkipRowsCode = 0xE0;
constexpr NInt kMaxRepeat = 32;
constexpr NInt kMaxSkippedRows = 31;
// A difference is stored as a nibble: -8 to 7.
constexpr int kDifferenceBias = 8;

// Cells that equal value from begin on, before end.
NInt CountEqual(const NByte* cells, NInt begin, NInt end, int value) {
  NInt count = 0;
  while (begin + count < end && cells[begin + count] == value) ++count;
  return count;
}

// The shortest signed step from one direction to another, -60 to 59.
int DirectionDifference(int from, int to) {
  int difference = to - from;
  if (difference >= kDirectionCount / 2) difference -= kDirectionCount;
  if (difference < -kDirectionCount / 2) difference += kDirectionCount;
  return difference;
}

bool IsStorableDifference(int difference) {
  return difference >= -kDifferenceBias && difference < kDifferenceBias;
}

int AddDifference(int value, int difference) {
  const int sum = value + difference;
  if (sum < 0) return sum + kDirectionCount;
  if (sum >= kDirectionCount) return sum - kDirectionCount;
  return sum;
}

bool RowHasOrientation(const NByte* cells, NInt width) {
  return CountEqual(cells, 0, width, kNoOrientation) != width;
}

// Writes codes, or only counts them when there is nowhere to write.
class CodeSink {
 public:
  explicit CodeSink(NByte* codes) : codes_(codes) {}

  void Put(int code) {
    if (codes_ != nullptr) codes_[count_] = static_cast<NByte>(code);
    ++count_;
  }
  std::uint64_t Count() const { return count_; }

 private:
  NByte* codes_;
  std::uint64_t count_ = 0;
};

// Codes the cells [begin, end) of a row, all valid directions, and returns
// end. value is the decoder's current value before and after.
NInt PackDirections(const NByte* cells, NInt begin, NInt end, int& value, CodeSink& sink) {
  NInt column = begin;
  while (column < end) {
    if (value >= kDirectionCount) {
      value = cells[column++];
      sink.Put(value);
      continue;
    }
    const NInt repeated = CountEqual(cells, column, end, value);
    if (repeated >= 2) {
      const NInt count = std::min(repeated, kMaxRepeat);
      sink.Put(kRunCode + count - 1);
      column += count;
      continue;
    }
    // Only as many differences as one code can carry are worth counting.
    NInt steps = 0;
    int previous = value;
    while (steps < 2 * kMaxRepeat && column + steps < end &&
           IsStorableDifference(DirectionDifference(previous, cells[column + steps]))) {
      previous = cells[column + steps++];
    }
    const NInt pairs = steps / 2;
    if (pairs < 2) {
      value = cells[column++];
      sink.Put(value);
      continue;
    }
    sink.Put(kDifferencesCode + pairs - 1);
    for (NInt pair = 0; pair < pairs; ++pair, column += 2) {
      const int first = DirectionDifference(value, cells[column]);
      const int second = DirectionDifference(cells[column], cells[column + 1]);
      sink.Put(((first + kDifferenceBias) << 4) | (second + kDifferenceBias));
      value = cells[column + 1];
    }
  }
  return column;
}

// Codes one row from its first column; returns the row after the rows that
// the row's last code skipped, or height when the rest of the grid is empty.
NInt PackRow(const NByte* grid, NInt width, NInt height, NInt row, CodeSink& sink) {
  const NByte* cells = grid + static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(width);
  int value = kRowStartValue;
  NInt column = 0;
  while (column < width) {
    const NInt empty = CountEqual(cells, column, width, kNoOrientation);
    if (column + empty == width) {
      NInt filled = row + 1;
      while (filled < height &&
             !RowHasOrientation(grid + static_cast<std::uint64_t>(filled) * width, width)) {
        ++filled;
      }
      if (filled == height) {
        sink.Put(kSkipRowsCode);
        return height;
      }
      const NInt skipped = std::min(filled - row - 1, kMaxSkippedRows);
      sink.Put(skipped == 0 ? kSkipCellsCode : kSkipRowsCode + skipped);
      return row + 1 + skipped;
    }
    if (empty >= 2) {
      sink.Put(kSkipCellsCode + std::min(empty - 1, kMaxRepeat - 1));
      column += std::min(empty, kMaxRepeat);
      value = kRowStartValue;
      continue;
    }
    NInt directionsEnd = column;
    while (directionsEnd < width && cells[directionsEnd] < kDirectionCount) ++directionsEnd;
    if (directionsEnd == column) {
      value = cells[column++] == kNoOrientation ? kRowStartValue : kInvalidLiteral;
      sink.Put(value);
      continue;
    }
    column = PackDirections(cells, column, directionsEnd, value, sink);
  }
  return row + 1;
}

// Decodes into a grid, or only steps through the codes without one.
class GridTarget {
 public:
  GridTarget(NByte* grid, NInt width) : grid_(grid), width_(width) {}

  void Set(NInt row, NInt column, int value) {
    if (grid_ != nullptr) {
      grid_[static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(width_) + column] =
          static_cast<NByte>(value);
    }
  }

 private:
  NByte* grid_;
  NInt width_;
};

}  // namespace

std::uint64_t PackStoredBlockGrid(const NByte* grid, NInt width, NInt height, NByte* stored) {
  CodeSink sink(stored);
  sink.Put(width - 1);
  sink.Put(height - 1);
  NInt row = 0;
  while (row < height) row = PackRow(grid, width, height, row, sink);
  return sink.Count();
}

NResult UnpackBlockOrientations(nbase::ByteReader& codes, NInt width, NInt height, NByte* grid) {
  if (grid != nullptr) {
    std::fill_n(grid, static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height),
                kNoOrientation);
  }
  GridTarget target(grid, width);
  NInt row = 0;
  NInt column = 0;
  int value = kRowStartValue;
  while (row < height) {
    if (column == width) {
      ++row;
      column = 0;
      value = kRowStartValue;
      continue;
    }
    NByte code = 0;
    if (!codes.ReadU8(code)) return nbase::Fail(N_E_END_OF_STREAM);
    if (code < kLiteralLimit) {
      value = code;
      target.Set(row, column++, code == kRowStartValue ? kNoOrientation : code);
    } else if (code < kDifferencesCode) {
      const NInt count = code - kRunCode + 1;
      if (column + count > width) return nbase::Fail(N_E_FORMAT);
      for (NInt i = 0; i < count; ++i) target.Set(row, column++, value);
    } else if (code < kSkipCellsCode) {
      const NInt count = code - kDifferencesCode + 1;
      const std::uint8_t* pairs = nullptr;
      if (column + 2 * count > width) return nbase::Fail(N_E_FORMAT);
      if (!codes.ReadBytes(static_cast<std::uint64_t>(count), pairs)) {
        return nbase::Fail(N_E_END_OF_STREAM);
      }
      for (NInt i = 0; i < count; ++i) {
        value = AddDifference(value, (pairs[i] >> 4) - kDifferenceBias);
        target.Set(row, column++, value);
        value = AddDifference(value, (pairs[i] & 0x0F) - kDifferenceBias);
        target.Set(row, column++, value);
      }
    } else if (code == kSkipCellsCode) {
      column = width;
    } else if (code < kSkipRowsCode) {
      const NInt count = code - kSkipCellsCode + 1;
      if (column + count > width) return nbase::Fail(N_E_FORMAT);
      column += count;
      value = kRowStartValue;
    } else if (code == kSkipRowsCode) {
      return N_OK;
    } else {
      const NInt skipped = code - kSkipRowsCode;
      if (row + 1 + skipped > height) return nbase::Fail(N_E_FORMAT);
      row += 1 + skipped;
      column = 0;
      value = kRowStartValue;
    }
  }
  return N_OK;
}

}  // namespace nrec
