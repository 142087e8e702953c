// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder chooser (TFolderDlg): a place list, the folder tree of the chosen
// place, the selected folder's files, a status line with the selected folder,
// and OK, Cancel and Create. The start folder and "Create" are decided in the
// core (FolderDlgLogic).

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListView;
class QPushButton;
class QTreeView;

namespace hibiki {
class IUiHost;
}  // namespace hibiki

namespace hibiki::app {

class TFolderDialog final : public QDialog {
  Q_OBJECT
 public:
  TFolderDialog(IUiHost& host, const QString& title, QWidget* parent);

  // Selects path when it is an existing folder, else the program's folder.
  void StartAt(const QString& path);
  // The selected folder (no trailing separator).
  QString SelectedFolder() const { return selected_; }
  void SelectFolder(const QString& path);
  // Whether the tree shows the selected folder: opened down to it, current and
  // in view (the folders are read in the background; tests wait for this).
  bool SelectionShown() const;

  QComboBox* Places() const { return places_; }
  QFileSystemModel* FolderModel() const { return folders_; }
  QPushButton* CreateButton() const { return create_; }
  QLabel* Status() const { return status_; }

 private:
  void CreateFolder();
  // Opens the tree down to the selected folder, makes it current and scrolls to it.
  void FollowSelection();

  IUiHost& host_;
  QString selected_;
  bool following_ = false;  // the tree keeps the selection in view while folders load
  bool followPending_ = false;
  QComboBox* places_;
  QFileSystemModel* folders_;
  QFileSystemModel* files_;
  QTreeView* tree_;
  QListView* list_;
  QLabel* status_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* create_;
};

// Shows the chooser modally at start; the chosen folder, or "" on Cancel.
QString ChooseFolder(IUiHost& host, const QString& title, const QString& start, QWidget* parent);

}  // namespace hibiki::app
