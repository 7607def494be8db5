// The client against the service double running as a process of its own:
// the handles of the registration record are taken out of this process.
#include <gtest/gtest.h>

#include "controller/ServiceProcessTest.h"
#include "controller/IPCLogonClientEngine.h"
#include "controller/IPCLogonClientFaceCaptureControl.h"

namespace {

using namespace zandrel;

// Both proxies use the same client, so they share its connection and registration.
class CrossProcessTest : public ServiceProcessTest {
 protected:
  IPCLogonClientEngine engine_{&client_};
  IPCLogonClientFaceCaptureControl control_{&client_};
};

TEST_F(CrossProcessTest, CallsRegisterOnceAndCarryAPictureBack) {
  EXPECT_TRUE(engine_.Ready());
  engine_.SetAppMode(2);
  EXPECT_EQ(engine_.GetAppMode(), 2);
  Command("capture 1 640 480");
  control_.StartOperation();
  const CaptureCombinedResult result = control_.CaptureCombined();
  EXPECT_EQ(result.status, 1);
  // Headers of 54 bytes plus 480 rows of 640 * 3 = 1920 bytes, which need no padding: 54 + 921600
  // = 921654.
  EXPECT_EQ(result.picture->size(), 921654u);
  // Only one capture was scripted, so the second call reports a different status; the picture can
  // still be exported afterwards.
  EXPECT_EQ(control_.CaptureCombined().status, 2);
  const SharedBitmap bitmap = control_.ExportCapturedPicture();
  EXPECT_NE(bitmap.Get(), nullptr);
}

TEST_F(CrossProcessTest, ReregistrationAndServerExceptionsCrossTheProcesses) {
  EXPECT_TRUE(engine_.Ready());
  Command("script reregister");
  EXPECT_EQ(engine_.GetAppMode(), 0);
  Command("script exception ObjectNotFoundException Exception::WinAccountNotFoundBySID");
  EXPECT_THROW(engine_.GetAppMode(), ObjectNotFoundException);
  // An exception sent by the service is a valid answer, so the registration must survive it.
  EXPECT_FALSE(client_.NeedsRegistration());
  Command("script wrongtag ServerAnswer_WinLogonEngine_Empty");
  EXPECT_THROW(engine_.Ready(), IPCUnexpectedDataException);
  EXPECT_TRUE(engine_.Ready());
}

TEST_F(CrossProcessTest, SilenceInTheOtherProcessTimesOutOnTheScaledClock) {
  EXPECT_TRUE(engine_.Ready());
  Command("script silence");
  // Set only after the first Ready(), so that registering runs on the normal clock and just the
  // silent call is sped up.
  FastClock();
  EXPECT_FALSE(engine_.Ready());
  EXPECT_TRUE(client_.NeedsRegistration());
}

}  // namespace
