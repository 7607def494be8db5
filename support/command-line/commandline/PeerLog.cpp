/*
 * Raises OpenCV's log threshold so that warnings are dropped.
 */
#include "commandline/PeerLog.h"

#include <opencv2/core/utils/logger.hpp>

namespace commandline {

void QuietPeerLog() { cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_ERROR); }

}  // namespace commandline
