// What the pages are filled with where no service stands behind them:
// numbered sample accounts and pictures of one colour, as the service
// hands them to the pages.
#pragma once

#include <vector>

#include "controller/LogonRecords.h"
#include "controller/ServicePictures.h"
#include "platform/WinGdi.h"

namespace fakepages {

// `count` accounts named "User 1", "User 2", ... with the security
// identifiers "S-1-5-21-7-1001", "S-1-5-21-7-1002", ...
std::vector<zandrel::LogonAccount> SampleAccounts(int count);
// A picture of one colour.
zandrel::SharedBitmap SolidPicture(int width, int height, COLORREF colour);

}  // namespace fakepages
