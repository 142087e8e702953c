// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PictureBlit.h"

#include <QPainter>

#include <algorithm>

namespace hibiki::app {

// Moves rect into picture coordinates, cuts it to the picture, converts those pixels and paints
// them back at their place in the window. image_ is kept between calls and only grows, so just the
// part filled by this call is drawn from it. With origin (10,20), a 50 by 50 rect at (0,0) leaves
// 40 by 30 pixels, drawn at (10,20).
void TPictureBlit::Draw(QPainter& painter, const TPicture& picture, QPoint origin,
                        const QRect& rect) {
  const QRect source =
      rect.translated(-origin).intersected(QRect(0, 0, picture.Width(), picture.Height()));
  if (source.isEmpty()) return;
  if (image_.width() < source.width() || image_.height() < source.height())
    image_ = QImage(std::max(image_.width(), source.width()),
                    std::max(image_.height(), source.height()), QImage::Format_RGB32);
  for (int y = 0; y < source.height(); ++y) {
    const uint8_t* from = picture.Pixel(source.left(), source.top() + y);
    auto* to = reinterpret_cast<uint32_t*>(image_.scanLine(y));
    for (int x = 0; x < source.width(); ++x, from += 3)
      to[x] = 0xFF000000u | static_cast<uint32_t>(from[2]) << 16 |
              static_cast<uint32_t>(from[1]) << 8 | from[0];
  }
  painter.drawImage(source.topLeft() + origin, image_,
                    QRect(0, 0, source.width(), source.height()));
}

}  // namespace hibiki::app
