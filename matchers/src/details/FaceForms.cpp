// NlsmMatchDetails, version 1: version, double Score (0 to 1), int16
// ProbeIndex (-1 to 255), byte Count, and per item double Score and int16
// GalleryIndex.
#include <cstdint>

#include "details/DetailsRecords.h"
#include "details/StoredFormRules.h"
#include "details/StoredForms.h"

namespace nmatch {

namespace {

constexpr std::uint8_t kFaceVersion = 1;

// Shared by writer and reader, so both apply the same item rule.
bool IsStoredItem(double score, NInt galleryIndex) {
  return IsFraction(score) && IsStoredIndex(galleryIndex);
}

}  // namespace

NResult WriteForm(FormSink& sink, const NlsmMatchDetails& details) {
  // These tests come before the casts below: they keep ProbeIndex within int16 and Count within a
  // byte, so neither is cut short. An empty container may have null Items.
  if (!IsFraction(details.Score) || !IsStoredIndex(details.ProbeIndex) ||
      !IsStoredCount(details.Count) || (details.Count > 0 && details.Items == nullptr)) {
    return RefuseToWrite();
  }
  N_CHECK(sink.Write(kFaceVersion, details.Score, static_cast<std::int16_t>(details.ProbeIndex),
                     static_cast<std::uint8_t>(details.Count)));
  for (NInt i = 0; i < details.Count; ++i) {
    const NlsmRecordMatch& item = details.Items[i];
    // Items are tested as they are reached, so a bad one can be refused after earlier fields were
    // written. StoreForm's measuring pass meets it first, before any block is allocated.
    if (!IsStoredItem(item.Score, item.GalleryIndex)) return RefuseToWrite();
    N_CHECK(sink.Write(item.Score, static_cast<std::int16_t>(item.GalleryIndex)));
  }
  return N_OK;
}

NResult ReadForm(FormSource& source, NlsmMatchDetails** ppDetails) {
  std::uint8_t version = 0;
  N_CHECK(ReadVersion(source, kFaceVersion, &version));
  double score = 0.0;
  std::int16_t probeIndex = 0;
  std::uint8_t count = 0;
  N_CHECK(source.Read(score, probeIndex, count));
  if (!IsFraction(score) || !IsStoredIndex(probeIndex)) return RefuseStored();
  NlsmMatchDetails* pDetails = nullptr;
  // A byte count is 0 to 255, which is within the range NewContainer accepts.
  N_CHECK(NewNlsmMatchDetails(count, &pDetails));
  // From here on, an early return frees the record and its items.
  DetailsOwner<NlsmMatchDetails> details(pDetails);
  details->Score = score;
  details->ProbeIndex = probeIndex;
  for (NInt i = 0; i < details->Count; ++i) {
    double itemScore = 0.0;
    std::int16_t galleryIndex = 0;
    N_CHECK(source.Read(itemScore, galleryIndex));
    if (!IsStoredItem(itemScore, galleryIndex)) return RefuseStored();
    details->Items[i] = {itemScore, galleryIndex};
  }
  *ppDetails = details.release();
  return N_OK;
}

}  // namespace nmatch
