// The stored form of the multi-modal template, "NT" 1.0: a 10-byte header
// ("NT", 0, version, total size, header size, part count) followed by the
// parts' stored templates in the order finger, face, iris, palm. These
// operations work on raw buffers only; the object builds on them.
#pragma once

#include <array>

#include "NDefs.h"
#include "common/RecordsTexts.h"

namespace nrec {

// The parts in their stored order.
enum PartIndex { kFingersIndex, kFacesIndex, kIrisesIndex, kPalmsIndex, kPartCount };

struct PartKind {
  char signature[3];
  const PartTexts* texts;
};

inline constexpr std::array<PartKind, kPartCount> kPartKinds = {{
    {{'N', 'F', 'T'}, &texts::kFingersPart},
    {{'N', 'L', 'T'}, &texts::kFacesPart},
    {{'N', 'E', 'T'}, &texts::kIrisesPart},
    {{'N', 'P', 'T'}, &texts::kPalmsPart},
}};

// A part's stored template, or NULL and 0 for an absent part.
struct StoredPart {
  const void* data = nullptr;
  NSizeType size = 0;
};

using PartSizes = std::array<NSizeType, kPartCount>;
using PartPointers = std::array<const void*, kPartCount>;

// The "NT" header as read, or zeros for a bare part or record, and the parts
// found.
struct StoredParts {
  NByte major = 0;
  NByte minor = 0;
  NUInt size = 0;
  NByte headerSize = 0;
  std::array<StoredPart, kPartCount> parts{};
};

// The stored size of the parts with these sizes, 0 for an absent part.
NResult CalculatePartsSize(const PartSizes& sizes, NSizeType* pSize);

// Writes the header and moves every part given behind the previous one; a
// part that already lies at its place is left alone, and parts that lie in
// the buffer in their order are moved without overwriting one another.
// Nothing is written when a part is refused.
NResult PackParts(const PartPointers& parts, const PartSizes& sizes, void* pBuffer,
                  NSizeType bufferSize, NSizeType* pSize);

// Reads the "NT" header, or takes a bare template or record as the one part
// of its kind. The parts of a stored "NT" form are walked only when
// walkParts is set.
NResult UnpackParts(const void* pBuffer, NSizeType bufferSize, bool walkParts, StoredParts& stored);

}  // namespace nrec
