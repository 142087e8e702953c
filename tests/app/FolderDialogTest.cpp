// SPDX-License-Identifier: GPL-3.0-or-later
// The folder chooser on Qt's offscreen platform: it starts at the folder asked
// for (the program's folder when that is gone), shows the selection on its
// status line and gives the selection back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QSet>
#include <QThread>

#include <filesystem>
#include <unistd.h>

#include "app/FolderDialog.h"
#include "util/PlainUiHost.h"
#include "util/ProgramFolders.h"

namespace hibiki::app {
namespace {

namespace fs = std::filesystem;

TEST(FolderDialogTest, StartsAtTheFolderOrTheProgramsFolderAndShowsTheSelection) {
  const fs::path dir =
      fs::temp_directory_path() / ("hibiki_folderdialog_" + std::to_string(::getpid()));
  fs::create_directories(dir / "sub");
  PlainUiHost host;
  host.SetQuiet(true);
  TFolderDialog dialog(host, QStringLiteral("PDXファイルフォルダ"), nullptr);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PDXファイルフォルダ"));
  const QString folder = QString::fromStdString(dir.string());
  dialog.StartAt(folder + QLatin1Char('/'));
  EXPECT_EQ(dialog.SelectedFolder(), folder);
  EXPECT_EQ(dialog.Status()->text(), folder);
  dialog.SelectFolder(folder + QStringLiteral("/sub"));
  EXPECT_EQ(dialog.SelectedFolder(), folder + QStringLiteral("/sub"));
  EXPECT_EQ(dialog.Status()->text(), folder + QStringLiteral("/sub"));

  dialog.StartAt(folder + QStringLiteral("/gone"));
  QString program = QString::fromStdString(InstallFolder());
  while (program.size() > 1 && program.endsWith(QLatin1Char('/'))) program.chop(1);
  EXPECT_EQ(dialog.SelectedFolder(), program);
  fs::remove_all(dir);
}

// A deep start folder below many others: the tree opens down to it, selects it
// and scrolls it into view once the folders on the way have been read.
TEST(FolderDialogTest, TreeOpensDownToADeepStartFolder) {
  const fs::path dir =
      fs::temp_directory_path() / ("hibiki_folderdeep_" + std::to_string(::getpid()));
  // Like /usr/share/doc/NAME: hundreds of folders beside the last ones, read in
  // several batches that each move the rows.
  fs::path deep = dir;
  for (const char* level : {"m1", "m2", "m3", "m4"}) {
    for (int i = 0; i < 600; ++i) fs::create_directories(deep / ("f" + std::to_string(1000 + i)));
    deep /= level;
  }
  fs::create_directories(deep);
  PlainUiHost host;
  host.SetQuiet(true);
  TFolderDialog dialog(host, QString(), nullptr);
  QSet<QString> loaded;
  QObject::connect(dialog.FolderModel(), &QFileSystemModel::directoryLoaded,
                   [&](const QString& path) { loaded.insert(path); });
  const QString folder = QString::fromStdString(deep.string());
  dialog.StartAt(folder);  // as the settings windows do: before the chooser is shown
  dialog.show();
  EXPECT_EQ(dialog.SelectedFolder(), folder);
  // The folders are read on the model's own thread: wait, generously, until every
  // folder on the way has been read, then let the rows settle.
  auto allRead = [&] {
    for (fs::path p = deep.parent_path(); p != dir.parent_path(); p = p.parent_path())
      if (!loaded.contains(QString::fromStdString(p.string()))) return false;
    return true;
  };
  const QDeadlineTimer deadline(30000);
  while (!allRead() && !deadline.hasExpired()) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
  ASSERT_TRUE(allRead());
  const QDeadlineTimer settle(500);
  while (!settle.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(dialog.SelectionShown());
  EXPECT_EQ(dialog.SelectedFolder(), folder);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hibiki::app
