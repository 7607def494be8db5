/*
 * Converts text between narrow and wide forms on top of the Win32 conversion calls. Both
 * directions check pointers and lengths, answer 0 for an empty source, convert, and then take a
 * converted terminator off the count. Failures leave through Refuse or RefuseWin32, which record
 * an error or return a bare -1.
 */
#include "text/CharsConversion.h"

#include "nbase/NCheck.h"
#include "NStrings.h"
#include "platform/WinError.h"
#include "platform/WinText.h"

namespace {

constexpr NUInt kMaxLength = N_STRING_MAX_LENGTH;

// As unsigned, a negative length becomes at least 2^31, so one comparison tests both ends of the
// range.
bool IsOutOfRange(NInt length) { return static_cast<NUInt>(length) > kMaxLength; }

NInt Refuse(NBool recordErrors, NResult code, const NWChar* message, const NWChar* paramName) {
  return recordErrors ? nbase::Fail(code, message, paramName) : -1;
}

NInt RefuseWin32(NBool recordErrors, const NAChar* functionName) {
  // GetLastError is read before FailWin32 runs, so no other call can overwrite the code.
  return recordErrors ? nbase::FailWin32(GetLastError(), functionName) : -1;
}

// A count of -1 has converted the terminator too, which callers do not count.
NInt WithoutTerminator(int converted, NInt sourceLength) {
  // "abc" with length -1 converts 4 units and reports 3; with length 3 it converts and reports 3.
  return sourceLength == -1 ? converted - 1 : converted;
}

}  // namespace

NInt NCharsAToW(NBool useUtf8, const NAChar* arAChars, NInt aCharsLength, NWChar* arWChars,
                NInt wCharsLength, NBool recordErrors) {
  if (arAChars == nullptr && aCharsLength != 0) {
    return Refuse(recordErrors, N_E_ARGUMENT_NULL, u"arAChars is NULL", u"arAChars");
  }
  if (arWChars == nullptr && wCharsLength != 0) {
    return Refuse(recordErrors, N_E_ARGUMENT_NULL, u"arWChars is NULL", u"arWChars");
  }
  // Has to come before the call, whose result of 0 means failure and would turn empty text into an
  // error.
  if (aCharsLength == 0) return 0;
  if (aCharsLength != -1 && IsOutOfRange(aCharsLength)) {
    return Refuse(recordErrors, N_E_ARGUMENT_OUT_OF_RANGE, u"aCharsLength is out of range",
                  u"aCharsLength");
  }
  // -1 is valid for the source alone; a destination length of 0 passes and makes the call measure.
  if (IsOutOfRange(wCharsLength)) {
    return Refuse(recordErrors, N_E_ARGUMENT_OUT_OF_RANGE, u"wCharsLength is out of range",
                  u"wCharsLength");
  }
  const int converted = MultiByteToWideChar(useUtf8 ? CP_UTF8 : CP_ACP, 0, arAChars, aCharsLength,
                                            arWChars, wCharsLength);
  if (converted == 0) return RefuseWin32(recordErrors, "MultiByteToWideChar");
  return WithoutTerminator(converted, aCharsLength);
}

namespace nbase {

NInt CharsWToA(NBool useUtf8, const NWChar* arWChars, NInt wCharsLength, NAChar* arAChars,
               NInt aCharsLength, NBool recordErrors) {
  if (arWChars == nullptr && wCharsLength != 0) {
    return Refuse(recordErrors, N_E_ARGUMENT_NULL, u"arWChars is NULL", u"arWChars");
  }
  if (arAChars == nullptr && aCharsLength != 0) {
    return Refuse(recordErrors, N_E_ARGUMENT_NULL, u"arAChars is NULL", u"arAChars");
  }
  if (wCharsLength == 0) return 0;
  if (wCharsLength != -1 && IsOutOfRange(wCharsLength)) {
    return Refuse(recordErrors, N_E_ARGUMENT_OUT_OF_RANGE, u"wCharsLength is out of range",
                  u"wCharsLength");
  }
  if (IsOutOfRange(aCharsLength)) {
    return Refuse(recordErrors, N_E_ARGUMENT_OUT_OF_RANGE, u"aCharsLength is out of range",
                  u"aCharsLength");
  }
  // Windows requires the two null pointers at the end when the code page is UTF-8.
  const int converted = WideCharToMultiByte(useUtf8 ? CP_UTF8 : CP_ACP, 0, arWChars, wCharsLength,
                                            arAChars, aCharsLength, nullptr, nullptr);
  if (converted == 0) return RefuseWin32(recordErrors, "WideCharToMultiByte");
  return WithoutTerminator(converted, wCharsLength);
}

}  // namespace nbase
