/*
 * Rethrows the exception being handled to learn its type, then logs it by one of two routes.
 */
#include "pages/tile/TileFailures.h"

#include <exception>

#include "unmanaged/exceptions/ThrowSiteTrace.h"

namespace zandrel {

void ReportTileFailure(const SourceSite& site, const char* otherText) noexcept {
  try {
    // With no exception being handled, this would call std::terminate.
    throw;
  } catch (const std::exception&) {
    ReportCaughtException(site);
  } catch (...) {
    LogSiteText(site, otherText);
    ClearThrowSiteTrace();
  }
}

}  // namespace zandrel
