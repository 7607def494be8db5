// The placement of a column filter's output rows, played out on rows that
// hold labels instead of samples: no output may land in a row that a later
// output still reads, every output must end in its home after exactly one
// move, and the spare rows must stay few. The maps are those of the
// transform's two directions, over column lengths and reaches that take in
// a single row, reflections past both ends and filters longer than the
// column.
#include <gtest/gtest.h>

#include <vector>

#include "formats/wsq/WsqLineLayout.h"
#include "formats/wsq/WsqRowPlacement.h"

namespace {

// What a row holds: an input (dropped once index is -1), an output
// waiting to move home, one carried to the cycle row, or one at home.
struct Label {
  enum Kind { kInput, kOutput, kCarried, kHome } kind;
  int index;
};

template <typename Input, typename Home>
void PlayOut(int n, int reach, Input input, Home home) {
  SCOPED_TRACE(testing::Message() << "n " << n << ", reach " << reach);
  nraster::WsqRowPlacement placement;
  placement.Plan(n, reach, input, home);
  EXPECT_LE(placement.SpareCount(), reach + 3);
  std::vector<Label> rows(static_cast<std::size_t>(n + placement.SpareCount()),
                          Label{Label::kInput, -1});
  for (int i = 0; i < n; ++i) rows[i] = {Label::kInput, i};

  // An output that finds a row it reads overwritten was given a row that
  // was still to be read.
  for (int p = 0; p < n; ++p) {
    for (int k = -reach; k <= reach; ++k) {
      const int row = input(p, k);
      if (row < 0) continue;
      ASSERT_EQ(rows[row].kind, Label::kInput) << "output " << p << " reads row " << row;
      ASSERT_EQ(rows[row].index, row);
    }
    const int target = placement.Take(p);
    for (int k = -reach; k <= reach; ++k) ASSERT_NE(input(p, k), target) << "output " << p;
    ASSERT_EQ(rows[target].kind, Label::kInput) << "output " << p;
    rows[target] = {Label::kOutput, p};
    placement.Release(p);
  }

  std::vector<int> moves(static_cast<std::size_t>(n), 0);
  const auto expectFree = [&](int to, int from) {
    ASSERT_TRUE(to == from || rows[to].kind == Label::kInput) << "row " << to;
  };
  placement.MoveHome(
      [&](int from, int to) {
        ASSERT_EQ(rows[from].kind, Label::kOutput) << "row " << from;
        expectFree(to, from);
        const int p = rows[from].index;
        ++moves[p];
        rows[from] = {Label::kInput, -1};
        if (to == home(p)) {
          rows[to] = {Label::kHome, p};
        } else {
          ASSERT_GE(to, n) << "output " << p << " moved out of its way into row " << to;
          rows[to] = {Label::kCarried, p};
        }
      },
      [&](int from, int to) {
        ASSERT_EQ(rows[from].kind, Label::kCarried);
        expectFree(to, from);
        ASSERT_EQ(home(rows[from].index), to);
        rows[to] = {Label::kHome, rows[from].index};
        rows[from] = {Label::kInput, -1};
      });
  for (int h = 0; h < n; ++h) {
    ASSERT_EQ(rows[h].kind, Label::kHome) << "home " << h;
    EXPECT_EQ(home(rows[h].index), h);
  }
  for (int p = 0; p < n; ++p) EXPECT_EQ(moves[p], 1) << "output " << p;
}

TEST(WsqRowPlacementTest, EveryOutputReadsIntactRowsAndEndsAtHome) {
  using nraster::WsqReflect;
  for (const int n : {1, 2, 3, 4, 5, 8, 9, 31, 32, 33, 250, 751}) {
    for (const int reach : {1, 3, 4, 7, 40}) {
      for (const bool swap : {false, true}) {
        const nraster::WsqHalfLayout layout(n, swap);
        // The synthesis: interleaved halves in, outputs home in order.
        PlayOut(
            n, reach,
            [&](int p, int k) {
              if (n == 1 && (p + k) % 2 != 0) return -1;
              return layout.IndexOf(WsqReflect(p + k, n));
            },
            [](int p) { return p; });
        // The analysis: rows in order, outputs home in their halves.
        PlayOut(
            n, reach, [&](int p, int k) { return WsqReflect(p + k, n); },
            [&](int p) { return layout.IndexOf(p); });
      }
    }
  }
}

}  // namespace
