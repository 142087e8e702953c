// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KeySetupDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/KeyCodes.h"
#include "app/ProgramTranslator.h"
#include "util/Texts.h"

namespace hibiki::app {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The live table is held by reference and must outlive the dialog, while work_ copies it at
// opening. The signals are connected after the table and the key list are filled, so building the
// window triggers no store.
TKeySetupDialog::TKeySetupDialog(TKeyDef& live, QWidget* parent)
    : QDialog(parent, Qt::Tool), live_(live), work_(live) {
  setWindowTitle(QStringLiteral("KeySetup"));
  auto* layout = new QVBoxLayout(this);
  grid_ = new QTableWidget(work_.Count(), 5, this);
  grid_->setHorizontalHeaderLabels({"idx", "DCT", "CommandName", "Information", "AssignKey"});
  grid_->verticalHeader()->hide();
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int r = 0; r < work_.Count(); ++r) FillRow(r);
  grid_->resizeColumnsToContents();
  layout->addWidget(grid_);

  group_ = new QGroupBox(this);
  auto* groupLayout = new QVBoxLayout(group_);
  identifier_ = new QLabel(group_);
  description_ = new QLabel(group_);
  key_ = new QComboBox(group_);
  // One entry per code in code order, so an entry's index is the key code itself; ShowSelected and
  // StoreFromControls depend on that. toUpper runs before the name is put in, so only the hex
  // digits change: code 27 gives "$1B" followed by the key's name in its own case.
  for (int code = 0; code < 256; ++code)
    key_->addItem(QStringLiteral("$%1 %2")
                      .arg(code, 2, 16, QChar('0'))
                      .toUpper()
                      .replace("$", "$")
                      .arg(PlatformKeyName(static_cast<uint16_t>(code))));
  shift_ = new QCheckBox(QStringLiteral("+Shift"), group_);
  ctrl_ = new QCheckBox(QStringLiteral("+Ctrl"), group_);
  alt_ = new QCheckBox(QStringLiteral("+Alt"), group_);
  auto* modifiers = new QHBoxLayout;
  modifiers->addWidget(key_);
  modifiers->addWidget(shift_);
  modifiers->addWidget(ctrl_);
  modifiers->addWidget(alt_);
  groupLayout->addWidget(identifier_);
  groupLayout->addWidget(description_);
  groupLayout->addLayout(modifiers);
  auto* capture = new QPushButton(UiText("実際にキーを押して登録する"), group_);
  auto* restoreOne = new QPushButton(UiText("この機能のキー割り当てを元に戻す"), group_);
  auto* restoreAll = new QPushButton(UiText("全て初期化"), group_);
  auto* tools = new QHBoxLayout;
  tools->addWidget(capture);
  tools->addWidget(restoreOne);
  tools->addWidget(restoreAll);
  groupLayout->addLayout(tools);
  layout->addWidget(group_);
  layout->addWidget(new QLabel(
      UiText("Shift/Ctrl/Alt無しアルファベットキーはファイル名頭文字検索になっています。"), this));
  layout->addWidget(new QLabel(
      UiText("キーカスタマイズで上書きすると、該当文字の頭文字検索は無効になります。"), this));
  auto* buttons = new QHBoxLayout;
  apply_ = new QPushButton(UiText("適用"), this);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(apply_);
  layout->addLayout(buttons);
  apply_->setEnabled(false);
  resize(760, 560);

  connect(grid_, &QTableWidget::itemSelectionChanged, this, [this] { ShowSelected(); });
  // This signal also comes when the code sets the index. CaptureKey uses that to store its key,
  // and ShowSelected has to block it with updating_.
  connect(key_, &QComboBox::currentIndexChanged, this, [this] { StoreFromControls(); });
  for (QCheckBox* box : {shift_, ctrl_, alt_})
    connect(box, &QCheckBox::toggled, this, [this] { StoreFromControls(); });
  capture->setObjectName(QStringLiteral("capture"));
  key_->setObjectName(QStringLiteral("key"));
  connect(capture, &QPushButton::clicked, this, [this] { StartCapture(); });
  // The working entry is reset first, then its cells and the controls are filled from it.
  // ShowSelected is called by hand because the selection has not changed and sends no signal.
  connect(restoreOne, &QPushButton::clicked, this, [this] {
    const int row = grid_->currentRow();
    work_.RestoreDefault(row);
    FillRow(row);
    ShowSelected();
    apply_->setEnabled(true);
  });
  connect(restoreAll, &QPushButton::clicked, this, [this] {
    work_.RestoreDefaults();
    for (int r = 0; r < work_.Count(); ++r) FillRow(r);
    ShowSelected();
    apply_->setEnabled(true);
  });
  connect(apply_, &QPushButton::clicked, this, [this] { Apply(); });
  // OK copies the table even when nothing was edited. Cancel drops the working copy but does not
  // take back what "適用" has already copied.
  connect(ok, &QPushButton::clicked, this, [this] {
    Apply();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  grid_->selectRow(0);
  // Called once more by hand for an empty table, where no row can be selected; the group then
  // shows the out-of-range title.
  ShowSelected();
}

// The order of the cells must match the header labels. setItem takes ownership of the new item and
// deletes the old one, so a row can be refilled any number of times.
void TKeySetupDialog::FillRow(int row) {
  if (row < 0 || row >= work_.Count()) return;
  const TDefineCommand& e = work_.Entries()[static_cast<size_t>(row)];
  const QString cells[5] = {QString::number(row), QString::number(e.Number), Q(e.Identifier),
                            Q(ShownDescription(e)), PlatformKeyText(e.Key, e.Shift, e.Ctrl, e.Alt)};
  for (int c = 0; c < 5; ++c) grid_->setItem(row, c, new QTableWidgetItem(cells[c]));
}

void TKeySetupDialog::ShowSelected() {
  // Each setter below can send a change signal at once. Without this flag, going from a Shift+A
  // row to a Ctrl+B row would store B with the old Shift into the new row before its own check
  // boxes were read.
  updating_ = true;
  const int row = grid_->currentRow();
  if (row < 0 || row >= work_.Count()) {
    group_->setTitle(UiText("範囲外項目（エラーの可能性あり）"));
    identifier_->clear();
    description_->clear();
  } else {
    const TDefineCommand& e = work_.Entries()[static_cast<size_t>(row)];
    group_->setTitle(QStringLiteral("Index:%1 CommandType:%2").arg(row).arg(e.Number));
    identifier_->setText(Q(e.Identifier));
    description_->setText(Q(ShownDescription(e)));
    // The list ends at code 255, so a larger code is shown as entry 0. Showing it does not change
    // the entry in work_.
    key_->setCurrentIndex(e.Key < 256 ? e.Key : 0);
    shift_->setChecked(e.Shift);
    ctrl_->setChecked(e.Ctrl);
    alt_->setChecked(e.Alt);
  }
  updating_ = false;
}

// Writes all four controls into the selected entry of work_, whichever of them changed. live_ is
// left alone until Apply.
void TKeySetupDialog::StoreFromControls() {
  if (updating_) return;
  const int row = grid_->currentRow();
  if (row < 0 || row >= work_.Count()) return;
  TDefineCommand& e = work_.Entries()[static_cast<size_t>(row)];
  // A combo box without a selection has index -1, which would become 65535 as a uint16_t; it is
  // stored as 0.
  e.Key = static_cast<uint16_t>(std::max(key_->currentIndex(), 0));
  e.Shift = shift_->isChecked();
  e.Ctrl = ctrl_->isChecked();
  e.Alt = alt_->isChecked();
  FillRow(row);
  apply_->setEnabled(true);
}

void TKeySetupDialog::StartCapture() {
  if (capturing_) return;
  capturing_ = true;
  key_->setFocus();
  // A filter on the application object sees events before the widgets they are meant for, so it
  // must be removed again when the capture ends.
  qApp->installEventFilter(this);
}

void TKeySetupDialog::EndCapture() {
  if (!capturing_) return;
  capturing_ = false;
  qApp->removeEventFilter(this);
}

// Takes the key alone: Shift, Ctrl and Alt of the binding come from the check boxes. Setting the
// index stores the key through StoreFromControls; when the pressed key is already the chosen one,
// no signal comes and nothing is stored.
bool TKeySetupDialog::CaptureKey(const QKeyEvent& event) {
  const int32_t code = CapturedKeyCode(WindowsKeyCode(event));
  if (code < 0) return false;  // a modifier alone: keep waiting
  EndCapture();
  key_->setCurrentIndex(code);
  return true;
}

bool TKeySetupDialog::eventFilter(QObject* watched, QEvent* event) {
  if (capturing_) {
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        event->accept();  // no shortcut takes the key first
        return true;
      // The press is swallowed even when CaptureKey goes on waiting, so a lone modifier does not
      // reach the focused control.
      case QEvent::KeyPress: CaptureKey(static_cast<const QKeyEvent&>(*event)); return true;
      case QEvent::KeyRelease: return true;
      case QEvent::MouseButtonPress:
        // Leaving the key choice (a click elsewhere) ends the capture.
        if (watched != key_) EndCapture();
        break;
      default: break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// While capturing, Esc or Enter is taken as the key to assign; otherwise QDialog gives them their
// usual meaning of closing the window or pressing its default button.
void TKeySetupDialog::keyPressEvent(QKeyEvent* event) {
  if (capturing_ && CaptureKey(*event)) return;
  QDialog::keyPressEvent(event);
}

void TKeySetupDialog::Apply() {
  // Copies the whole list of entries. work_ keeps its contents, so editing can go on and be
  // applied again.
  live_.Entries() = work_.Entries();
  apply_->setEnabled(false);
}

}  // namespace hibiki::app
