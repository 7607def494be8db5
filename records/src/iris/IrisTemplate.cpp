// The iris template (NETemplate): iris records in the container "NET".
#include "NETemplate.h"
#include "iris/IrisRecord.h"
#include "templates/TemplateExports.h"

namespace nrec {

inline constexpr ContainerKind kIrisContainer = {
    {'N', 'E', 'T'}, &kIrisRecordHeader, &texts::kIrisTemplate, nullptr};

struct IrisTemplateKind : SingleContainerKind<kIrisContainer> {
  using Info = NETemplateInfo;
  using Record = IrisRecordKind;
  static HNType Type() { return NETemplateTypeOf(); }
};

}  // namespace nrec

NREC_TEMPLATE_EXPORTS(NETemplate, nrec::IrisTemplateKind)

NResult NETemplateAddRecord(HNObject hTemplate, uint16_t width, uint16_t height, NUInt flags,
                            HNObject* pHRecord) {
  NErrorReset();
  return nrec::TemplateObject<nrec::IrisTemplateKind>::AddRecord(
      hTemplate, pHRecord,
      [=](HNObject* pHNew) { return nrec::CreateIrisRecord(width, height, flags, pHNew); });
}
