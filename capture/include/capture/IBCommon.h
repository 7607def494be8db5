// The capture library's own small component model: objects are made by class
// name (CaptureObjects.h), hand out further interfaces by narrow name, report
// a version and their last status, and are destroyed by their single owner.
// Virtual operations are declared in the order the model fixes.
#pragma once

#include <cstdint>

namespace capture {

// What every interface of an object answers for the whole object.
class IBCommon {
 public:
  virtual ~IBCommon() = default;
  // The object's main interface name; owned by the object.
  virtual const char* GetName() = 0;
  virtual const char* GetVersion() = 0;
  virtual const char* GetStatusText(std::int32_t code) = 0;
  virtual const char* GetLastStatusText() = 0;
  virtual std::int32_t GetLastStatus() = 0;
};

// The owner's handle on an object.
class IBCommonObj {
 public:
  virtual ~IBCommonObj() = default;
  // The named interface, pointing into the object and valid until Release;
  // null for a name the object does not answer. Names compare exactly.
  virtual void* GetInterface(const char* name) = 0;
  // Destroys the object at once (there is no reference count); returns 0.
  virtual std::int32_t Release() = 0;
};

// A list of narrow names that describes a library or an object.
class IBEnumerator : public IBCommon {
 public:
  // Only the filter "*" is known: it moves to the first entry and gives 0;
  // any other filter gives 1 and changes nothing.
  virtual std::int32_t Reset(const char* filter) = 0;
  // 1 when the position is, or now comes, past the end; else 0.
  virtual std::int32_t MoveNext() = 0;
  // Stores the entry's length plus one in *pLength and, when buffer is not
  // null, copies the entry with its terminator into it. 1 (nothing stored
  // or copied) when pLength is null, the position is past the end, or the
  // buffer is shorter than the entry with its terminator.
  virtual std::int32_t GetCurrent(char* buffer, std::int32_t* pLength, std::int32_t bufferSize) = 0;
};

}  // namespace capture
