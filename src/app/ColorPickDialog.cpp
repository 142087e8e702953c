// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ColorPickDialog.h"

#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <vector>

#include "app/ProgramTranslator.h"
#include "gfx/PictureFile.h"
#include "util/ProgramFolders.h"
#include "util/QDArc.h"
#include "util/Texts.h"
#include "util/UiHost.h"

namespace hibiki::app {
namespace {

// Lets the user choose a colour from a field, a hue bar, a list of names, a typed value or a pixel
// of the screen. Every choice goes to logic_, and Refresh then redraws the field and swatches from
// it, so the widgets keep no colour of their own. The field, hue bar and pick button are plain
// labels whose mouse events arrive through eventFilter. PickColour runs the dialog and returns
// what logic_ holds at the end.
QColor ColourOf(uint32_t bgr) {
  return QColor(static_cast<int>(RedOf(bgr)), static_cast<int>(GreenOf(bgr)),
                static_cast<int>(BlueOf(bgr)));
}
// The reverse of ColourOf. An alpha value in the QColor is dropped.
uint32_t BgrOf(const QColor& c) {
  return RGBColour(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                   static_cast<uint8_t>(c.blue()));
}

// Our pictures hold blue, green, red bytes per pixel.
QImage ImageOf(const TPicture& picture) {
  // An empty picture becomes a null QImage, which callers test with isNull.
  if (picture.Empty()) return {};
  // This QImage only borrows the picture's bytes, so copy() is needed: in ArchivePicture the
  // picture is gone once the function returns. The row length is given because rows are packed: 5
  // pixels take 15 bytes, where Qt would otherwise expect 16.
  return QImage(picture.Bytes().data(), picture.Width(), picture.Height(), picture.Width() * 3,
                QImage::Format_BGR888)
      .copy();
}

// A picture of the program archive; an empty image when the archive or the
// entry is missing or damaged (the dialog then works without it).
QImage ArchivePicture(const char* name) {
  try {
    const std::vector<uint8_t> bytes = LoadArchiveEntry(InstallFolder() + "Hibiki.qda", name);
    TPicture picture;
    std::string reason;
    // A picture that cannot be decoded is treated like a missing one, and the reason is dropped.
    if (!DecodePicture(bytes, picture, reason)) return {};
    return ImageOf(picture);
  } catch (const EQDAError&) {
    return {};
  }
}

QPixmap Swatch(uint32_t colour, QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(ColourOf(colour));
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  // A one pixel outline reaches one pixel past the given width and height, so a 20 by 12 swatch
  // draws a 19 by 11 rectangle to keep its right and bottom edges visible.
  painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
  return pixmap;
}

}  // namespace

TColorPick::TColorPick(IUiHost& host, uint32_t colour, QWidget* parent)
    : QDialog(parent),
      host_(host),
      logic_(colour),
      field_(new QLabel(this)),
      hueBar_(new QLabel(this)),
      master_(new QLabel(this)),
      select_(new QLabel(this)),
      masterText_(new QLabel(this)),
      selectText_(new QLabel(this)),
      named_(new QComboBox(this)),
      webLimit_(new QCheckBox(UiText(TColorPickTexts::kWebLimit), this)),
      type_(new QPushButton(UiText(TColorPickTexts::kTypeButton), this)),
      pickButton_(new QLabel(this)),
      pickNote_(new QLabel(this)) {
  setWindowTitle(UiText(TColorPickTexts::kCaption));
  field_->setFixedSize(TColorPickLogic::kFieldSize, TColorPickLogic::kFieldSize);
  field_->setCursor(Qt::CrossCursor);
  field_->installEventFilter(this);
  hueBar_->setFixedWidth(16);
  hueBar_->setFixedHeight(TColorPickLogic::kFieldSize);
  hueBar_->setCursor(Qt::CrossCursor);
  hueBar_->installEventFilter(this);
  for (QLabel* swatch : {master_, select_}) swatch->setFixedSize(56, 32);

  // Items are added in the order of NamedColours, and the index chosen later goes straight to
  // NamedChosen. Sorting or filtering the box would pick wrong colours.
  for (const TNamedColour& named : TColorPickLogic::NamedColours())
    named_->addItem(QIcon(Swatch(named.Colour, QSize(20, 12))),
                    QString::fromStdString(Tr(named.Name)));
  // A combo box selects its first item by itself. This clears it, so the box does not name a
  // colour the user has not chosen.
  named_->setCurrentIndex(-1);
  named_->setMaxVisibleItems(16);

  LoadPictures();
  // An empty text means that screen picking is available on this platform. Otherwise the text is
  // the reason, shown both as the tool tip and beside the disabled button.
  const std::string forbidden =
      ScreenPickUnavailableReason(QGuiApplication::platformName().toStdString());
  pickButton_->setEnabled(forbidden.empty());
  const QString reason = forbidden.empty() ? QString() : UiText(forbidden.c_str());
  pickButton_->setToolTip(forbidden.empty() ? UiText(TColorPickTexts::kScreenPickHint) : reason);
  pickNote_->setText(reason);
  pickNote_->setWordWrap(true);
  pickNote_->setVisible(!forbidden.empty());
  pickButton_->installEventFilter(this);

  auto* apply = new QPushButton(UiText(TColorPickTexts::kApply), this);
  apply->setDefault(true);
  auto* cancel = new QPushButton(UiText(TColorPickTexts::kCancel), this);

  auto* swatches = new QGridLayout;
  swatches->addWidget(new QLabel(UiText(TColorPickTexts::kMaster), this), 0, 0, Qt::AlignHCenter);
  swatches->addWidget(new QLabel(UiText(TColorPickTexts::kSelect), this), 0, 1, Qt::AlignHCenter);
  swatches->addWidget(master_, 1, 0, Qt::AlignHCenter);
  swatches->addWidget(select_, 1, 1, Qt::AlignHCenter);
  swatches->addWidget(masterText_, 2, 0, Qt::AlignHCenter);
  swatches->addWidget(selectText_, 2, 1, Qt::AlignHCenter);
  auto* pick = new QHBoxLayout;
  pick->addWidget(pickButton_);
  pick->addWidget(pickNote_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(apply);
  buttons->addWidget(cancel);
  auto* side = new QVBoxLayout;
  side->addLayout(swatches);
  side->addSpacing(8);
  side->addWidget(named_);
  side->addWidget(webLimit_);
  side->addWidget(type_);
  side->addLayout(pick);
  side->addStretch();
  side->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(field_, 0, Qt::AlignTop);
  layout->addWidget(hueBar_, 0, Qt::AlignTop);
  layout->addLayout(side);
  // Ties the window to the size its layout asks for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(named_, webLimit_);
  setTabOrder(webLimit_, type_);
  setTabOrder(type_, apply);
  setTabOrder(apply, cancel);

  // The activated signal comes only from the user, so setting the index in code does not change
  // the colour. It also comes when the same name is chosen again.
  connect(named_, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;
    logic_.NamedChosen(static_cast<size_t>(index));
    Refresh();
  });
  connect(webLimit_, &QCheckBox::toggled, this, [this](bool on) {
    logic_.SetWebLimit(on);
    Refresh();
  });
  connect(type_, &QPushButton::clicked, this, [this] { TypeValue(); });
  connect(apply, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  Refresh();
}

// Loads the two optional pictures. hue_ is kept as an image because HueAt reads its pixels;
// without it the bar stays blank and clicks on it do nothing.
void TColorPick::LoadPictures() {
  hue_ = ArchivePicture(kPickHueBarPicture);
  if (!hue_.isNull()) hueBar_->setPixmap(QPixmap::fromImage(hue_));
  const QImage button = ArchivePicture(kPickButtonPicture);
  if (button.isNull()) {
    pickButton_->setText(UiText("◎"));
    pickButton_->setFrameShape(QFrame::Box);
    return;
  }
  QPixmap pixmap = QPixmap::fromImage(button);
  // Pixels of the key colour become transparent, so the button shows its shape and not a
  // rectangle.
  pixmap.setMask(pixmap.createMaskFromColor(ColourOf(kPickButtonTransparent)));
  pickButton_->setPixmap(pixmap);
  pickButton_->setFixedSize(pixmap.size());
}

// Has to follow every change made to logic_, as nothing else updates the field, swatches and value
// texts.
void TColorPick::Refresh() {
  field_->setPixmap(QPixmap::fromImage(ImageOf(logic_.Field())));
  master_->setPixmap(Swatch(logic_.Master(), master_->size()));
  select_->setPixmap(Swatch(logic_.Picked(), select_->size()));
  masterText_->setText(QString::fromStdString(TColorPickLogic::ValueText(logic_.Master())));
  selectText_->setText(QString::fromStdString(TColorPickLogic::ValueText(logic_.Picked())));
}

void TColorPick::TypeValue() {
  // The box opens with the current colour, and the same string carries the answer back. Cancelling
  // leaves the colour untouched.
  std::string text = TColorPickLogic::TypedText(logic_.Picked());
  // The host's input box shows its texts in the active language.
  if (!host_.InputBox(TColorPickTexts::kTypeCaption, TColorPickTexts::kTypePrompt, text)) return;
  if (logic_.Typed(text)) Refresh();  // a text that is no number keeps the colour
}

void TColorPick::HueAt(QPoint point) {
  if (hue_.isNull()) return;
  // While the button is held, a drag goes on sending points outside the bar. They count as the
  // nearest edge: in a picture 16 wide, x = -5 reads column 0 and x = 40 reads column 15.
  const int x = std::clamp(point.x(), 0, hue_.width() - 1);
  const int y = std::clamp(point.y(), 0, hue_.height() - 1);
  logic_.HueChosen(BgrOf(hue_.pixelColor(x, y)));
  Refresh();
}

void TColorPick::ScreenPixelAt(QPoint global) {
  QScreen* screen = QGuiApplication::screenAt(global);
  // A point that lies on no screen is ignored, so the last colour stays.
  if (screen == nullptr) return;
  // The grab counts from the corner of its own screen: on a screen that starts at x = 1920, global
  // 2000 becomes 80.
  const QPoint local = global - screen->geometry().topLeft();
  const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
  if (pixel.isNull()) return;
  logic_.ScreenPixel(BgrOf(pixel.pixelColor(0, 0)));
  Refresh();
}

bool TColorPick::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return QDialog::eventFilter(watched, event);
  const auto* mouse = static_cast<QMouseEvent*>(event);
  // Qt reports the buttons differently by event. On a release, buttons() no longer contains the
  // released one, so button() is asked; on a move, button() is empty, so the held buttons are
  // asked.
  const bool left = type == QEvent::MouseButtonRelease ? mouse->button() == Qt::LeftButton
                                                       : (mouse->buttons() & Qt::LeftButton) != 0;
  if (watched == field_ && left && type != QEvent::MouseButtonRelease) {
    logic_.FieldPressed(mouse->position().toPoint().x(), mouse->position().toPoint().y());
    Refresh();
    return true;
  }
  if (watched == hueBar_ && left && type != QEvent::MouseButtonRelease) {
    HueAt(mouse->position().toPoint());
    return true;
  }
  if (watched == pickButton_ && pickButton_->isEnabled() && left) {
    if (type == QEvent::MouseButtonPress) {
      // From this press until the release the label keeps receiving the mouse, even outside the
      // window, and that is how pixels elsewhere on the screen are reached.
      picking_ = true;
      pickButton_->setCursor(Qt::CrossCursor);
    } else if (picking_ && type == QEvent::MouseMove) {
      ScreenPixelAt(mouse->globalPosition().toPoint());
    } else if (picking_ && type == QEvent::MouseButtonRelease) {
      picking_ = false;
      pickButton_->unsetCursor();
      // The colour comes from the last move and not from the release itself, so a press and
      // release without a move reads no pixel.
      logic_.ScreenPickEnded();
      Refresh();
    }
    // The event is used up here for any left button action on the enabled pick button, whether or
    // not a pick was running.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Cancel, Escape and closing the window all end here. logic_ must hear of it, because PickColour
// reads the colour from it even after a cancel.
void TColorPick::reject() {
  logic_.Cancel();
  QDialog::reject();
}

uint32_t PickColour(IUiHost& host, uint32_t colour, QWidget* parent) {
  TColorPick picker(host, colour, parent);
  // The result of exec is not needed: reject has already told logic_ about a cancel, so Picked()
  // is read in both cases.
  picker.exec();
  return picker.Picked();
}

}  // namespace hibiki::app
