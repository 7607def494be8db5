// The values of one parameter: checks of new values, plain reads and stores,
// and the narrow forms of string values.
#pragma once

#include "NObject.h"

namespace nbase::parameters {

// Refuses a value outside the inclusive bounds minValue..maxValue (-12
// "pValue is out of range"; NaN lies outside every bound) and, for value type
// 5 with a value-to-name function, a value that has no name (-16). Every
// element of an array is checked.
NResult CheckNewValue(const NParameterDescriptor& descriptor, const void* pValue);

// Copies the value at slot into the caller's variable; a string is handed
// out as a new copy that the caller frees with NFree (NULL stays NULL).
NResult ReadPlain(const NParameterDescriptor& descriptor, const NByte* slot, void* pValue);

// Stores the caller's value at slot. Strings are copied first and replace
// the old ones only when every copy succeeded.
NResult StorePlain(const NParameterDescriptor& descriptor, NByte* slot, const void* pValue);

// count wide strings owned until destruction, for the narrow forms.
class WideStrings {
 public:
  WideStrings() = default;
  WideStrings(const WideStrings&) = delete;
  WideStrings& operator=(const WideStrings&) = delete;
  ~WideStrings();

  NResult Allocate(NInt count);
  // New wide copies of count narrow strings.
  NResult Widen(const NAChar* const* narrow, NInt count);
  // New narrow copies of the strings, into the caller's count variables;
  // on failure none is left behind.
  NResult Narrow(NAChar** narrow) const;

  NWChar** data() const { return strings_; }

 private:
  NWChar** strings_{};
  NInt count_{};
};

}  // namespace nbase::parameters
