/*
 * Runs libfprint's asynchronous minutiae detector as a blocking call. The pixels go into a new
 * FpImage, the detection is started, and the default main context is turned until the callback has
 * filled a Detection on the caller's stack. The positions are then copied out before the image is
 * released.
 */
#include "fprintpeer/FprintPeer.h"

#include <algorithm>
#include <fprint.h>

namespace fprintpeer {

namespace {

struct Detection {
  bool done = false;
  bool ok = false;
};

void Finished(GObject* source, GAsyncResult* result, gpointer data) {
  auto* detection = static_cast<Detection*>(data);
  GError* error = nullptr;
  detection->ok = fp_image_detect_minutiae_finish(FP_IMAGE(source), result, &error) != FALSE;
  if (error != nullptr) g_error_free(error);
  detection->done = true;
}

}  // namespace

bool PeerMinutiae(const std::uint8_t* gray, int width, int height, std::vector<PeerMinutia>* minutiae) {
  FpImage* image = fp_image_new(width, height);
  gsize length = 0;
  // The image owns a buffer of width x height bytes that the public
  // interface only hands out read-only; the detector reads it from there.
  auto* pixels = const_cast<guchar*>(fp_image_get_data(image, &length));
  // The smaller of the two sizes is copied, so the image's buffer is never overrun; the cast
  // widens the product before it is multiplied.
  std::copy_n(gray, std::min<gsize>(length, static_cast<gsize>(width) * height), pixels);
  Detection detection;
  // Finished writes through this pointer to a local, so the function must not return before done
  // is set.
  fp_image_detect_minutiae(image, nullptr, Finished, &detection);
  while (!detection.done) g_main_context_iteration(nullptr, TRUE);
  minutiae->clear();
  if (detection.ok) {
    GPtrArray* found = fp_image_get_minutiae(image);
    for (guint i = 0; found != nullptr && i < found->len; ++i) {
      gint x = 0, y = 0;
      fp_minutia_get_coords(static_cast<FpMinutia*>(g_ptr_array_index(found, i)), &x, &y);
      minutiae->push_back({x, y});
    }
  }
  g_object_unref(image);
  return detection.ok;
}

int PeerMinutiaCount(const std::uint8_t* gray, int width, int height) {
  std::vector<PeerMinutia> minutiae;
  // -1 keeps a failed detection apart from a print with 0 minutiae.
  return PeerMinutiae(gray, width, height, &minutiae) ? static_cast<int>(minutiae.size()) : -1;
}

}  // namespace fprintpeer
