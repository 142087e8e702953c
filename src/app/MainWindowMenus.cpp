// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's popup menus: the core builds each menu with its ticks, the
// window shows it at the mouse and runs the chosen item's command.
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

#include "app/MainWindow.h"
#include "ui/core/PopupMenus.h"
#include "util/Texts.h"

namespace hibiki::app {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
// The core builds its menus from source texts; they are shown translated.
QString T(const std::string& source) { return QString::fromStdString(Tr(source)); }

}  // namespace

void TMain::FillMenu(QMenu& menu, const TPopupMenu& items) {
  for (const TPopupMenuItem& item : items) {
    switch (item.Kind) {
      case TPopupMenuItem::TKind::Separator: menu.addSeparator(); break;
      case TPopupMenuItem::TKind::SubMenu:
        FillMenu(*menu.addMenu(T(item.Caption)), item.Items);
        break;
      case TPopupMenuItem::TKind::Command: {
        QAction* action = menu.addAction(T(item.Caption));
        action->setCheckable(item.Checkable);
        action->setChecked(item.Checked);
        if (!item.UnavailableReason.empty()) {
          // Not built yet: shown disabled, its reason on the information line while pointed at.
          action->setEnabled(false);
          action->setToolTip(T(item.UnavailableReason));
          const std::string reason = Tr(item.UnavailableReason);
          connect(action, &QAction::hovered, this, [this, reason] { ShowInformationText(reason); });
          break;
        }
        const int32_t number = item.Command;
        connect(action, &QAction::triggered, this, [this, number] { commands_->Execute(number); });
        break;
      }
    }
  }
}

void TMain::ShowPopupMenu(int32_t command) {
  QMenu menu(this);
  menu.setToolTipsVisible(true);
  FillMenu(menu, BuildPopupMenu(command));
  if (!menu.isEmpty()) menu.exec(QCursor::pos());
}

void TMain::OpenHelp(const std::string& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}

void TMain::CloseMainWindow() { close(); }

}  // namespace hibiki::app
