// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramCursor.h"

#include <QImage>
#include <QPixmap>

#include "ui/core/CursorFile.h"
#include "util/TermLog.h"

namespace hibiki::app {

// Loads the cursor image, copies its pixels row by row into a Qt image and makes a cursor with the
// same hot spot. A failed load is logged with its reason and gives the arrow.
QCursor ProgramCursor(const std::string& installFolder) {
  std::string error;
  const std::optional<TCursorImage> cursor = LoadProgramCursor(installFolder, error);
  if (!cursor) {
    TermLog("SetMouseCursor", error);
    return QCursor(Qt::ArrowCursor);
  }
  QImage image(cursor->Width, cursor->Height, QImage::Format_ARGB32);
  for (int y = 0; y < cursor->Height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // The index is computed in size_t, so the product of row and width cannot overflow an int.
    for (int x = 0; x < cursor->Width; ++x)
      line[x] = cursor->Argb[static_cast<size_t>(y) * static_cast<size_t>(cursor->Width) +
                             static_cast<size_t>(x)];
  }
  return QCursor(QPixmap::fromImage(image), cursor->HotX, cursor->HotY);
}

}  // namespace hibiki::app
