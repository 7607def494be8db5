// The object type through which the core tests exercise parameter access: a
// recorder with every kind of parameter and a lens as part 1. The example in
// NParameters.h is an abridged copy of it.
#pragma once

#include <cstdint>

#include "NObject.h"

namespace recorder {

// Parameter ids.
enum : NInt {
  kLabel = 1,
  kInput = 100,
  kLevel = 101,
  kGain = 102,
  kThreshold = 103,
  kMode = 104,
  kFilter = 110,
  kFilterEnabled = 111,
  kFilterCutoff = 112,
  kOutput = 200,
  kVolume = 201,
  kBalance = 202,
  kChannels = 203,
  kNames = 204,
  kFlags = 205,
  kFrames = 300,
  kPercent = 301,
  kSessions = 400,
  kLensPart = 1,
  kZoom = 1,
};

struct RecorderFilter {
  NBool enabled;
  NInt cutoff;
  bool operator==(const RecorderFilter&) const = default;
};

struct RecorderInput {
  NInt level;
  float gain;
  double threshold;
  NUInt mode;
  RecorderFilter filter;
  bool operator==(const RecorderInput&) const = default;
};

struct RecorderOutput {
  NByte volume;
  std::int16_t balance;
  NInt channels[3];
  NWChar* names[2];
  NInt flags;
};

struct Recorder {
  NObject header;
  NBool busy;       // not a parameter: parameters cannot change while set
  NInt resetCount;  // not a parameter: calls of the type's reset
  NWChar* label;
  RecorderInput input;
  RecorderOutput output;
  NInt frames;      // read-only
  NInt permille;    // behind the getter and setter of Percent
  HNObject lens;    // owned; part 1
};

struct Lens {
  NObject header;
  NInt zoom;
};

// The process-wide value of the static parameter Sessions.
extern NInt sessions;

// The arguments of the last call of the recorder's canModify.
struct CanModifyCall {
  NInt partId;
  NInt parameterId;
};
extern CanModifyCall lastCanModify;

HNType RecorderTypeOf();
HNType LensTypeOf();

// A recorder with its lens, both holding their defaults.
NResult Create(HNObject* phRecorder);

inline Recorder& Fields(HNObject hRecorder) { return *reinterpret_cast<Recorder*>(hRecorder); }

}  // namespace recorder
