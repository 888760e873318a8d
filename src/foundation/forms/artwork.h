#pragma once
// The product artwork of the splash window and the About box: a light
// field with the suite's star badge on the right, drawn at any size.
#include <QPixmap>
#include <QSize>

QPixmap ProductArtwork(const QSize &size);
