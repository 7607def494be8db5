// The item lists of NesmMatchDetails and NfsmMatchDetails: per probe record
// int32 Score (not negative), int16 GalleryIndex (-1 to 255), byte
// HasDetails and, when it is 1, the nested record's stored form in place.
#pragma once

#include <cstdint>

#include "details/StoredFormRules.h"
#include "details/StoredForms.h"

namespace nmatch {

// The count and item array of an in-memory container, before its items.
template <typename Container>
NResult CheckItemsToWrite(const Container& details) {
  if (!IsStoredCount(details.Count) || (details.Count > 0 && details.Items == nullptr)) {
    return RefuseToWrite();
  }
  return N_OK;
}

// checkNested (nested record) refuses a nested record that does not fit
// its container.
template <typename Container, typename CheckNested>
NResult WriteItems(FormSink& sink, const Container& details, CheckNested checkNested) {
  for (NInt i = 0; i < details.Count; ++i) {
    const auto& item = details.Items[i];
    if (item.Score < 0 || !IsStoredIndex(item.GalleryIndex)) return RefuseToWrite();
    N_CHECK(sink.Write(std::int32_t{item.Score}, static_cast<std::int16_t>(item.GalleryIndex)));
    N_CHECK(WriteFlag(sink, item.Details != nullptr));
    if (item.Details == nullptr) continue;
    N_CHECK(checkNested(*item.Details));
    N_CHECK(WriteForm(sink, *item.Details));
  }
  return N_OK;
}

// Fills the items of a container made with its stored count. A nested
// record is placed in its item as soon as it is read, so that the
// container frees it if checkNested (nested record) then refuses it.
template <typename Container, typename CheckNested>
NResult ReadItems(FormSource& source, Container& details, CheckNested checkNested) {
  for (NInt i = 0; i < details.Count; ++i) {
    auto& item = details.Items[i];
    std::int32_t score = 0;
    std::int16_t galleryIndex = 0;
    N_CHECK(source.Read(score, galleryIndex));
    if (score < 0 || !IsStoredIndex(galleryIndex)) return RefuseStored();
    bool hasDetails = false;
    N_CHECK(ReadFlag(source, &hasDetails));
    item.Score = score;
    item.GalleryIndex = galleryIndex;
    if (!hasDetails) continue;
    N_CHECK(ReadForm(source, &item.Details));
    N_CHECK(checkNested(*item.Details));
  }
  return N_OK;
}

// Records of the iris kind fit any container.
inline NResult AnyNested(const NemMatchDetails&) { return N_OK; }

}  // namespace nmatch
