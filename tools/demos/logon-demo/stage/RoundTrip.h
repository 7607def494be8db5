// The IPC round trip as the logon tool meets it: requests through the same
// client library the module uses, to the double in its own process, timed
// one at a time.
#pragma once

namespace logondemo {

struct RoundTrip {
  int requests = 0;
  double medianUs = 0;
  double percentile95Us = 0;
};

// `requests` GetAppMode calls, the cheapest request the service answers
// (a tag and a byte out, a tag and four bytes back), after one that
// registers the client. Throws what the client throws when the double
// cannot be reached.
RoundTrip MeasureRoundTrip(int requests);

}  // namespace logondemo
