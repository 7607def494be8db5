// Every failure text of the matching library that is not built from an
// argument's name, in one place. The texts are part of the library's
// behaviour: callers and tests compare them verbatim.
#pragma once

#include "NDefs.h"

namespace nmatch::texts {

inline constexpr NWChar kFingerRecordOfOtherKind[] =
    u"Passed finger NFRecord to palm NFMatcher or vice versa";
inline constexpr NWChar kPalmParameterCombination[] =
    u"Parameter combination is not supported for palmprint matching";
inline constexpr NWChar kMinutiaePartRadiusZero[] =
    u"MinutiaePartRadius must be above 0 while UseMinutiaeParts is on";
inline constexpr NWChar kFingerTemplateOfOtherKind[] =
    u"Passed finger NFTemplate to palm NfsMatcher or vice versa";
inline constexpr NWChar kTooManyProbeRecords[] = u"The probe holds more than 255 records";
inline constexpr NWChar kForeignDetails[] =
    u"pDetails is not the match details record that IdentifyStart handed out";

// Writing match details.
inline constexpr NWChar kDetailsValueOutOfRange[] =
    u"A match details value lies outside the range of its stored form";
// Reading match details.
inline constexpr NWChar kUnknownDetailsVersion[] = u"Unknown match details version";
inline constexpr NWChar kStoredFlagInvalid[] = u"Stored match details flag is neither 0 nor 1";
inline constexpr NWChar kStoredValueOutOfRange[] = u"Stored match details value is out of range";
inline constexpr NWChar kStoredIsPalmMismatch[] =
    u"Stored IsPalm of nested match details does not fit its container";

}  // namespace nmatch::texts
