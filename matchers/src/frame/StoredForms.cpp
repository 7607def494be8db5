/*
 * Recognises a stored item by its first three bytes and refuses it when its form is missing from
 * the matcher's mask. The signature table supplies both the form to test and the name used in the
 * refusal, so a single lookup serves both.
 */
#include "frame/StoredForms.h"

#include <algorithm>
#include <iterator>

#include "nbase/NFailJoined.h"
#include "frame/MatcherTexts.h"

namespace nmatch {

namespace {

struct Signature {
  // Not a terminated string, so it must be compared by its length of three.
  char bytes[3];
  StoredForm form;
  const NWChar* name;
};

constexpr Signature kSignatures[] = {
    {{'N', 'F', 'R'}, StoredForm::kFingerRecord, texts::kFingerRecordForm},
    {{'N', 'F', 'T'}, StoredForm::kFingerTemplate, texts::kFingerTemplateForm},
    {{'N', 'P', 'T'}, StoredForm::kPalmTemplate, texts::kPalmTemplateForm},
    {{'N', 'L', 'R'}, StoredForm::kFaceRecord, texts::kFaceRecordForm},
    {{'N', 'L', 'T'}, StoredForm::kFaceTemplate, texts::kFaceTemplateForm},
    {{'N', 'E', 'R'}, StoredForm::kIrisRecord, texts::kIrisRecordForm},
    {{'N', 'E', 'T'}, StoredForm::kIrisTemplate, texts::kIrisTemplateForm},
    {{'N', 'T', '\0'}, StoredForm::kMultiTemplate, texts::kMultiTemplateForm},
};

// Returns NULL for a null item or one under three bytes, which keeps the comparison inside the
// item.
const Signature* SignatureOf(const void* pItem, NSizeType itemSize) {
  if (pItem == nullptr || itemSize < std::size(kSignatures[0].bytes)) return nullptr;
  const auto* bytes = static_cast<const char*>(pItem);
  const auto found = std::find_if(std::begin(kSignatures), std::end(kSignatures),
                                  [&](const Signature& signature) {
                                    return std::equal(std::begin(signature.bytes),
                                                      std::end(signature.bytes), bytes);
                                  });
  return found != std::end(kSignatures) ? found : nullptr;
}

}  // namespace

NResult CheckStoredForm(const void* pItem, NSizeType itemSize, const NWChar* argumentName,
                        const TakenForms& taken) {
  const Signature* signature = SignatureOf(pItem, itemSize);
  // With finger and palm templates taken, forms is 2 | 4 = 6; an iris record's bit is 1 << 5 = 32,
  // and 6 & 32 is 0, so it is refused.
  if (signature == nullptr || (taken.forms & FormBit(signature->form)) != 0) return N_OK;
  return nbase::FailJoined(N_E_FORMAT,
                           {argumentName, texts::kIsA, signature->name, texts::kSeparator,
                            taken.matcherName, texts::kTakes, taken.description},
                           argumentName);
}

}  // namespace nmatch
