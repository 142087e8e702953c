// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The skin chooser: a file dialog over skin files and, beside it, the preview
// window that shows the skin of the file the selection is on.

#include <QWidget>

#include <optional>
#include <string>

class QLabel;

namespace hibiki::app {

class TSkinPreviewWindow final : public QWidget {
  Q_OBJECT
 public:
  explicit TSkinPreviewWindow(QWidget* parent = nullptr);

  // Shows the skin of path; a path that is not an existing skin file clears the window.
  void ShowSkin(const QString& path);

  // What the labels show now (tests).
  QString Texts() const;
  const QImage& Picture() const { return picture_; }

 private:
  QLabel* format_;
  QLabel* version_;
  QLabel* name_;
  QLabel* creator_;
  QLabel* date_;
  QLabel* pictureLabel_;
  QLabel* note_;
  QImage picture_;
};

// Runs the chooser modally over parent; the chosen file, or nothing on Cancel.
std::optional<std::string> RunSkinFileDialog(QWidget* parent);

}  // namespace hibiki::app
