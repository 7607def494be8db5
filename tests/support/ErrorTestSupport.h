// Readers of the thread's error record for assertions.
#pragma once

#include <string>

#include "NErrors.h"

namespace testsupport {

// The default messages of a malformed input and of one that ends too soon.
inline constexpr char16_t kInvalidFormat[] = u"Argument is of invalid format";
inline constexpr char16_t kEndOfStream[] = u"Unexpected end of stream";

using ReadField = NInt (*)(HNError, NWChar*);

inline std::u16string ReadText(HNError record, ReadField read) {
  const NInt length = read(record, nullptr);
  if (length < 0) return u"<none>";
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  read(record, text.data());
  text.resize(static_cast<std::size_t>(length));
  return text;
}

inline std::u16string LastMessage() { return ReadText(NErrorGetLast(), NErrorRecordGetMessageW); }
inline std::u16string LastParamName() {
  return ReadText(NErrorGetLast(), NErrorRecordGetParamNameW);
}
inline NResult LastCode() { return NErrorRecordGetCode(NErrorGetLast()); }

}  // namespace testsupport

// The thread's record holds code, message and parameter name.
#define EXPECT_LAST_ERROR(code, message, paramName)           \
  do {                                                        \
    EXPECT_EQ(testsupport::LastCode(), (code));               \
    EXPECT_EQ(testsupport::LastMessage(), (message));         \
    EXPECT_EQ(testsupport::LastParamName(), (paramName));     \
  } while (0)
