// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QtUiHost.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>

#include "app/AsioSetupDialog.h"
#include "app/ParameterDialog.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"
#include "util/TermLog.h"
#include "util/Texts.h"

namespace hibiki::app {
namespace {

// Carries out the core's UI calls with Qt: timers, work posted to the UI thread, dialogs, the
// clipboard and a clock. Message and prompt texts arrive in source form and go through Tr on their
// way to the screen, while data such as an input value or clipboard text is only converted. With
// quiet_ set, a call that would open a dialog returns before doing so, and those that owe an
// answer give No or false, so no caller waits for a user.
QString Q(const std::string& text) { return QString::fromStdString(text); }
// The core hands its texts over in their source form; they are shown translated.
QString T(const std::string& source) { return QString::fromStdString(Tr(source)); }

class TQtTimer final : public IUiTimer {
 public:
  TQtTimer(uint32_t intervalMs, bool oneShot, std::function<void()> onTick) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(static_cast<int>(intervalMs));
    timer_.setSingleShot(oneShot);
    QObject::connect(&timer_, &QTimer::timeout, [fn = std::move(onTick)] { fn(); });
  }
  void SetInterval(uint32_t ms) override { timer_.setInterval(static_cast<int>(ms)); }
  void SetEnabled(bool enabled) override {
    // QTimer::start() on a running timer begins its interval again, so enabling twice must not
    // push the next tick back.
    if (enabled && !timer_.isActive()) timer_.start();
    if (!enabled) timer_.stop();
  }
  // A one-shot timer goes inactive by itself when it fires, so this turns false without a call of
  // SetEnabled(false).
  bool Enabled() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

}  // namespace

TQtUiHost::TQtUiHost() { clock_.start(); }

std::unique_ptr<IUiTimer> TQtUiHost::CreateTimer(uint32_t intervalMs, bool oneShot,
                                                 std::function<void()> onTick) {
  return std::make_unique<TQtTimer>(intervalMs, oneShot, std::move(onTick));
}

void TQtUiHost::RunOnUiThread(std::function<void()> fn) {
  // Queued even when the caller is already on the UI thread: fn runs on a later pass of the event
  // loop, not inside this call.
  QMetaObject::invokeMethod(qApp, std::move(fn), Qt::QueuedConnection);
}

void TQtUiHost::ShowMessage(const std::string& text, const std::string& caption) {
  TermLog("Message", text);
  if (quiet_) return;
  QMessageBox::information(owner_, T(caption), T(text));
}

Confirm TQtUiHost::AskConfirmation(const std::string& text, const std::string& caption,
                                   bool withCancel) {
  // The quiet answer is No even when withCancel offers Cancel.
  if (quiet_) return Confirm::No;
  auto buttons = QMessageBox::Yes | QMessageBox::No;
  if (withCancel) buttons |= QMessageBox::Cancel;
  switch (QMessageBox::question(owner_, T(caption), T(text), buttons)) {
    case QMessageBox::Yes: return Confirm::Yes;
    case QMessageBox::No: return Confirm::No;
    default: return Confirm::Cancel;
  }
}

bool TQtUiHost::InputBox(const std::string& caption, const std::string& prompt,
                         std::string& value) {
  if (quiet_) return false;
  bool ok = false;
  const QString text =
      QInputDialog::getText(owner_, T(caption), T(prompt), QLineEdit::Normal, Q(value), &ok);
  // After Cancel the caller's value stays as it came in.
  if (ok) value = text.toStdString();
  return ok;
}

void TQtUiHost::ShowInformation(const std::string& text) {
  if (info_) info_(Tr(text));
}

void TQtUiHost::SetClipboardText(const std::string& text, const std::string& html) {
  auto* data = new QMimeData;  // the clipboard takes ownership
  data->setText(Q(text));
  if (!html.empty()) data->setHtml(Q(html));
  QGuiApplication::clipboard()->setMimeData(data);
}

std::string TQtUiHost::ClipboardText() {
  return QGuiApplication::clipboard()->text().toStdString();
}

bool TQtUiHost::ShowAsioSetup() {
  if (quiet_) {
    TermLog("ShowAsioSetup", "(quiet)");
    return false;
  }
  return app::ShowAsioSetup(sdAsio(), *this, owner_);
}

bool TQtUiHost::EditParameters(const std::string& title, std::vector<TUiParameter>& params) {
  if (quiet_) {
    TermLog("EditParameters", title + " (quiet)");
    return false;
  }
  return EditParametersDialog(owner_, title, params);
}

// Milliseconds since the constructor started clock_, not a time of day.
uint64_t TQtUiHost::NowMs() const { return static_cast<uint64_t>(clock_.elapsed()); }

}  // namespace hibiki::app
