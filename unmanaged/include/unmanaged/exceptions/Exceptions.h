// The framework's exceptions: the family, the per-thread throw-site trace,
// the exception texts and log records, the throw, catch-all and catch-site
// patterns, and the failure reporting of the Windows wrappers.
#pragma once

#include "unmanaged/ExceptionFamily.h"
#include "unmanaged/ExceptionRecords.h"
#include "unmanaged/ExceptionText.h"
#include "unmanaged/FrameworkLogLevel.h"
#include "unmanaged/FrameworkTexts.h"
#include "unmanaged/StdExceptionWithText.h"
#include "unmanaged/ThrowSite.h"
#include "unmanaged/ThrowSiteTrace.h"
#include "unmanaged/WinApiFailure.h"
#include "unmanaged/WrapperSites.h"
