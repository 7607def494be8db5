// Generalisation on real prints: each finger enrolled from its first
// templates merged by NfeGeneralize, against the same finger enrolled from
// its first template alone, both matched with the remaining impressions of
// every finger.
#pragma once

#include <string>
#include <vector>

#include "NFExtractor.h"
#include "NFMatcher.h"
#include "finger-road/PrintRoad.h"

// Prints the genuine and impostor score spreads of both enrolments and
// the verification rate each reaches at its own FMR 1 % threshold.
// Impressions without a template are passed over while enrolling; fingers
// with no impression left after enrolCount templates take no part.
void ReportGeneralization(HNFExtractor hExtractor, HNFMatcher hMatcher, const std::string& setName,
                          const std::vector<PrintResult>& prints, int enrolCount);
