// NMMatchDetails, version 3: version, int32 Score, then per modality a flag
// byte, each followed by the nested form when it is 1: fingers (an
// NfsmMatchDetails with IsPalm 0), faces, irises (from version 2 on) and
// palms (version 3, an NfsmMatchDetails with IsPalm 1).
#include <cstdint>

#include "details/DetailsRecords.h"
#include "details/StoredFormRules.h"
#include "details/StoredForms.h"

namespace nmatch {

namespace {

constexpr std::uint8_t kMultiVersion = 3;
constexpr std::uint8_t kFirstVersionWithIrises = 2;
constexpr std::uint8_t kFirstVersionWithPalms = 3;

template <typename Nested>
NResult WriteModality(FormSink& sink, const Nested* pNested) {
  N_CHECK(WriteFlag(sink, pNested != nullptr));
  if (pNested != nullptr) N_CHECK(WriteForm(sink, *pNested));
  return N_OK;
}

template <typename Nested>
NResult ReadModality(FormSource& source, Nested** ppNested) {
  bool present = false;
  N_CHECK(ReadFlag(source, &present));
  if (present) N_CHECK(ReadForm(source, ppNested));
  return N_OK;
}

// The fingers hold finger records only and the palms palm records only.
bool HoldsKind(const NfsmMatchDetails* pNested, NBool isPalm) {
  return pNested == nullptr || pNested->IsPalm == isPalm;
}

}  // namespace

NResult WriteForm(FormSink& sink, const NMMatchDetails& details) {
  if (details.Score < 0 || !HoldsKind(details.Fingers, NFalse) ||
      !HoldsKind(details.Palms, NTrue)) {
    return RefuseToWrite();
  }
  N_CHECK(sink.Write(kMultiVersion, std::int32_t{details.Score}));
  N_CHECK(WriteModality(sink, details.Fingers));
  N_CHECK(WriteModality(sink, details.Faces));
  N_CHECK(WriteModality(sink, details.Irises));
  N_CHECK(WriteModality(sink, details.Palms));
  return N_OK;
}

NResult ReadForm(FormSource& source, NMMatchDetails** ppDetails) {
  std::uint8_t version = 0;
  N_CHECK(ReadVersion(source, kMultiVersion, &version));
  std::int32_t score = 0;
  N_CHECK(source.Read(score));
  if (score < 0) return RefuseStored();
  NMMatchDetails* pDetails = nullptr;
  N_CHECK(NewNMMatchDetails(&pDetails));
  DetailsOwner<NMMatchDetails> details(pDetails);
  details->Score = score;
  N_CHECK(ReadModality(source, &details->Fingers));
  N_CHECK(ReadModality(source, &details->Faces));
  if (version >= kFirstVersionWithIrises) N_CHECK(ReadModality(source, &details->Irises));
  if (version >= kFirstVersionWithPalms) N_CHECK(ReadModality(source, &details->Palms));
  if (!HoldsKind(details->Fingers, NFalse) || !HoldsKind(details->Palms, NTrue)) {
    return RefuseStored(texts::kStoredIsPalmMismatch);
  }
  *ppDetails = details.release();
  return N_OK;
}

}  // namespace nmatch
