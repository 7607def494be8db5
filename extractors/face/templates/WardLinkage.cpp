#include "face/templates/WardLinkage.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "nbase/NCheck.h"

namespace nle {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A pair of positions with its squared distance; row < column.
struct Candidate {
  float value;
  NInt row;
  NInt column;
};

// The candidate list holds the smallest distances of the last full scan, so
// that most steps need not scan the whole vector; larger inputs keep more.
NInt CandidateCapacity(NInt n) {
  if (n < 64) return 16;
  if (n < 128) return 32;
  if (n < 256) return 64;
  if (n < 512) return 128;
  if (n < 1024) return 256;
  return 512;
}

// Masks every floating-point exception for the lifetime of the object and
// then restores the thread's previous environment.
class MaskedFloatExceptions {
 public:
  MaskedFloatExceptions() { std::feholdexcept(&saved_); }
  ~MaskedFloatExceptions() { std::fesetenv(&saved_); }
  MaskedFloatExceptions(const MaskedFloatExceptions&) = delete;
  MaskedFloatExceptions& operator=(const MaskedFloatExceptions&) = delete;

 private:
  std::fenv_t saved_;
};

// The clustering state. Active clusters occupy positions first..n-1; the
// distances between positions live in the upper triangle of the vector.
class WardClustering {
 public:
  WardClustering(const float* pDist, NInt n)
      : n_(n),
        capacity_(CandidateCapacity(n)),
        distances_(pDist, pDist + static_cast<std::size_t>(PairCount(n))),
        ids_(static_cast<std::size_t>(n)),
        sizes_(static_cast<std::size_t>(n), 1) {
    for (float& value : distances_) value *= value;
    for (NInt i = 0; i < n; ++i) ids_[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
    candidates_.reserve(static_cast<std::size_t>(capacity_) + 1);
  }

  void Run(float* pMerge) {
    const NInt rows = n_ - 1;
    bool onlyNaNLeft = false;
    for (NInt step = 0; step < rows; ++step) {
      KeepCandidatesBelow(lastWrittenMinimum_);
      lastWrittenMinimum_ = kInfinity;
      if (candidates_.empty() && !onlyNaNLeft) {
        Rebuild();
        onlyNaNLeft = candidates_.empty();
      }
      // With only NaN distances left the remaining clusters are chained in
      // position order.
      const Candidate chosen =
          onlyNaNLeft ? Candidate{kNaN, first_, first_ + 1} : candidates_.front();
      const float w = ids_[static_cast<std::size_t>(chosen.row)];
      const float v = ids_[static_cast<std::size_t>(chosen.column)];
      pMerge[step] = std::min(w, v);
      pMerge[rows + step] = std::max(w, v);
      pMerge[2 * rows + step] = std::sqrt(chosen.value);
      Merge(chosen, step);
    }
  }

 private:
  static NLong PairCount(NInt n) { return static_cast<NLong>(n) * (n - 1) / 2; }

  float& At(NInt a, NInt b) {
    const NLong r = std::min(a, b);
    const NLong c = std::max(a, b);
    return distances_[static_cast<std::size_t>(r * (2 * static_cast<NLong>(n_) - r - 1) / 2 +
                                               (c - r - 1))];
  }

  void KeepCandidatesBelow(float limit) {
    std::size_t kept = 0;
    while (kept < candidates_.size() && candidates_[kept].value < limit) ++kept;
    candidates_.resize(kept);
  }

  // Scans every active pair in row order. An equal value goes before the
  // entries equal to it, so among ties the pair scanned last comes first.
  void Rebuild() {
    const auto capacity = static_cast<std::size_t>(capacity_);
    for (NInt r = first_; r < n_; ++r) {
      for (NInt c = r + 1; c < n_; ++c) {
        const float value = At(r, c);
        if (std::isnan(value)) continue;
        if (candidates_.size() == capacity && value > candidates_.back().value) continue;
        auto at = candidates_.begin();
        while (at != candidates_.end() && at->value < value) ++at;
        candidates_.insert(at, Candidate{value, r, c});
        if (candidates_.size() > capacity) candidates_.pop_back();
      }
    }
  }

  void Merge(const Candidate& chosen, NInt step) {
    const NInt w = chosen.row;
    const NInt v = chosen.column;
    const float e = chosen.value;
    DropCandidatesOf(w, v);
    const float sizeW = sizes_[static_cast<std::size_t>(w)];
    const float sizeV = sizes_[static_cast<std::size_t>(v)];
    for (NInt k = first_; k < n_; ++k) {
      if (k == w || k == v) continue;
      const float sizeK = sizes_[static_cast<std::size_t>(k)];
      const float updated = ((sizeW + sizeK) * At(k, w) + (sizeV + sizeK) * At(k, v) - sizeK * e) /
                            (sizeW + sizeV + sizeK);
      At(k, v) = updated;
      if (updated < lastWrittenMinimum_) lastWrittenMinimum_ = updated;
    }
    ids_[static_cast<std::size_t>(v)] = static_cast<float>(n_ + step + 1);
    sizes_[static_cast<std::size_t>(v)] = sizeW + sizeV;
    if (w != first_) MoveFirstTo(w);
    ++first_;
  }

  // Removes the merged pair's entries; the cluster at the first position is
  // about to move to w, so its entries follow it.
  void DropCandidatesOf(NInt w, NInt v) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
      Candidate entry = candidates_[i];
      if (entry.row == w || entry.row == v || entry.column == w || entry.column == v) continue;
      if (entry.row == first_) {
        entry.row = std::min(w, entry.column);
        entry.column = std::max(w, entry.column);
      }
      candidates_[kept++] = entry;
    }
    candidates_.resize(kept);
  }

  void MoveFirstTo(NInt w) {
    for (NInt k = first_ + 1; k < n_; ++k) {
      if (k != w) At(w, k) = At(first_, k);
    }
    ids_[static_cast<std::size_t>(w)] = ids_[static_cast<std::size_t>(first_)];
    sizes_[static_cast<std::size_t>(w)] = sizes_[static_cast<std::size_t>(first_)];
  }

  NInt n_;
  NInt capacity_;
  std::vector<float> distances_;
  std::vector<float> ids_;
  std::vector<float> sizes_;
  std::vector<Candidate> candidates_;
  NInt first_ = 0;
  float lastWrittenMinimum_ = kInfinity;
};

}  // namespace

NResult NleWardLinkage(const float* pDist, NInt n, float* pMerge) {
  N_CHECK_NOT_NULL(pDist);
  N_CHECK_NOT_NULL(pMerge);
  if (n < 1) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"n is out of range", u"n");
  MaskedFloatExceptions masked;
  try {
    WardClustering clustering(pDist, n);
    clustering.Run(pMerge);
  } catch (const std::bad_alloc&) {
    return nbase::Fail(N_E_OUT_OF_MEMORY);
  }
  return N_OK;
}

NResult NleCutLinkage(const float* pMerge, NInt tLength, NInt n, NInt k, NInt* pLabels) {
  N_CHECK_NOT_NULL(pMerge);
  N_CHECK_NOT_NULL(pLabels);
  if (n < 1 || tLength != n - 1)
    return nbase::Fail(N_E_ARGUMENT, u"tLength is invalid", u"tLength");
  if (k < 1) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"k is out of range", u"k");
  if (k >= n || k == 1) {
    for (NInt i = 0; i < n; ++i) pLabels[i] = k == 1 ? 1 : i + 1;
    return N_OK;
  }
  const NInt firstUndone = n - k;
  auto idAt = [&](NInt column, NInt row) {
    return static_cast<NLong>(std::lround(pMerge[static_cast<NLong>(column) * tLength + row]));
  };
  // A cluster's id is valid only when it was made before the row that names it.
  auto validId = [&](NLong id, NInt row) { return id >= 1 && id <= static_cast<NLong>(n) + row; };
  try {
    std::vector<NLong> pending;
    pending.reserve(static_cast<std::size_t>(n));
    NInt label = 0;
    for (NInt row = firstUndone; row <= n - 2; ++row) {
      for (NInt column = 0; column < 2; ++column) {
        const NLong id = idAt(column, row);
        if (!validId(id, row)) return nbase::Fail(N_E_ARGUMENT, u"pMerge is invalid", u"pMerge");
        if (id > static_cast<NLong>(n) + firstUndone) continue;
        ++label;
        pending.assign(1, id);
        while (!pending.empty()) {
          const NLong next = pending.back();
          pending.pop_back();
          if (next <= n) {
            pLabels[next - 1] = label;
            continue;
          }
          const auto madeAt = static_cast<NInt>(next - n - 1);
          for (NInt side = 0; side < 2; ++side) {
            const NLong child = idAt(side, madeAt);
            if (!validId(child, madeAt))
              return nbase::Fail(N_E_ARGUMENT, u"pMerge is invalid", u"pMerge");
            pending.push_back(child);
          }
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return nbase::Fail(N_E_OUT_OF_MEMORY);
  }
  return N_OK;
}

}  // namespace nle
