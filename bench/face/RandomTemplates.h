// Face templates of random subrecords for the template benchmarks: each
// holds one record of a given number of 2268-byte subrecords. Records come
// from a few base patterns with a share of their bits flipped, as templates
// of a few people or poses would.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "NLTemplate.h"
#include "biorecords/NRecordLayouts.h"
#include "face/templates/SubrecordAppend.h"
#include "support/PeerComparison.h"

namespace facebench {

inline constexpr NInt kSubrecordSize = 2268;
inline constexpr NInt kLargeSubrecords = 9;

class RandomTemplates {
 public:
  // count templates of subrecordCount subrecords from patternCount patterns,
  // each bit flipped with probability 2^-flipHalvings (at least 1).
  RandomTemplates(int count, NInt subrecordCount, int patternCount, int flipHalvings,
                  std::uint32_t seed) {
    std::mt19937 random(seed);
    const std::size_t bytes =
        std::size_t{kSubrecordSize} * static_cast<std::size_t>(subrecordCount);
    std::vector<std::vector<NByte>> patterns(static_cast<std::size_t>(patternCount));
    for (auto& pattern : patterns) {
      pattern.resize(bytes);
      for (NByte& byte : pattern) byte = static_cast<NByte>(random());
    }
    for (int t = 0; t < count; ++t) {
      std::vector<NByte> content = patterns[static_cast<std::size_t>(t % patternCount)];
      for (NByte& byte : content) {
        // Each bit of an AND of k random bytes is set with probability 2^-k.
        auto flips = static_cast<NByte>(random());
        for (int k = 1; k < flipHalvings; ++k) flips &= static_cast<NByte>(random());
        byte ^= flips;
      }
      handles_.push_back(MakeTemplate(content, subrecordCount));
    }
  }
  ~RandomTemplates() {
    for (HNLTemplate handle : handles_) NObjectFree(handle);
  }
  RandomTemplates(const RandomTemplates&) = delete;
  RandomTemplates& operator=(const RandomTemplates&) = delete;

  const std::vector<HNLTemplate>& handles() const { return handles_; }

  // The templates' records, in order.
  std::vector<const NLRecord*> Records() const {
    std::vector<const NLRecord*> records;
    for (HNLTemplate handle : handles_) {
      const auto* fields = reinterpret_cast<const NLTemplate*>(handle);
      records.push_back(reinterpret_cast<const NLRecord*>(fields->Records.Items[0]));
    }
    return records;
  }

 private:
  static HNLTemplate MakeTemplate(const std::vector<NByte>& content, NInt subrecordCount) {
    HNLTemplate hTemplate = nullptr;
    bench::Check(NLTemplateCreate(&hTemplate) == N_OK, "NLTemplateCreate");
    HNLRecord hRecord = nullptr;
    bench::Check(NLTemplateAddRecord(hTemplate, 0, &hRecord) == N_OK, "NLTemplateAddRecord");
    auto* record = reinterpret_cast<NLRecord*>(hRecord);
    record->SubrecordSize = kSubrecordSize;
    for (NInt s = 0; s < subrecordCount; ++s) {
      NByte* block = nullptr;
      bench::Check(nle::AppendSubrecord(record, &block) == N_OK, "AppendSubrecord");
      std::memcpy(block, content.data() + std::size_t{kSubrecordSize} * static_cast<std::size_t>(s),
                  kSubrecordSize);
    }
    return hTemplate;
  }

  std::vector<HNLTemplate> handles_;
};

}  // namespace facebench
