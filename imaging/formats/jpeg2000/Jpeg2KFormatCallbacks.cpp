// The callbacks of the JPEG 2000 format. Empty until its codec is built in: the
// registry then reports the format as neither readable nor writable.
#include "ImageFormatCallbacks.h"

nraster::ImageFormatCallbacks nraster::Jpeg2KFormatCallbacks() { return {}; }
