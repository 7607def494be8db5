// Failure texts of the image file formats that are not built from an
// argument's name alone, in one place. The texts are part of the library's
// behaviour: callers and tests compare them verbatim.
#pragma once

#include "NDefs.h"

namespace nraster::texts {

// What every reader says of data that is not its format's.
struct ReaderTexts {
  // The format's signature is not where the data starts.
  const NWChar* notThisFormat;
  // The data ends before the image does.
  const NWChar* endsEarly;
};

inline constexpr ReaderTexts kBmp = {u"Not a BMP file", u"The BMP data ends early"};
inline constexpr ReaderTexts kTiff = {u"Not a TIFF file", u"The TIFF data ends early"};
inline constexpr ReaderTexts kJpeg = {u"Not a JPEG file", u"The JPEG data ends early"};
inline constexpr ReaderTexts kWsq = {u"Not a WSQ file", u"The WSQ data ends early"};
inline constexpr ReaderTexts kIHead = {u"Not a NIST IHead file", u"The NIST IHead data ends early"};
inline constexpr ReaderTexts kJpeg2K = {u"Not a JPEG 2000 file", u"The JPEG 2000 data ends early"};

// An image that its data cannot plausibly code (formats/DecodeLimit.h): a
// hostile header, or a file cut short.
inline constexpr NWChar kLargerThanData[] =
    u"The header declares an image larger than the data after it can code";
inline constexpr NWChar kOverUnknownLengthLimit[] =
    u"The image is larger than the pixel limit of streams of unknown length, which "
    u"NImageFormatSetUnknownLengthPixelLimit raises";

inline constexpr NWChar kJpegEmpty[] = u"The JPEG data is empty";
inline constexpr NWChar kJpegUnreadable[] = u"The JPEG data could not be read from its stream";
// Followed by libjpeg's own words for what is wrong.
inline constexpr NWChar kJpegDamaged[] = u"The JPEG data is damaged: ";
inline constexpr NWChar kWsqDamaged[] = u"The WSQ data is damaged";
inline constexpr NWChar kJpeg2KBoxesDamaged[] = u"The JPEG 2000 file's boxes are damaged";
inline constexpr NWChar kJpeg2KCodestreamDamaged[] = u"The JPEG 2000 codestream is damaged";

// Choosing a format by the file name: the two leads are followed by the
// name, which kIsFolder follows.
inline constexpr NWChar kNoFormatReads[] = u"No image format reads a file named ";
inline constexpr NWChar kNoFormatWrites[] = u"No image format writes a file named ";
inline constexpr NWChar kIsFolder[] = u" is a folder, not an image file";
// Loading the first image of a file.
inline constexpr NWChar kOutImageNull[] = u"pHImage is NULL";
inline constexpr NWChar kNoImageInFile[] = u"The file holds no image";

inline constexpr NWChar kFailedToEncode[] = u"Failed to encode image";

}  // namespace nraster::texts
