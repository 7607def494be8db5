// The sample accounts and pictures of the page tests, shared with the
// gallery from the fake pages' doubles.
#pragma once

#include "fakepages/SamplePageData.h"

namespace logonuitest {

using fakepages::SampleAccounts;
using fakepages::SolidPicture;

}  // namespace logonuitest
