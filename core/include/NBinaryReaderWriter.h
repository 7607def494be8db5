// Readers and writers of fixed-size values on a stream, in a byte order
// chosen at creation. A reader or writer may own its stream, so that freeing
// it frees the stream; the position is always the stream's own.
#pragma once

#include <stddef.h>

#include "NStream.h"

typedef HNObject HNBinaryReader;
typedef HNObject HNBinaryWriter;

#define N_BYTE_ORDER_LITTLE_ENDIAN 0
#define N_BYTE_ORDER_BIG_ENDIAN 1

NBASE_API HNType NBinaryReaderTypeOf(void);
NBASE_API NResult NBinaryReaderCreate(HNStream hStream, NBool ownsStream, NInt byteOrder,
                                      HNBinaryReader* pHReader);
NBASE_API NResult NBinaryReaderGetBaseStream(HNBinaryReader hReader, HNStream* phStream);
NBASE_API NResult NBinaryReaderGetByteOrder(HNBinaryReader hReader, NInt* pValue);
NBASE_API NResult NBinaryReaderGetPosition(HNBinaryReader hReader, NLong* pPosition);
NBASE_API NResult NBinaryReaderSetPosition(HNBinaryReader hReader, NLong position);
// Every read fails with -15 when the stream ends before the value does.
NBASE_API NResult NBinaryReaderReadByte(HNBinaryReader hReader, NByte* pValue);
NBASE_API NResult NBinaryReaderReadCharA(HNBinaryReader hReader, NAChar* pValue);
NBASE_API NResult NBinaryReaderReadBytes(HNBinaryReader hReader, void* pBuffer, size_t count);
// count characters, no terminator added.
NBASE_API NResult NBinaryReaderReadCharsA(HNBinaryReader hReader, NAChar* pChars, size_t count);
NBASE_API NResult NBinaryReaderReadInt16(HNBinaryReader hReader, NShort* pValue);
NBASE_API NResult NBinaryReaderReadUInt16(HNBinaryReader hReader, NUShort* pValue);
NBASE_API NResult NBinaryReaderReadInt32(HNBinaryReader hReader, NInt* pValue);
NBASE_API NResult NBinaryReaderReadUInt32(HNBinaryReader hReader, NUInt* pValue);
NBASE_API NResult NBinaryReaderReadDouble(HNBinaryReader hReader, double* pValue);

NBASE_API HNType NBinaryWriterTypeOf(void);
NBASE_API NResult NBinaryWriterCreate(HNStream hStream, NBool ownsStream, NInt byteOrder,
                                      HNBinaryWriter* pHWriter);
NBASE_API NResult NBinaryWriterGetBaseStream(HNBinaryWriter hWriter, HNStream* phStream);
NBASE_API NResult NBinaryWriterWriteByte(HNBinaryWriter hWriter, NByte value);
NBASE_API NResult NBinaryWriterWriteCharA(HNBinaryWriter hWriter, NAChar ch);
NBASE_API NResult NBinaryWriterWriteBytes(HNBinaryWriter hWriter, const void* pBuffer,
                                          size_t count);
// count characters, no terminator.
NBASE_API NResult NBinaryWriterWriteCharsA(HNBinaryWriter hWriter, const NAChar* pChars,
                                           size_t count);
NBASE_API NResult NBinaryWriterWriteInt16(HNBinaryWriter hWriter, NShort value);
NBASE_API NResult NBinaryWriterWriteUInt16(HNBinaryWriter hWriter, NUShort value);
NBASE_API NResult NBinaryWriterWriteInt32(HNBinaryWriter hWriter, NInt value);
NBASE_API NResult NBinaryWriterWriteUInt32(HNBinaryWriter hWriter, NUInt value);
NBASE_API NResult NBinaryWriterWriteDouble(HNBinaryWriter hWriter, double value);

// 256 bytes; entry i is i with its eight bits in reverse order, for data
// stored with the opposite bit fill order.
NBASE_API const NByte* NGetReverseBytes(void);
