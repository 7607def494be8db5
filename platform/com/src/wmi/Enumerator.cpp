/*
 * Hands out a query's finished answer in order, a batch per call. The rows are fixed when the
 * enumerator is made and next_ is the only state that moves; each row handed out becomes a new
 * object sharing the answer.
 */
#include "wmi/Enumerator.h"

#include "wmi/ClassObject.h"
#include "objects/ComObject.h"

namespace platform::com::wmi {

namespace {

class Enumerator final : public ComObject<IEnumWbemClassObject, IID_IEnumWbemClassObject> {
 public:
  Enumerator(const WmiClass& wmiClass, std::shared_ptr<const std::vector<Instance>> answer)
      : wmiClass_(wmiClass), answer_(std::move(answer)) {}

  HRESULT Next(LONG timeout, ULONG count, IWbemClassObject** objects, ULONG* returned) override {
    // The timeout is checked but not used: the rows are already in memory, so there is nothing to
    // wait for.
    if (objects == nullptr || returned == nullptr || timeout < WBEM_INFINITE) {
      return WBEM_E_INVALID_PARAMETER;
    }
    *returned = 0;
    while (*returned < count && next_ < answer_->size()) {
      IWbemClassObject* object = NewClassObject(wmiClass_, answer_, next_);
      if (object == nullptr) return GiveBack(objects, returned);
      objects[(*returned)++] = object;
      ++next_;
    }
    // Five rows read two at a time give 2, 2, then 1 with WBEM_S_FALSE. A count of 0 gives
    // WBEM_S_NO_ERROR.
    return *returned == count ? WBEM_S_NO_ERROR : WBEM_S_FALSE;
  }

 private:
  // Takes back the objects of a call that failed, so that the next call
  // hands them out again.
  HRESULT GiveBack(IWbemClassObject** objects, ULONG* returned) {
    for (ULONG i = 0; i < *returned; ++i) objects[i]->Release();
    // next_ moves only after an object is stored, so this restores the call's starting position:
    // from 3, two objects and a failure go 5, then back to 3.
    next_ -= *returned;
    *returned = 0;
    return WBEM_E_OUT_OF_MEMORY;
  }

  const WmiClass& wmiClass_;
  const std::shared_ptr<const std::vector<Instance>> answer_;
  std::size_t next_ = 0;
};

}  // namespace

HRESULT CreateEnumerator(const WmiClass& wmiClass, std::vector<Instance> answer,
                         IEnumWbemClassObject** enumerator) {
  return MakeObject<Enumerator>(IID_IEnumWbemClassObject, reinterpret_cast<void**>(enumerator),
                                wmiClass,
                                std::make_shared<const std::vector<Instance>>(std::move(answer)));
}

}  // namespace platform::com::wmi
