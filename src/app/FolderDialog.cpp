// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FolderDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/ProgramTranslator.h"
#include "files/DriveList.h"
#include "ui/core/FolderDlgLogic.h"
#include "util/ProgramFolders.h"

namespace hibiki::app {
namespace {

// Shows a modal folder chooser made of a place list, a folder tree rooted at the chosen place and
// a list of the selected folder's files. Choices in the place list and the tree, the start folder
// and a newly created folder all go through SelectFolder(), which updates the status line, the
// tree and the file list from selected_. The folder model loads in the background, so while
// following_ is set the tree is opened and scrolled to the selection again after each batch of
// loaded rows. ChooseFolder() ties it together: build, StartAt(), run, then read the selection.
QString U(const char* text) { return UiText(text); }

// The length check keeps the root itself: "/music//" becomes "/music", while "/" stays as it is.
QString WithoutTrailingSlash(QString path) {
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

}  // namespace

TFolderDialog::TFolderDialog(IUiHost& host, const QString& title, QWidget* parent)
    : QDialog(parent), host_(host) {
  setWindowTitle(title.isEmpty() ? U(TFolderDlgTexts::kCaption) : title);
  auto* layout = new QVBoxLayout(this);
  // The places in place of drives: the home folder, the root, each mounted volume.
  std::vector<std::string> mounts;
  for (const TDriveEntry& drive : BuildDriveList())
    if (drive.Name != kOnlineDriveName) mounts.push_back(drive.Name);
  places_ = new QComboBox(this);
  // Filled before currentTextChanged is connected below, so the first entry does not select a
  // folder by itself.
  for (const std::string& place : FolderDlgPlaces(QDir::homePath().toStdString(), mounts))
    places_->addItem(QString::fromStdString(place));
  layout->addWidget(places_);

  folders_ = new QFileSystemModel(this);
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
  // The model is rooted at the top of the file system whatever the place; the place just decides
  // which index the tree uses as its root.
  folders_->setRootPath(QDir::rootPath());
  files_ = new QFileSystemModel(this);
  files_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
  tree_ = new QTreeView(this);
  tree_->setModel(folders_);
  // Only the name column is kept; size, type and date are hidden.
  for (int column = 1; column < folders_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->header()->hide();
  list_ = new QListView(this);
  list_->setModel(files_);
  list_->setFocusPolicy(Qt::NoFocus);
  auto* panes = new QHBoxLayout;
  panes->addWidget(tree_, 1);
  panes->addWidget(list_, 1);
  layout->addLayout(panes, 1);

  status_ = new QLabel(this);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(status_);
  auto* buttons = new QHBoxLayout;
  create_ = new QPushButton(U(TFolderDlgTexts::kCreateButton), this);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  buttons->addWidget(create_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  resize(560, 400);

  setTabOrder(places_, tree_);
  setTabOrder(tree_, ok_);
  setTabOrder(ok_, cancel_);
  setTabOrder(cancel_, create_);

  connect(places_, &QComboBox::currentTextChanged, this, [this](const QString& place) {
    // The root goes first, so that the tree already shows the new place when SelectFolder() opens
    // and scrolls to the folder.
    tree_->setRootIndex(folders_->index(place));
    SelectFolder(place);
  });
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            if (!index.isValid()) return;
            const QString path = folders_->filePath(index);
            // FollowSelection() also triggers this signal when it sets the current row, but then
            // the path equals selected_ and following goes on.
            if (path != selected_) following_ = false;  // the user chose another folder
            SelectFolder(path);
          });
  // The model reads folders in the background: each folder read along the way
  // to the selection inserts rows above it and sorts them, so the tree opens and
  // scrolls to it again until the user scrolls or chooses for themselves.
  auto follow = [this] {
    // Loading sends these signals in bursts. followPending_ folds a burst into one call, and the
    // zero timer puts that call after the model has finished its current change.
    if (following_ && !followPending_) {
      followPending_ = true;
      QTimer::singleShot(0, this, [this] {
        followPending_ = false;
        FollowSelection();
      });
    }
  };
  connect(folders_, &QFileSystemModel::directoryLoaded, this, follow);
  connect(folders_, &QFileSystemModel::layoutChanged, this, follow);
  connect(folders_, &QFileSystemModel::rowsInserted, this, follow);
  // actionTriggered comes from the user working the scroll bar, not from scrollTo() setting its
  // value, so the dialog's own scrolling does not end the following.
  connect(tree_->verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this] { following_ = false; });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(create_, &QPushButton::clicked, this, &TFolderDialog::CreateFolder);
}

void TFolderDialog::StartAt(const QString& path) {
  // An empty answer from the core falls back to the home folder.
  const QString start =
      QString::fromStdString(FolderDlgStartFolder(path.toStdString(), InstallFolder()));
  const QString folder = WithoutTrailingSlash(start.isEmpty() ? QDir::homePath() : start);
  // The place that holds the folder: the nearest of them above it.
  std::vector<std::string> places;
  for (int i = 0; i < places_->count(); ++i) places.push_back(places_->itemText(i).toStdString());
  // With signals on, the handler of the place list would select the place itself instead of the
  // wanted folder. The tree's root is therefore set by hand below.
  places_->blockSignals(true);
  places_->setCurrentIndex(
      places_->findText(QString::fromStdString(FolderDlgPlaceOf(folder.toStdString(), places))));
  places_->blockSignals(false);
  tree_->setRootIndex(folders_->index(places_->currentText()));
  following_ = true;
  SelectFolder(folder);
}

void TFolderDialog::SelectFolder(const QString& path) {
  // selected_ has to be set before FollowSelection(): making the row current calls the tree's
  // handler, which compares with selected_ and comes back here with the same path. That second
  // round finds the row already current and goes no deeper.
  selected_ = WithoutTrailingSlash(path);
  status_->setText(selected_);
  FollowSelection();
  // setRootPath() returns the index of the folder, which makes the list show that folder's files.
  list_->setRootIndex(files_->setRootPath(selected_));
}

void TFolderDialog::FollowSelection() {
  const QModelIndex index = folders_->index(selected_);
  // A path the model does not know leaves the tree as it was, though selected_ and the status line
  // already hold it.
  if (!index.isValid()) return;
  // Every folder above the selection has to be open, or its row would have no place to scroll to.
  for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
    tree_->expand(parent);
  if (tree_->currentIndex() != index) tree_->setCurrentIndex(index);
  tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

bool TFolderDialog::SelectionShown() const {
  const QModelIndex index = folders_->index(selected_);
  if (!index.isValid() || tree_->currentIndex() != index) return false;
  // Folders above the tree's root are not displayed, so the check for open ones stops there.
  for (QModelIndex parent = index.parent(); parent.isValid() && parent != tree_->rootIndex();
       parent = parent.parent())
    if (!tree_->isExpanded(parent)) return false;
  const QRect row = tree_->visualRect(index);
  // The middle of the row has to lie in the viewport, so a row showing less than half its height
  // does not count.
  return !row.isEmpty() && tree_->viewport()->rect().contains(row.center());
}

void TFolderDialog::CreateFolder() {
  const std::string created = CreateSubFolder(host_, selected_.toStdString());
  // An empty result means there is no new folder to go to; the selection stays.
  if (created.empty()) return;
  following_ = true;
  SelectFolder(QString::fromStdString(created));
}

QString ChooseFolder(IUiHost& host, const QString& title, const QString& start, QWidget* parent) {
  TFolderDialog dialog(host, title, parent);
  dialog.StartAt(start);
  return dialog.exec() == QDialog::Accepted ? dialog.SelectedFolder() : QString();
}

}  // namespace hibiki::app
