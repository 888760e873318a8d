/*
 * Holds the single installed capture routine in a function-local static, built on first use.
 * Installing swaps the new routine in and returns the old one.
 */
#include "devices/attachmentsframe/cameracapture.h"

#include <utility>

namespace hv::attachments {

namespace {
CameraCapture &installed() {
  static CameraCapture capture;
  return capture;
}
}  // namespace

CameraCapture setCameraCapture(CameraCapture capture) { return std::exchange(installed(), std::move(capture)); }

const CameraCapture &cameraCapture() { return installed(); }

}  // namespace hv::attachments
