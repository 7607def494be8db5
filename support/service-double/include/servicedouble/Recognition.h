// The double's camera and recognition: what the capture operations answer
// and whom identification and verification find. Two implementations: the
// scripted one that tests set up through the double's store and capture
// script, and the face mode that runs the toolkit's libraries on frames
// made from a photo. The double calls them under its lock, from the thread
// that serves a client.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "servicedouble/DoubleWire.h"

namespace servicedouble {

struct Store;

class Recognition {
 public:
  virtual ~Recognition() = default;

  // StartOperation: a new capture from the camera's first frame.
  virtual void Start() = 0;
  // Stop: the capture ends and the last completed one is forgotten.
  virtual void Stop() = 0;
  virtual bool Started() const = 0;
  // Whether a capture completed since the last Start or Stop.
  virtual bool Completed() const = 0;
  // The status a poll would report now: 0 idle, 1 running, 2 complete.
  virtual std::int32_t Status() const = 0;
  // One CaptureCombined answer (flag, status, the latest picture and its
  // face record); a poll that reports status 2 ends the capture.
  virtual void Poll(Encoder& out) = 0;
  // Whether the capture ran out of frames without finding anyone; the
  // double then answers the poll with the service's capture time-out, as
  // the logon tool shows its not-recognised page only on that answer.
  virtual bool TimedOut() const = 0;

  // The picture (a BMP file's bytes, empty for none), the face record and
  // the result bytes of the last capture.
  virtual void WritePicture(Encoder& out) const = 0;
  virtual void WriteFace(Encoder& out) const = 0;
  virtual void WriteResult(Encoder& out) = 0;
  virtual std::vector<std::uint8_t> Picture() const = 0;

  // The store's profiles that the completed capture matches, the best
  // first; none without a completed capture.
  virtual std::vector<std::int32_t> Identify(const Store& store) = 0;
  // The account's profile that the completed capture matches best; 0 for
  // none.
  virtual std::int32_t Verify(const Store& store, const std::wstring& sid) = 0;
  // A profile registered from the completed capture.
  virtual void Registered(std::int32_t profileId) = 0;
};

// The 60-byte face record's wire layout, shared by both implementations.
inline constexpr std::uint64_t kFaceDataBytes = 60;

// The CaptureCombined answer's fields in their wire order.
inline void WriteCapturePoll(Encoder& out, std::uint8_t flag, std::int32_t status,
                             std::span<const std::uint8_t> picture,
                             std::span<const std::uint8_t, kFaceDataBytes> face) {
  out.Byte(flag);
  out.Int32(status);
  out.Bytes(picture);
  out.Raw(face);
}

}  // namespace servicedouble
