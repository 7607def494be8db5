/*
 * Pins the byte layout that client and service must share: how tags are formed, what stands in for
 * missing arguments or results, and how a used message is wiped. The helpers are called directly
 * on small buffers, without a service.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "controller/IPCLogonDeclaration.h"
#include "ipc/ProtocolTexts.h"
#include "support/WireBytes.h"
#include "unmanaged/exceptions/Exceptions.h"

namespace {

using namespace zandrel;
using testsupport::Hex;

TEST(MessageLayoutTest, TagsNameTheInterfaceAndTheOperation) {
  EXPECT_EQ(RequestTag(texts::kWinLogonEngine, "Ready"), "ClientCall_WinLogonEngine_Ready");
  EXPECT_EQ(AnswerTag(texts::kWinLogonEngine, "Ready"), "ServerAnswer_WinLogonEngine_Ready");
  EXPECT_EQ(RequestTag(texts::kFaceCaptCtrl, "SetMode"), "ClientCall_FaceCaptCtrl_SetMode");
}

TEST(MessageLayoutTest, ARequestWithoutArgumentsEndsInOneZeroByte) {
  const auto bytes = testsupport::WireBytesOf([](WireBuffer buffer, std::uint64_t& cursor) {
    WriteString(RequestTag(texts::kFaceCaptCtrl, "Stop"), buffer, cursor);
    WriteNoArguments(buffer, cursor);
  });
  EXPECT_EQ(bytes, Hex("1C 00 00 00 00 00 00 00"
                       " 43 6C 69 65 6E 74 43 61 6C 6C 5F"  // ClientCall_
                       " 46 61 63 65 43 61 70 74 43 74 72 6C 5F"  // FaceCaptCtrl_
                       " 53 74 6F 70  00"));  // Stop
}

TEST(MessageLayoutTest, AnAnswerWithoutResultsHasOneByteToDrop) {
  const std::vector<std::uint8_t> answer = Hex("2A");
  std::uint64_t cursor = 0;
  // The byte's value does not matter, but it must be there: the second read finds the buffer used
  // up and throws.
  ReadNoResults(answer, cursor);
  EXPECT_EQ(cursor, 1u);
  EXPECT_THROW(ReadNoResults(answer, cursor), IPCUnexpectedDataException);
}

TEST(MessageLayoutTest, WipingAMessageZeroesItsBytesOnly) {
  std::vector<std::uint8_t> buffer(8, 0xEE);
  WipeMessage(buffer, 5);
  EXPECT_EQ(buffer, Hex("00 00 00 00 00 EE EE EE"));

  // A length beyond the buffer is limited to its 8 bytes.
  WipeMessage(buffer, 100);
  EXPECT_EQ(buffer, std::vector<std::uint8_t>(8, 0));
}

}  // namespace
