// The ridge counts of a minutia set as the stored forms keep them: one group
// per minutia, in minutia order, laid out by the ridge-counts type. The
// compact encoding (version 2, version 3 finger records) keeps a count in a
// nibble (14 for 14 or more, 15 unknown) and an index in a byte (255 none);
// the wide encoding (version 3 palm records) keeps a count in a byte and an
// index in two (0xFFFF none). Types 1 and 2 store counts only, in slot order;
// types 5 and 6 store pairs of slots as two indexes and their two counts;
// type 132 stores the neighbour count (and, wide, a zero byte), then its
// slots in pairs.
#pragma once

#include "bytes/ByteCursor.h"
#include "biorecords/NFRecordLayout.h"

namespace nrec {

enum class RidgeCountEncoding { Compact, Wide };

// The bytes that the set's neighbour lists take with the type.
std::uint64_t RidgeCountsLength(const NFSubRecord& subRecord, NInt ridgeCountsType,
                                RidgeCountEncoding encoding);

// Writes the set's neighbour lists; false when the writer runs out of room.
bool WriteRidgeCounts(nbase::ByteWriter& writer, const NFSubRecord& subRecord, NInt ridgeCountsType,
                      RidgeCountEncoding encoding);

// Fills the neighbour lists of the set's minutiae, which it already holds,
// from the stored groups of a known type, leaving the reader after the last
// group. Lists of types 1 and 2 get their counts in slot order and no
// neighbours yet. Running out of bytes, a neighbour count above 16, an index
// that is not one of the set's minutiae, or a non-zero reserved byte give
// -13.
NResult ReadRidgeCounts(nbase::ByteReader& reader, NFSubRecord& subRecord, NInt ridgeCountsType,
                        RidgeCountEncoding encoding);

}  // namespace nrec
