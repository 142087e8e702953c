// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copies rectangles of the core's 24-bit pictures to the screen. The pixels go
// through a window-sized 32-bit image the screen takes as it is, converted here
// rectangle by rectangle: Qt's own conversion of a 24-bit image would convert it
// again on every paint, spread over its thread pool.

#include <QImage>
#include <QRect>

#include "gfx/Picture.h"

class QPainter;

namespace hibiki::app {

class TPictureBlit {
 public:
  // Draws rect (window coordinates) of picture, whose top-left corner lies at
  // origin of the window, through the 32-bit image.
  void Draw(QPainter& painter, const TPicture& picture, QPoint origin, const QRect& rect);

 private:
  QImage image_;
};

}  // namespace hibiki::app
