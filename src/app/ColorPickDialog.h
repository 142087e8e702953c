// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour picker (TColorPick, "Color Picker"): the saturation and brightness
// field with its hue bar, the named colours, the web-safe limit, the typed
// value, the eyedropper that picks any pixel of the screen (where the platform
// lets a program read the screen), and the master and chosen colours side by
// side. What each control does is decided in the core (ColorPickLogic).

#include <QDialog>
#include <QImage>

#include <cstdint>

#include "ui/core/ColorPickLogic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace hibiki {
class IUiHost;
}  // namespace hibiki

namespace hibiki::app {

class TColorPick final : public QDialog {
  Q_OBJECT
 public:
  // colour: the starting colour (0x00BBGGRR). The pictures come from the
  // program archive in the install folder.
  TColorPick(IUiHost& host, uint32_t colour, QWidget* parent);

  // The chosen colour: after Cancel the starting one.
  uint32_t Picked() const { return logic_.Picked(); }
  const TColorPickLogic& Logic() const { return logic_; }

  QLabel* Field() const { return field_; }
  QLabel* HueBar() const { return hueBar_; }
  QComboBox* Named() const { return named_; }
  QCheckBox* WebLimit() const { return webLimit_; }
  QPushButton* TypeButton() const { return type_; }
  QLabel* PickButton() const { return pickButton_; }
  QLabel* PickNote() const { return pickNote_; }
  QLabel* MasterText() const { return masterText_; }
  QLabel* SelectText() const { return selectText_; }

  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadPictures();
  void Refresh();
  void TypeValue();
  void HueAt(QPoint point);
  void ScreenPixelAt(QPoint global);

  IUiHost& host_;
  TColorPickLogic logic_;
  QImage hue_;
  bool picking_ = false;
  QLabel* field_;
  QLabel* hueBar_;
  QLabel* master_;
  QLabel* select_;
  QLabel* masterText_;
  QLabel* selectText_;
  QComboBox* named_;
  QCheckBox* webLimit_;
  QPushButton* type_;
  QLabel* pickButton_;
  QLabel* pickNote_;
};

// Shows the picker modally; the chosen colour, or colour itself after Cancel.
uint32_t PickColour(IUiHost& host, uint32_t colour, QWidget* parent);

}  // namespace hibiki::app
