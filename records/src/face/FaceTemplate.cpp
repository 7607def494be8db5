// The face template (NLTemplate): face records in the container "NLT".
#include "NLTemplate.h"
#include "face/FaceRecord.h"
#include "templates/TemplateExports.h"

namespace nrec {

inline constexpr ContainerKind kFaceContainer = {
    {'N', 'L', 'T'}, &kFaceRecordHeader, &texts::kFaceTemplate, nullptr};

struct FaceTemplateKind : SingleContainerKind<kFaceContainer> {
  using Info = NLTemplateInfo;
  using Record = FaceRecordKind;
  static HNType Type() { return NLTemplateTypeOf(); }
};

}  // namespace nrec

NREC_TEMPLATE_EXPORTS(NLTemplate, nrec::FaceTemplateKind)

NResult NLTemplateAddRecord(HNObject hTemplate, NUInt flags, HNObject* pHRecord) {
  NErrorReset();
  return nrec::TemplateObject<nrec::FaceTemplateKind>::AddRecord(
      hTemplate, pHRecord,
      [flags](HNObject* pHNew) { return nrec::CreateFaceRecord(flags, pHNew); });
}
