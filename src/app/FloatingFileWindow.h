// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The floating file window of compact mode: holds the file list, moves by
// dragging anywhere, resizes by its grip, docks below the main window.

#include <QWidget>

#include <functional>

#include "gfx/Picture.h"

namespace hibiki::app {

class TFloatingFileWindow final : public QWidget {
  Q_OBJECT
 public:
  explicit TFloatingFileWindow(QWidget* owner);

  // Places the list inside the frame.
  void TakeList(QWidget* list);
  // The main window's rectangle (screen coordinates) for docking.
  std::function<QRect()> mainRect;
  // Every move and resize.
  std::function<void(const QRect&)> onGeometry;
  // Keys go to the main window's key handling.
  std::function<void(QKeyEvent*, bool down)> onKey;
  // Draws the frame picture (without it: the plain frame); called on resizes.
  std::function<void(TPicture&)> drawFrame;
  // Draws the frame again at the next paint (after a skin load).
  void RedrawFrame() {
    picture_ = TPicture();
    update();
  }
  bool Docked() const { return docked_; }
  void SetDocked(bool docked) { docked_ = docked; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void keyReleaseEvent(QKeyEvent*) override;

 private:
  QWidget* list_ = nullptr;
  TPicture picture_;
  enum class TDrag { None, Move, Resize } drag_ = TDrag::None;
  QPoint pressGlobal_;
  QRect pressRect_;
  bool docked_ = false;
};

}  // namespace hibiki::app
