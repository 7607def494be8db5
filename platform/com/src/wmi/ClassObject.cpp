/*
 * Presents one row of a query's answer as an IWbemClassObject. The object copies no values: it
 * holds the shared answer and an index, so it stays readable after the enumerator that made it is
 * released. Get finds the property's position in the class, reads the value at that same position
 * in the row and converts it to a VARIANT.
 */
#include "wmi/ClassObject.h"

#include "objects/ComObject.h"

namespace platform::com::wmi {

namespace {

// A text comes as a BSTR, a number by its CIM type; WBEM_E_OUT_OF_MEMORY
// when the text cannot be had.
HRESULT ToVariant(const Value& value, CIMTYPE type, VARIANT& variant) {
  VariantInit(&variant);
  if (const auto* flag = std::get_if<bool>(&value)) {
    variant.vt = VT_BOOL;
    variant.boolVal = *flag ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
    if (type == CIM_UINT8) {
      variant.vt = VT_UI1;
      variant.bVal = static_cast<BYTE>(*number);
    } else {
      // The other integer types, unsigned ones included, travel as VT_I4: a CIM_UINT32 of 512
      // arrives as an lVal of 512.
      variant.vt = VT_I4;
      variant.lVal = static_cast<LONG>(*number);
    }
  } else if (const auto* text = std::get_if<std::wstring>(&value)) {
    variant.bstrVal = SysAllocStringLen(text->data(), static_cast<UINT>(text->size()));
    // The type is set only after this check, so a failed allocation leaves the variant VT_EMPTY,
    // as VariantInit made it.
    if (variant.bstrVal == nullptr) return WBEM_E_OUT_OF_MEMORY;
    variant.vt = VT_BSTR;
  } else {
    variant.vt = VT_NULL;
  }
  return WBEM_S_NO_ERROR;
}

class ClassObject final : public ComObject<IWbemClassObject, IID_IWbemClassObject> {
 public:
  ClassObject(const WmiClass& wmiClass, std::shared_ptr<const std::vector<Instance>> answer,
              std::size_t index)
      : wmiClass_(wmiClass), answer_(std::move(answer)), index_(index) {}

  HRESULT Get(LPCWSTR name, LONG flags, VARIANT* value, CIMTYPE* type, LONG* flavor) override {
    if (name == nullptr || flags != 0) return WBEM_E_INVALID_PARAMETER;
    const std::optional<std::size_t> property = FindProperty(wmiClass_, name);
    if (!property) return WBEM_E_NOT_FOUND;
    const CIMTYPE propertyType = wmiClass_.properties[*property].type;
    // A null out-argument is skipped, so a caller may ask for the type alone.
    if (value != nullptr) {
      const HRESULT result = ToVariant((*answer_)[index_][*property], propertyType, *value);
      if (FAILED(result)) return result;
    }
    if (type != nullptr) *type = propertyType;
    if (flavor != nullptr) *flavor = 0;  // the class's own property
    return WBEM_S_NO_ERROR;
  }

 private:
  // Held by reference, so the class must outlive the object; those in the class table are static.
  const WmiClass& wmiClass_;
  const std::shared_ptr<const std::vector<Instance>> answer_;
  const std::size_t index_;
};

}  // namespace

IWbemClassObject* NewClassObject(const WmiClass& wmiClass,
                                 std::shared_ptr<const std::vector<Instance>> answer,
                                 std::size_t index) {
  return new (std::nothrow) ClassObject(wmiClass, std::move(answer), index);
}

}  // namespace platform::com::wmi
