/*
 * Exercises the library's component interface: objects are created by exact name, their interfaces
 * are looked up by name, and enumerators list what is on offer. CreateCaptureObject returns the
 * object, GetInterface an untyped pointer that the caller casts to the interface it named, and one
 * Release of the object ends the use of both. An enumerator has no current entry until Reset("*"),
 * and GetCurrent is called once for the length and again for the text. A capturer's interfaces
 * share one status, which a failed lookup sets and the next lookup starts afresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/CaptureObjects.h"
#include "capture/ICapturer2.h"

namespace {

using capture::IBCommonObj;
using capture::IBEnumerator;

// Reads an enumerator as a caller lists it: Reset, then the length and the
// entry until MoveNext reports the end.
std::vector<std::string> ListEntries(IBEnumerator& enumerator) {
  std::vector<std::string> entries;
  // The checks are EXPECT because ASSERT can only be used in a function that returns void.
  EXPECT_EQ(enumerator.Reset("*"), 0);
  // Reset already stands on the first entry, so the entry is read before MoveNext. Moving first
  // would lose "Capturer2".
  do {
    std::int32_t length = 0;
    EXPECT_EQ(enumerator.GetCurrent(nullptr, &length, 0), 0);
    std::string entry(static_cast<std::size_t>(length), '?');
    EXPECT_EQ(enumerator.GetCurrent(entry.data(), &length, length), 0);
    // The length includes the terminator, which GetCurrent wrote into the string's last character.
    // For "Capturer2" that is 10 characters read and 9 kept.
    entry.pop_back();
    entries.push_back(entry);
  } while (enumerator.MoveNext() == 0);
  return entries;
}

TEST(ComponentModel, TheLibraryDescribesItsClassesAndAnswersOnlyItsNames) {
  IBCommonObj* library = capture::CreateCaptureObject("Enumerator");
  ASSERT_NE(library, nullptr);
  auto* enumerator = static_cast<IBEnumerator*>(library->GetInterface("Enumerator"));
  ASSERT_NE(enumerator, nullptr);
  EXPECT_STREQ(enumerator->GetName(), "framepump2.dll");
  EXPECT_STREQ(enumerator->GetVersion(), "2.0");
  EXPECT_EQ(enumerator->GetLastStatusText(), nullptr);
  EXPECT_EQ(enumerator->GetLastStatus(), 0);
  EXPECT_EQ(ListEntries(*enumerator), (std::vector<std::string>{"Capturer2", "VideoGrabber2"}));
  // The library object answers for its enumerator only. ICapturer2 has to be asked of a Capturer2
  // object.
  EXPECT_EQ(library->GetInterface("ICapturer2"), nullptr);
  EXPECT_EQ(library->Release(), 0);

  // Names must match exactly: a different case or a missing digit gives no object.
  for (const char* name : {"capturer2", "Capturer", "", "videograbber2"}) {
    EXPECT_EQ(capture::CreateCaptureObject(name), nullptr) << name;
  }
  EXPECT_EQ(capture::CreateCaptureObject(nullptr), nullptr);
}

TEST(ComponentModel, EnumeratorPositionsAndBuffers) {
  IBCommonObj* library = capture::CreateCaptureObject("Enumerator");
  auto& enumerator = *static_cast<IBEnumerator*>(library->GetInterface("Enumerator"));
  // No entry has a negative length, so -5 shows below that the failed calls wrote nothing.
  std::int32_t length = -5;
  // Fresh: past the end until Reset("*").
  EXPECT_EQ(enumerator.GetCurrent(nullptr, &length, 0), 1);
  EXPECT_EQ(enumerator.MoveNext(), 1);
  EXPECT_EQ(enumerator.Reset("all"), 1);
  EXPECT_EQ(enumerator.GetCurrent(nullptr, &length, 0), 1);
  EXPECT_EQ(length, -5);

  ASSERT_EQ(enumerator.Reset("*"), 0);
  EXPECT_EQ(enumerator.GetCurrent(nullptr, nullptr, 0), 1);
  EXPECT_EQ(enumerator.GetCurrent(nullptr, &length, 0), 0);
  EXPECT_EQ(length, 10);  // "Capturer2" and its terminator
  // A buffer one byte short gets nothing.
  char buffer[10] = "untouched";
  // The length still holds 10 from the query, so it is cleared to show that the refused call
  // leaves it alone too.
  length = 0;
  EXPECT_EQ(enumerator.GetCurrent(buffer, &length, 9), 1);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(length, 0);
  EXPECT_EQ(enumerator.GetCurrent(buffer, &length, 10), 0);
  EXPECT_STREQ(buffer, "Capturer2");

  // A rejected filter leaves the position where it was.
  EXPECT_EQ(enumerator.MoveNext(), 0);
  EXPECT_EQ(enumerator.Reset("all"), 1);
  EXPECT_EQ(enumerator.GetCurrent(nullptr, &length, 0), 0);
  EXPECT_EQ(length, 14);  // "VideoGrabber2"
  // Moving on from the last entry reports the end and also leaves it, so GetCurrent fails from
  // here on and a further MoveNext keeps returning 1.
  EXPECT_EQ(enumerator.MoveNext(), 1);
  EXPECT_EQ(enumerator.GetCurrent(nullptr, &length, 0), 1);
  EXPECT_EQ(enumerator.MoveNext(), 1);
  library->Release();
}

TEST(ComponentModel, CapturerInterfacesAndStatus) {
  IBCommonObj* object = capture::CreateCaptureObject("Capturer2");
  ASSERT_NE(object, nullptr);
  auto* capturer = static_cast<capture::ICapturer2*>(object->GetInterface("ICapturer2"));
  auto* utilities =
      static_cast<capture::ICapturer2Utilities*>(object->GetInterface("ICapturer2Utilities"));
  auto* enumerator = static_cast<IBEnumerator*>(object->GetInterface("Enumerator"));
  ASSERT_NE(capturer, nullptr);
  ASSERT_NE(utilities, nullptr);
  ASSERT_NE(enumerator, nullptr);
  EXPECT_STREQ(capturer->GetName(), "ICapturer2");
  // The utilities interface reports the same name as the capturer, so GetName cannot tell the two
  // apart.
  EXPECT_STREQ(utilities->GetName(), "ICapturer2");
  EXPECT_STREQ(capturer->GetVersion(), "2.0");
  // The list is shorter than what GetInterface answers: ICapturer2Utilities and Enumerator were
  // both found above but are not listed.
  EXPECT_EQ(ListEntries(*enumerator), std::vector<std::string>{"ICapturer2"});
  EXPECT_EQ(capturer->GetLastStatus(), 0);
  EXPECT_STREQ(capturer->GetLastStatusText(), "OK");

  // One failed lookup, here by case alone, shows its status 3 through both interfaces.
  EXPECT_EQ(object->GetInterface("icapturer2"), nullptr);
  EXPECT_EQ(capturer->GetLastStatus(), 3);
  EXPECT_EQ(utilities->GetLastStatus(), 3);
  EXPECT_STREQ(capturer->GetLastStatusText(), "Requested functionality not implemented");
  // Every lookup starts from status 0.
  EXPECT_NE(object->GetInterface("ICapturer2"), nullptr);
  EXPECT_EQ(capturer->GetLastStatus(), 0);

  // The call returns true and yet leaves status 3, so its return value does not tell whether it
  // did anything.
  EXPECT_TRUE(capturer->Reserved1());
  EXPECT_EQ(capturer->GetLastStatus(), 3);
  EXPECT_GT(utilities->GetFrequency(), 0);
  EXPECT_GT(utilities->GetCounter(), 0);
  EXPECT_EQ(object->Release(), 0);
}

TEST(ComponentModel, StatusTexts) {
  IBCommonObj* object = capture::CreateCaptureObject("Capturer2");
  auto& capturer = *static_cast<capture::ICapturer2*>(object->GetInterface("ICapturer2"));
  const std::pair<std::int32_t, const char*> texts[] = {
      {-3, "Total failure or a very serious error that requires immediate actions"},
      {-2, "Failed, but can be ignored"},
      {-1, "General failure"},
      {0, "OK"},
      {1, "Memory allocation failed"},
      {2, "Wrong parameter passed to the function"},
      {3, "Requested functionality not implemented"},
      {4, "This functionality cannot be used in this state"},
      {6, "This functionality cannot be used more than once"},
      {7, "Timeout occoured before requested functionality could finish"},
      {8, "Tried to access bad(NULL or not valid) pointer"},
      {1000, "No frames available for retreival"},
      {5, "Unknown error code"},
      {-4, "Unknown error code"},
  };
  // The text belongs to the code passed in, not to the object's own status. Codes without an
  // entry, such as 5 inside the range and -4 below it, get the fallback text.
  for (const auto& [code, text] : texts) EXPECT_STREQ(capturer.GetStatusText(code), text) << code;
  object->Release();
}

}  // namespace
