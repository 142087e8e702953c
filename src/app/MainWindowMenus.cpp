// The main window's menus and the small windows its commands open.
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

#include "app/AsioSetupDialog.h"
#include "app/KeySetupDialog.h"
#include "app/MainWindow.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"
#include "ui/core/CommandTable.h"
#include "ui/core/PlayModes.h"
#include "util/Settings.h"
#include "util/Version.h"

namespace hibiki::app {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void TMain::ShowPopupMenu(int32_t command) {
  QMenu menu(this);
  auto add = [this](QMenu& m, int32_t number, bool checked = false, bool checkable = false) {
    QAction* action = m.addAction(Q(DefaultCommand(number).Description));
    action->setCheckable(checkable);
    action->setChecked(checked);
    connect(action, &QAction::triggered, this, [this, number] { commands_->Execute(number); });
  };
  auto playModes = [&](QMenu& m) {
    for (int32_t mode = pmSingle; mode <= pmNone; ++mode)
      add(m, 1100 + mode, MainINI.SystemConfig.PlayMode == mode, true);
  };
  auto output = [&](QMenu& m) {
    const int32_t rates[5] = {22050, 44100, 48000, 96000, 192000};
    for (int i = 0; i < 5; ++i) add(m, 701 + i, MainINI.SystemConfig.DSoundRate == rates[i], true);
    add(m, 700);
    m.addSeparator();
    add(m, 720, MainINI.SystemConfig.UseDSound == 0, true);
    add(m, 724, MainINI.SystemConfig.UseDSound == 2, true);
    add(m, 726, MainINI.SystemConfig.UseDSound == 3, true);
    add(m, 727);
    m.addSeparator();
    for (int i = 0; i < 3; ++i) add(m, 740 + i, MainINI.SystemConfig.UseSRCMode == i, true);
    m.addSeparator();
    add(m, 710, !MXDRVgINI.Enabled, true);
    add(m, 711, MXDRVgINI.Enabled, true);
  };
  auto mutes = [&](QMenu& m) {
    add(m, 501);
    add(m, 502);
    add(m, 503);
    m.addSeparator();
    for (int c = 0; c < 16; ++c) add(m, 510 + c, sdGetMute(c), true);
  };
  switch (command) {
    case 206:
      add(menu, 400);
      add(menu, 403);
      menu.addSeparator();
      for (int32_t n = 600; n <= 607; ++n) add(menu, n);
      menu.addSeparator();
      for (int32_t n = 610; n <= 617; ++n) add(menu, n);
      break;
    case 208:
      add(menu, 1000, VisINI.VisGlobal.VisualMode == 0, true);
      add(menu, 1001, VisINI.VisGlobal.VisualMode == 7, true);
      add(menu, 201, sdGetDisplayDisabled(), true);
      break;
    case 209: playModes(menu); break;
    case 213: output(menu); break;
    case 500: mutes(menu); break;
    case 804: add(menu, 1305); break;
    default: {  // 212, the main menu
      add(menu, 202);
      add(menu, 205);
      menu.addSeparator();
      QMenu* modes = menu.addMenu(QStringLiteral("プレイモード"));
      playModes(*modes);
      QMenu* out = menu.addMenu(QStringLiteral("周波数設定／出力デバイス"));
      output(*out);
      QMenu* mute = menu.addMenu(QStringLiteral("ミュート"));
      mutes(*mute);
      menu.addSeparator();
      add(menu, 203, MainINI.CompactWindow.Enabled, true);
      add(menu, 806, MainINI.CompactWindow.FlortEnabled, true);
      add(menu, 807, MainINI.CompactWindow.FlortDockMain, true);
      menu.addSeparator();
      add(menu, 414);
      add(menu, 415);
      add(menu, 413);
      add(menu, 200);
      add(menu, 215);
      menu.addSeparator();
      add(menu, 402);
      break;
    }
  }
  menu.exec(QCursor::pos());
}

void TMain::OpenKeySetup() {
  TKeySetupDialog dialog(*keyDef_, this);
  dialog.exec();
}

void TMain::ShowAbout() {
  const std::string text = std::string("Hibiki ") + ProgramVersion() +
                           "\nA player for X68000 MDX, PC-98 FMP and PMD, and SNES SPC songs.\n\n" +
                           sdGetDriverInfoText();
  QMessageBox::about(this, QStringLiteral("Hibiki"), Q(text));
}

void TMain::ShowAsioSetup() { app::ShowAsioSetup(sdPCMOut().Asio(), this); }

void TMain::SelectSkin() {
  const QString current = Q(MainINI.SystemConfig.SKIFilename);
  const QString chosen = QFileDialog::getOpenFileName(
      this, QStringLiteral("変更するスキンファイルの設定ファイルを指定してください。"), current,
      QStringLiteral("RuvuraVide Setting (*.ski)"));
  if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) return;
  MainINI.SystemConfig.SKIFilename = chosen.toStdString();
  ReloadSkin();
}

void TMain::OpenHelp(const std::string& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}

void TMain::CloseMainWindow() { close(); }

}  // namespace hibiki::app
