// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SystemMove.h"

#include <QGuiApplication>

namespace hibiki::app {

// Tells by Qt's platform name whether drags go to the window system, and starts them there through
// the native window handle.
bool WindowSystemMovesWindows() {
  return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

bool StartSystemDrag(QWidget& window, Qt::Edges edges) {
  if (!WindowSystemMovesWindows()) return false;
  QWindow* handle = window.windowHandle();
  // A widget has no handle before its native window exists.
  if (handle == nullptr) return false;
  return edges == Qt::Edges() ? handle->startSystemMove() : handle->startSystemResize(edges);
}

}  // namespace hibiki::app
