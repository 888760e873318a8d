#pragma once
// Where the attachments frame's "Add Image From Camera..." gets its
// picture. The camera capture window registers one routine here (at
// start-up, by whoever links it in); until then the menu item is hidden.
//
// The routine shows the capture window modally over `parent`, with a
// per-computer settings store of its own for the window's lifetime, and
// returns the captured picture as a JPEG file's bytes; empty when the
// officer cancelled or no picture was taken.
#include <QByteArray>

#include <functional>

class QWidget;

namespace hv::attachments {

using CameraCapture = std::function<QByteArray(QWidget *parent)>;

// Installs the routine (empty removes it); returns the one it replaces.
CameraCapture setCameraCapture(CameraCapture capture);
// The installed routine (empty when none).
const CameraCapture &cameraCapture();

}  // namespace hv::attachments
