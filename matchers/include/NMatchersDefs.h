// Conventions shared by every interface of the matching library.
//
// A matcher compares one probe (a record or template in its stored form)
// with any number of gallery items, one at a time:
//
//   IdentifyStart (probe)      reads and prepares the probe; the matcher is
//                              busy until IdentifyEnd, and its parameters
//                              cannot change meanwhile (-7)
//   IdentifyNext (gallery)     any number of times, each independent
//   IdentifyEnd
//
// Verify is the one-gallery-item case. A score below the matcher's
// MatchingThreshold is answered as 0; an equal score passes. Parameters are
// read and set with the core's object parameter functions (NParameters.h)
// by the ids below; the template matchers reach their record matcher's
// parameters as part 1, where the record matcher's MatchingThreshold is held
// at 0 (read-only) so that it answers unthresholded scores.
#pragma once

#include "NDefs.h"
#include "NObject.h"
#include "NStream.h"

// Every export of the matching library.
#define NMATCH_API N_EXTERN_C N_EXPORT

// Named values of the MatchingSpeed parameters. The face matchers know Low
// and High only.
#define N_MATCHING_SPEED_LOW 0
#define N_MATCHING_SPEED_MEDIUM 128
#define N_MATCHING_SPEED_HIGH 256

// The most records of a probe template that a template matcher compares.
#define N_MATCHER_MAX_PROBE_RECORD_COUNT 255

// The part through which a template matcher reaches its record matcher's
// parameters.
#define N_TEMPLATE_MATCHER_PART_RECORD_MATCHER 1
