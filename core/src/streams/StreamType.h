// What a stream type supplies: its type record followed by the operations the
// generic stream functions call once their checks have passed.
#pragma once

#include "NStream.h"

namespace nbase {

struct NStreamOperations {
  // Releases the underlying resource and marks the stream closed.
  void (*close)(HNStream hStream);
  // Frees what the stream owns when it is disposed.
  void (*release)(HNStream hStream);
  NResult (*flush)(HNStream hStream);
  NResult (*getLength)(HNStream hStream, NLong* pValue);
  NResult (*setLength)(HNStream hStream, NLong value);
  NResult (*getPosition)(HNStream hStream, NLong* pValue);
  NResult (*setPosition)(HNStream hStream, NLong value);
  NResult (*seek)(HNStream hStream, NLong offset, NInt origin);
  NResult (*readByte)(HNStream hStream, NInt* pValue);
  NResult (*read)(HNStream hStream, void* pBuffer, NSizeType count, NSizeType* pCountRead);
  NResult (*writeByte)(HNStream hStream, NByte value);
  NResult (*write)(HNStream hStream, const void* pBuffer, NSizeType count);
};

struct NStreamType {
  NType type;
  NStreamOperations operations;
};

inline NStreamFields* StreamFieldsOf(HNStream hStream) {
  return reinterpret_cast<NStreamFields*>(hStream);
}

// The dispose of every concrete stream type: closes an open stream, releases
// what it owns and frees it.
void DisposeStream(HNObject hObject);

// -7 for a stream that has been closed.
NResult CheckOpen(HNStream hStream);

struct StreamAbilities {
  bool canRead;
  bool canWrite;
  bool canSeek;
};

// A new open stream of a concrete type; its own fields are zero.
NResult CreateStream(const NStreamType& type, StreamAbilities abilities, HNStream* phStream);

}  // namespace nbase
