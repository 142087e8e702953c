// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AsioSetupDialog.h"

#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/ProgramTranslator.h"
#include "util/Texts.h"

namespace hibiki::app {
namespace {

// Puts widgets over logic_, which holds the driver, channel and latency choices. User changes go
// to logic_ first, and the widgets then show what it answers: Fill rereads everything after a
// driver change or a visit to the control panel. Since Fill sets the same widgets whose signals
// report user changes, filling_ marks that time and the handlers ignore it. OK closes the window
// only when logic_ agrees.
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// host_ and asio are taken by reference, and OK still asks its questions through host_, so the
// host must outlive the dialog.
TAsioSetupDialog::TAsioSetupDialog(TOutASIO& asio, IUiHost& host, QWidget* parent)
    : QDialog(parent), host_(host), logic_(asio, OutAsioINI) {
  setWindowTitle(QStringLiteral("JACK Setup"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  driver_ = new QComboBox(this);
  left_ = new QComboBox(this);
  right_ = new QComboBox(this);
  latency_ = new QSlider(Qt::Horizontal, this);
  latencyLabel_ = new QLabel(this);
  form->addRow(QStringLiteral("Driver"), driver_);
  form->addRow(QStringLiteral("Left"), left_);
  form->addRow(QStringLiteral("Right"), right_);
  form->addRow(QStringLiteral("Latency"), latency_);
  form->addRow(QString(), latencyLabel_);
  form->addRow(QString(), new QLabel(UiText(TAsioSetDlgLogic::kLatencyHint), this));
  layout->addLayout(form);
  report_ = new QPlainTextEdit(this);
  report_->setReadOnly(true);
  layout->addWidget(report_);
  auto* buttons = new QHBoxLayout;
  auto* copy = new QPushButton(UiText(TAsioSetDlgLogic::kCopyReportButton), this);
  auto* panel = new QPushButton(UiText(TAsioSetDlgLogic::kControlPanelButton), this);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  buttons->addWidget(copy);
  buttons->addWidget(panel);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  resize(520, 420);

  // Open comes before Fill, because Fill shows whatever logic_ reports at that moment.
  logic_.Open();
  Fill();
  connect(driver_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Clearing and refilling the box changes its index as well. Without this check Fill would
    // select drivers on its own and call itself again.
    if (filling_) return;
    logic_.SelectDriver(index);
    Fill();
  });
  connect(left_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!filling_) logic_.SetLeft(i);
  });
  connect(right_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!filling_) logic_.SetRight(i);
  });
  connect(latency_, &QSlider::valueChanged, this, [this](int value) {
    if (filling_) return;
    logic_.SetBarPosition(value);
    // Only the label is refreshed, so the slider is not set again while the user is dragging it.
    latencyLabel_->setText(Q(logic_.LatencyLabel()));
  });
  connect(copy, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(Q(logic_.Report())); });
  connect(panel, &QPushButton::clicked, this, [this] {
    logic_.OpenControlPanel();
    Fill();
  });
  connect(ok_, &QPushButton::clicked, this, [this] {
    // logic_ calls back for its messages. A plain message counts as agreed once shown; a question
    // counts as agreed only on Yes. A false result from Ok keeps the window open.
    const bool closes = logic_.Ok([this](const std::string& text, bool yesNo) {
      const std::string caption = windowTitle().toStdString();
      if (!yesNo) {
        host_.ShowMessage(text, caption);
        return true;
      }
      return host_.AskConfirmation(text, caption, false) == Confirm::Yes;
    });
    if (closes) accept();
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    logic_.Cancel();
    reject();
  });
}

// Loads all widgets from logic_. The flag is raised before the first change and lowered after the
// last, so an early return added in between would leave the handlers deaf.
void TAsioSetupDialog::Fill() {
  filling_ = true;
  driver_->clear();
  for (const std::string& name : logic_.DriverNames()) driver_->addItem(Q(name));
  driver_->setCurrentIndex(logic_.Driver());
  left_->clear();
  right_->clear();
  for (const std::string& text : logic_.ChannelTexts()) {
    left_->addItem(Q(text));
    right_->addItem(Q(text));
  }
  left_->setCurrentIndex(logic_.Left());
  right_->setCurrentIndex(logic_.Right());
  // The range must be set before the value, because a slider clamps its value: with the default
  // range of 0 to 99, a position of 512 would end up as 99.
  latency_->setRange(logic_.BarMin(), logic_.BarMax());
  // A step of 0 from logic_ is raised to 1 so that the arrow keys still move the bar.
  latency_->setSingleStep(std::max(logic_.BarStep(), 1));
  latency_->setValue(logic_.BarPosition());
  latencyLabel_->setText(Q(logic_.LatencyLabel()));
  report_->setPlainText(Q(logic_.Report()));
  ok_->setEnabled(logic_.OkEnabled());
  filling_ = false;
}

bool ShowAsioSetup(TOutASIO& asio, IUiHost& host, QWidget* parent) {
  TAsioSetupDialog dialog(asio, host, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace hibiki::app
