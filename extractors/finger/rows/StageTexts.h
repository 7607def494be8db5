// The failure texts of the fingerprint image stages, in one table.
#pragma once

#include "NDefs.h"

namespace nfe {

// Holds the messages that stages pass along with an error code when they reject an argument. Being
// inline constexpr, each is one shared object however many sources include the header.
inline constexpr NWChar kEmptyImage[] = u"Image has no pixels";
inline constexpr NWChar kImageSizesDiffer[] = u"Images differ in size";
inline constexpr NWChar kImageTooSmall[] = u"Image is too small for the filter";
// CheckWindow tests these same bounds as literals, so the text and the test must change together.
inline constexpr NWChar kWindowOutOfRange[] = u"Window is out of range 0..65535";
inline constexpr NWChar kBlockSizeIsZero[] = u"Block size is zero";
inline constexpr NWChar kBlockGridMismatch[] = u"Block images do not match the block grid";
inline constexpr NWChar kCandidateOutsideGrid[] =
    u"Singular point candidate is not two blocks inside the image";
inline constexpr NWChar kPercentOutOfRange[] = u"Percent is out of range 0..100";
inline constexpr NWChar kBoxOutsideImage[] = u"Box lies outside the image";
inline constexpr NWChar kProcessingResolutionTooLow[] = u"Processing resolution is below 2";
// The same side limit bounds the window radius in CheckWindow.
inline constexpr NWChar kImageTooLarge[] = u"Image is larger than 65535 pixels a side";
inline constexpr NWChar kPrintAreaTooLarge[] =
    u"Image covers more than a finger or palm print at its resolution";

}  // namespace nfe
