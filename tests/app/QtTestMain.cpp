// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests run on Qt's offscreen platform. The application object lives
// for the whole run and goes before the program's static objects do.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
