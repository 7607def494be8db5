// The face template (NLTemplate): face records in the container "NLT".
#include "FaceRecord.h"
#include "NLTemplate.h"
#include "TemplateExports.h"

namespace nrec {

// The three characters carry no terminating zero. The record header and the text are held by
// address, so both must outlive the container description.
inline constexpr ContainerKind kFaceContainer = {{'N', 'L', 'T'}, &kFaceRecordHeader,
                                                 &texts::kFaceTemplate};

// Gives the shared template code its face-specific types and functions, all bound at compile time.
// A function put in here must keep the signature that the shared code calls.
struct FaceTemplateKind {
  using Info = NLTemplateInfo;
  using RecordInfo = NLRecordInfo;
  static HNType Type() { return NLTemplateTypeOf(); }
  static constexpr const ContainerKind& Container = kFaceContainer;
  static constexpr auto CreateRecordFromMemory = CreateFaceRecordFromMemory;
  static constexpr auto CheckRecord = CheckFaceRecord;
  static constexpr auto CloneRecord = CloneFaceRecord;
  static constexpr auto SaveRecord = SaveFaceRecord;
};

}  // namespace nrec

NREC_TEMPLATE_EXPORTS(NLTemplate, nrec::FaceTemplateKind)

NResult NLTemplateAddRecord(HNObject hTemplate, NUInt flags, HNObject* pHRecord) {
  NErrorReset();
  // The shared AddRecord hands the callback only the output handle, so the lambda captures the
  // creation flags.
  return nrec::TemplateObject<nrec::FaceTemplateKind>::AddRecord(
      hTemplate, pHRecord, [flags](HNObject* pHNew) { return nrec::CreateFaceRecord(flags, pHNew); });
}
