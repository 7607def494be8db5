// The callbacks of the NIST IHead format. Empty until its codec is built in: the
// registry then reports the format as neither readable nor writable.
#include "ImageFormatCallbacks.h"

nraster::ImageFormatCallbacks nraster::IHeadFormatCallbacks() { return {}; }
