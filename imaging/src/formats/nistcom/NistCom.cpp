#include "formats/nistcom/NistCom.h"

#include <charconv>
#include <cstdio>
#include <new>
#include <string>

#include "formats/nistcom/NistComKeys.h"

namespace nraster {

namespace {

// Decimal text of a number, independent of the locale.
class Decimal {
 public:
  // std::to_chars of an integer would instantiate templates that the library
  // then exports; "%d" does not depend on the locale.
  explicit Decimal(int value) {
    length_ = static_cast<std::size_t>(std::snprintf(digits_, sizeof digits_, "%d", value));
  }
  // Six digits after the point, as "%f" writes them.
  explicit Decimal(double value) {
    const std::to_chars_result result =
        std::to_chars(digits_, digits_ + sizeof digits_, value, std::chars_format::fixed, 6);
    length_ = result.ec == std::errc{} ? static_cast<std::size_t>(result.ptr - digits_) : 0;
  }

  std::string_view Text() const { return {digits_, length_}; }

 private:
  // Enough for any int and for a fixed double of up to 308 integer digits.
  char digits_[330];
  std::size_t length_ = 0;
};

// Stops at the first failure; later sets are skipped.
class ListBuilder {
 public:
  explicit ListBuilder(FetList& list) : list_(list) {}

  void Set(std::string_view name, std::string_view value) {
    if (status_ == CoderStatus::kOk) status_ = FetListSet(name, value, list_);
  }
  void Set(std::string_view name, int value) { Set(name, Decimal(value).Text()); }

  // "h,v" of the first component and ":h,v" of each further one.
  void SetFactors(std::string_view name, std::span<const int> horizontal,
                  std::span<const int> vertical) {
    if (status_ != CoderStatus::kOk) return;
    try {
      std::string text;
      for (std::size_t i = 0; i < horizontal.size(); ++i) {
        if (i > 0) text += ':';
        text += Decimal(horizontal[i]).Text();
        text += ',';
        text += Decimal(vertical[i]).Text();
      }
      Set(name, text);
    } catch (const std::bad_alloc&) {
      status_ = CoderStatus::kOutOfMemory;
    }
  }

  // Sets "NIST_COM" to the entry count.
  void Count() { Set(nistcom::kNistCom, static_cast<int>(list_.Entries().size())); }

  // The status, with the list emptied after a failure.
  CoderStatus Finish() {
    if (status_ != CoderStatus::kOk) list_ = FetList{};
    return status_;
  }

 private:
  FetList& list_;
  CoderStatus status_ = CoderStatus::kOk;
};

void SetCommonEntries(ListBuilder& builder, int width, int height, int depth, int ppi, bool lossy) {
  // The count comes first; its value is set again once the list is complete.
  builder.Set(nistcom::kNistCom, 0);
  builder.Set(nistcom::kPixWidth, width);
  builder.Set(nistcom::kPixHeight, height);
  builder.Set(nistcom::kPixDepth, depth);
  builder.Set(nistcom::kPpi, ppi);
  builder.Set(nistcom::kLossy, lossy ? 1 : 0);
}

}  // namespace

CoderStatus NistComBuild(FetList& list, int width, int height, int depth, int ppi, bool lossy) {
  list = FetList{};
  ListBuilder builder(list);
  SetCommonEntries(builder, width, height, depth, ppi, lossy);
  builder.Count();
  return builder.Finish();
}

CoderStatus NistComBuildJpegl(FetList& list, int width, int height, int depth, int ppi,
                              std::span<const int> horizontalFactors,
                              std::span<const int> verticalFactors, int predictor) {
  if (horizontalFactors.empty() || horizontalFactors.size() != verticalFactors.size()) {
    return CoderStatus::kInvalidArgument;
  }
  list = FetList{};
  ListBuilder builder(list);
  SetCommonEntries(builder, width, height, depth, ppi, false);
  if (horizontalFactors.size() == 1) {
    builder.Set(nistcom::kColorSpace, nistcom::kGray);
  } else {
    builder.Set(nistcom::kNumComponents, static_cast<int>(horizontalFactors.size()));
    builder.SetFactors(nistcom::kHvFactors, horizontalFactors, verticalFactors);
    builder.Set(nistcom::kInterleave, 0);
  }
  builder.Set(nistcom::kCompression, nistcom::kJpegl);
  builder.Set(nistcom::kJpeglPredict, predictor);
  builder.Count();
  return builder.Finish();
}

CoderStatus NistComBuildWsq(FetList& list, int width, int height, int ppi, double bitRate) {
  list = FetList{};
  ListBuilder builder(list);
  SetCommonEntries(builder, width, height, 8, ppi, true);
  builder.Set(nistcom::kColorSpace, nistcom::kGray);
  builder.Set(nistcom::kCompression, nistcom::kWsq);
  builder.Set(nistcom::kWsqBitRate, Decimal(bitRate).Text());
  builder.Count();
  return builder.Finish();
}

}  // namespace nraster
