// The bodies of the matcher exports: each clears the thread's error record
// and runs the frame, so that every export of a matcher type is a one-line
// forward, for example
//
//   NResult NemIdentifyEnd(HNEMatcher hMatcher) {
//     return nmatch::ExportEnd<nmatch::IrisRecordKind>(hMatcher);
//   }
#pragma once

#include "frame/MatcherFrame.h"

namespace nmatch {

template <typename Kind, typename... Args>
NResult ExportCreate(HNObject* pHMatcher, Args... args) {
  NErrorReset();
  return CreateMatcher<Kind>(pHMatcher, args...);
}

template <typename Kind>
NResult ExportIsPalm(HNObject hMatcher, NBool* pValue) {
  NErrorReset();
  return GetIsPalm<Kind>(hMatcher, pValue);
}

template <typename Kind>
NResult ExportVerify(HNObject hMatcher, const void* pProbe, NSizeType probeSize,
                     const void* pGallery, NSizeType gallerySize,
                     typename Kind::Details** ppDetails, typename Kind::Score* pScore) {
  NErrorReset();
  return Verify<Kind>(hMatcher, pProbe, probeSize, pGallery, gallerySize, ppDetails, pScore);
}

template <typename Kind>
NResult ExportStart(HNObject hMatcher, const void* pProbe, NSizeType probeSize,
                    typename Kind::Details** ppDetails) {
  NErrorReset();
  return StartIdentification<Kind>(hMatcher, pProbe, probeSize, ppDetails);
}

template <typename Kind>
NResult ExportNext(HNObject hMatcher, const void* pGallery, NSizeType gallerySize,
                   typename Kind::Details* pDetails, typename Kind::Score* pScore) {
  NErrorReset();
  return CompareNext<Kind>(hMatcher, pGallery, gallerySize, pDetails, pScore);
}

template <typename Kind>
NResult ExportEnd(HNObject hMatcher) {
  NErrorReset();
  return EndIdentification<Kind>(hMatcher);
}

}  // namespace nmatch
