// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up splash: 320 by 240, borderless, on top, white frame, text lines
// added as the start-up goes on.

#include <QWidget>

#include <string>
#include <vector>

namespace hibiki::app {

class TSplashWindow final : public QWidget {
  Q_OBJECT
 public:
  TSplashWindow(int left, int top);
  void AddLine(const std::string& line);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::vector<std::string> lines_;
};

}  // namespace hibiki::app
