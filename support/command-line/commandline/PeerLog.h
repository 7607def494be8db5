// The peers' own logging kept out of a tool's output: OpenCV logs a file it
// cannot open or write as a warning of its own on standard error, beside
// the tool's one message about the same path. Called once at the start of
// a tool that uses OpenCV; its errors still show.
#pragma once

namespace commandline {

void QuietPeerLog();

}  // namespace commandline
