// SPDX-License-Identifier: GPL-3.0-or-later
// The folder chooser on Qt's offscreen platform: it starts at the folder asked
// for (the program's folder when that is gone), shows the selection on its
// status line and gives the selection back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>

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

}  // namespace
}  // namespace hibiki::app
