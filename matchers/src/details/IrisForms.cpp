// NemMatchDetails, version 1: version, int32 Score.
// NesmMatchDetails, version 1: version, int32 Score, byte Count, items.
#include <cstdint>

#include "details/DetailsRecords.h"
#include "details/RecordMatchItems.h"

namespace nmatch {

namespace {

// Shared by the single record and the container, so raising it changes both forms.
constexpr std::uint8_t kIrisVersion = 1;

}  // namespace

NResult WriteForm(FormSink& sink, const NemMatchDetails& details) {
  // The reader refuses negative scores too, so a form that is written can be read back.
  if (details.Score < 0) return RefuseToWrite();
  return sink.Write(kIrisVersion, std::int32_t{details.Score});
}

NResult WriteForm(FormSink& sink, const NesmMatchDetails& details) {
  if (details.Score < 0) return RefuseToWrite();
  // Has to come before Count is cast to a byte below.
  N_CHECK(CheckItemsToWrite(details));
  N_CHECK(sink.Write(kIrisVersion, std::int32_t{details.Score},
                     static_cast<std::uint8_t>(details.Count)));
  // The finger container passes an IsPalm comparison in this place; iris records have no such
  // field to compare.
  return WriteItems(sink, details, AnyNested);
}

NResult ReadForm(FormSource& source, NemMatchDetails** ppDetails) {
  std::uint8_t version = 0;
  N_CHECK(ReadVersion(source, kIrisVersion, &version));
  std::int32_t score = 0;
  N_CHECK(source.Read(score));
  if (score < 0) return RefuseStored();
  // Nothing after this call can fail, so the record goes straight to the caller without an owner.
  N_CHECK(NewNemMatchDetails(ppDetails));
  (*ppDetails)->Score = score;
  return N_OK;
}

NResult ReadForm(FormSource& source, NesmMatchDetails** ppDetails) {
  std::uint8_t version = 0;
  N_CHECK(ReadVersion(source, kIrisVersion, &version));
  std::int32_t score = 0;
  std::uint8_t count = 0;
  N_CHECK(source.Read(score, count));
  if (score < 0) return RefuseStored();
  NesmMatchDetails* pDetails = nullptr;
  // The count was read as a byte, so it is at most 255 and within NewContainer's limit.
  N_CHECK(NewNesmMatchDetails(count, &pDetails));
  // Frees the container, with the nested records attached so far, if ReadItems fails.
  DetailsOwner<NesmMatchDetails> details(pDetails);
  details->Score = score;
  N_CHECK(ReadItems(source, *details, AnyNested));
  *ppDetails = details.release();
  return N_OK;
}

}  // namespace nmatch
