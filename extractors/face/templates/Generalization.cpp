/*
 * Merges the records of several templates into a limited number of records. The records are
 * collected as plain pointers, checked for one product type and one shape, and then copied if they
 * fit the limit, voted into a single record if the limit is one, or clustered and voted per
 * cluster. The result template is built under an owner and reaches the caller only on success.
 */
#include "face/templates/Generalization.h"

#include <new>
#include <vector>

#include "nbase/NCheck.h"
#include "common/ObjectOwner.h"
#include "face/templates/BitCountTables.h"
#include "face/templates/VoteRecords.h"
#include "face/templates/WardLinkage.h"

namespace nle {

namespace {

// Distances and votes walk all records with the first one's subrecord count and size, so a record
// of another shape would be read out of bounds.
NResult CheckSameShape(const NLRecord* const* ppRecords, NInt recordCount) {
  const NLRecord* first = ppRecords[0];
  if (first->Subrecords.Count < 1) {
    return nbase::Fail(N_E_ARGUMENT, u"ppRecords[0] is invalid", u"ppRecords[0]");
  }
  for (NInt i = 1; i < recordCount; ++i) {
    if (ppRecords[i]->Subrecords.Count != first->Subrecords.Count ||
        ppRecords[i]->SubrecordSize != first->SubrecordSize) {
      return nbase::Fail(N_E_ARGUMENT, u"ppRecords[i] is invalid", u"ppRecords[i]");
    }
  }
  return N_OK;
}

// The new record is added empty and filled in place. If the vote fails it stays in hResult, so the
// caller must discard the template.
NResult AddVotedRecord(const NLRecord* const* ppRecords, NInt recordCount, HNLTemplate hResult) {
  HNLRecord hRecord = nullptr;
  N_CHECK(NLTemplateAddRecord(hResult, 0, &hRecord));
  return NleVoteRecords(ppRecords, recordCount, reinterpret_cast<NLRecord*>(hRecord));
}

// Needs more records than groups and at least two groups, which the caller has settled before. For
// 4 records there are 6 pair distances and 3 merges of 3 floats each.
NResult AddGroupVotes(NInt groupCount, NInt recordCount, const NLRecord* const* ppRecords,
                      HNLTemplate hResult) {
  const auto n = static_cast<std::size_t>(recordCount);
  std::vector<float> distances(n * (n - 1) / 2);
  std::vector<float> merges(3 * (n - 1));
  std::vector<NInt> labels(n);
  std::vector<const NLRecord*> group;
  group.reserve(n);
  RecordDistances(ppRecords, recordCount, distances.data());
  N_CHECK(NleWardLinkage(distances.data(), recordCount, merges.data()));
  N_CHECK(NleCutLinkage(merges.data(), recordCount - 1, recordCount, groupCount, labels.data()));
  // Labels count up from 1, and the first label without a record ends the loop, so they must have
  // no gaps.
  for (NInt label = 1;; ++label) {
    group.clear();
    for (std::size_t i = 0; i < n; ++i) {
      if (labels[i] == label) group.push_back(ppRecords[i]);
    }
    if (group.empty()) return N_OK;
    N_CHECK(AddVotedRecord(group.data(), static_cast<NInt>(group.size()), hResult));
  }
}

// Every record up to the first non-zero product type carries 0, and every
// later one that type.
NResult CheckProductTypes(const std::vector<const NLRecord*>& records) {
  uint16_t reference = 0;
  for (const NLRecord* record : records) {
    // The reference stays 0 until a typed record appears. The types 0, 0, 5, 5 pass, while 5, 0
    // fails because an untyped record may not follow a typed one.
    if (reference == 0) reference = record->CbeffProductType;
    if (record->CbeffProductType != reference) {
      return nbase::Fail(N_E_ARGUMENT, u"Inconsistent CbeffProductType field in the records");
    }
  }
  return N_OK;
}

// Stores borrowed pointers and takes no references, so the source templates must outlive the
// vector. A template without records is refused rather than skipped.
NResult CollectRecords(NInt templateCount, const HNLTemplate* arHTemplates,
                       std::vector<const NLRecord*>& records) {
  for (NInt t = 0; t < templateCount; ++t) {
    const HNLTemplate hTemplate = arHTemplates[t];
    if (hTemplate == nullptr) {
      return nbase::Fail(N_E_ARGUMENT_NULL, u"arHTemplates[i] is NULL", u"arHTemplates[i]");
    }
    if (!NTypeIsInstanceOfTypeInternal(NLTemplateTypeOf(), hTemplate)) {
      return nbase::Fail(N_E_ARGUMENT, u"arHTemplates[i] is invalid", u"arHTemplates[i]");
    }
    const auto* pTemplate = reinterpret_cast<const NLTemplate*>(hTemplate);
    if (pTemplate->Records.Count < 1) {
      return nbase::Fail(N_E_ARGUMENT, u"arHTemplates[i] is invalid", u"arHTemplates[i]");
    }
    for (NInt r = 0; r < pTemplate->Records.Count; ++r) {
      const HNObject hRecord = pTemplate->Records.Items[r];
      if (hRecord == nullptr) {
        return nbase::Fail(N_E_ARGUMENT_NULL, u"arHTemplates[i] is NULL", u"arHTemplates[i]");
      }
      records.push_back(reinterpret_cast<const NLRecord*>(hRecord));
    }
  }
  return N_OK;
}

// No templates means an empty list, which passes the type check and is then refused by the count
// check in NleGeneralizeRecords.
NResult GeneralizeInto(NInt maxRecordsPerTemplate, NInt templateCount,
                       const HNLTemplate* arHTemplates, HNLTemplate hResult) {
  std::vector<const NLRecord*> records;
  N_CHECK(CollectRecords(templateCount, arHTemplates, records));
  N_CHECK(CheckProductTypes(records));
  // The count is narrowed to NInt below, so a larger one has to be stopped first.
  if (records.size() > static_cast<std::size_t>(INT32_MAX)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"recordCount is out of range", u"recordCount");
  }
  return NleGeneralizeRecords(maxRecordsPerTemplate, static_cast<NInt>(records.size()),
                              records.data(), hResult);
}

}  // namespace

// Three records fill the array in the order (0,1), (0,2), (1,2). Two records of 2 subrecords with
// 100 bytes have 1600 bits; if 1500 are equal, the distance is 100.
void RecordDistances(const NLRecord* const* ppRecords, NInt recordCount, float* pDistances) {
  const NInt subrecordCount = ppRecords[0]->Subrecords.Count;
  const NInt size = ppRecords[0]->SubrecordSize;
  const NLong totalBits = static_cast<NLong>(subrecordCount) * size * 8;
  std::size_t at = 0;
  for (NInt a = 0; a < recordCount; ++a) {
    for (NInt b = a + 1; b < recordCount; ++b) {
      NLong equal = 0;
      for (NInt s = 0; s < subrecordCount; ++s) {
        equal +=
            EqualBits(ppRecords[a]->Subrecords.Items[s], ppRecords[b]->Subrecords.Items[s], size);
      }
      pDistances[at++] = static_cast<float>(totalBits - equal);
    }
  }
}

NResult NleGeneralizeRecords(NInt maxRecordsPerTemplate, NInt recordCount,
                             const NLRecord* const* ppRecords, HNLTemplate hResult) {
  // Must come before the shape check, which reads ppRecords[0].
  if (recordCount < 1) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"recordCount is out of range", u"recordCount");
  }
  N_CHECK(CheckSameShape(ppRecords, recordCount));
  // Five records with a limit of 5 are copied unchanged, without a vote, so they keep their own
  // quality and product type.
  if (maxRecordsPerTemplate >= recordCount) {
    for (NInt i = 0; i < recordCount; ++i) {
      const auto hRecord = reinterpret_cast<HNLRecord>(const_cast<NLRecord*>(ppRecords[i]));
      HNLRecord hCopy = nullptr;
      N_CHECK(NLTemplateAddRecordCopy(hResult, hRecord, &hCopy));
    }
    return N_OK;
  }
  // A limit of zero or below also gives one voted record, not an empty template.
  if (maxRecordsPerTemplate <= 1) return AddVotedRecord(ppRecords, recordCount, hResult);
  // The working vectors of the clustering can throw, and the exception is turned into an error
  // code here.
  try {
    return AddGroupVotes(maxRecordsPerTemplate, recordCount, ppRecords, hResult);
  } catch (const std::bad_alloc&) {
    return nbase::Fail(N_E_OUT_OF_MEMORY);
  }
}

NResult GeneralizeTemplates(NInt maxRecordsPerTemplate, NInt templateCount,
                            const HNLTemplate* arHTemplates, HNLTemplate* pHTemplate) {
  HNLTemplate hResult = nullptr;
  N_CHECK(NLTemplateCreate(&hResult));
  // Owns the template until release, so a failure at any later step frees it together with the
  // records already added.
  nfeatures::ObjectOwner owned(hResult);
  NResult result = N_OK;
  try {
    result = GeneralizeInto(maxRecordsPerTemplate, templateCount, arHTemplates, hResult);
  } catch (const std::bad_alloc&) {
    result = nbase::Fail(N_E_OUT_OF_MEMORY);
  }
  if (NFailed(result)) return nbase::PassUp(result);
  *pHTemplate = owned.release();
  return N_OK;
}

}  // namespace nle
