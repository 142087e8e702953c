// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConvertWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

#include "app/Id3Dialog.h"
#include "app/MainWindow.h"
#include "app/MppSetupDialog.h"
#include "app/ProgramTranslator.h"
#include "convert/EntryTags.h"
#include "convert/SongConvert.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PlayerWindow.h"
#include "files/Playlist.h"
#include "records/PlayStatus.h"
#include "util/Cp932Text.h"
#include "util/Settings.h"
#include "util/Texts.h"

namespace hibiki::app {
namespace {

// Builds the conversion window and drives its batch run. Songs arrive by AddSong or as drops,
// gather in list_, and Refresh mirrors that list row by row into the grid. Create and ConvertOne
// both go through Run, which settles questions about existing outputs, enters the run state,
// passes entries one at a time to ConvertEntry and leaves the state again. Rendering happens
// inside the button's click handler: the idle callbacks pump the event loop, so other handlers can
// run in the middle of a conversion. The shared flag converting_ makes those handlers return early
// and turns the Create button into the stop command.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// The lowest byte is red and the third is blue, the reverse of the usual 0xRRGGBB order. The
// default selection 0x800000 therefore becomes QColor(0, 0, 128), a dark blue.
QColor Colour(uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

// Panel colours go to the window and its buttons, while Base and Text colour the table. setColor
// without a colour group sets the active, inactive and disabled groups together.
QPalette SkinPalette(const TConvertHost::TColours& c) {
  QPalette p;
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
    p.setColor(role, Colour(c.Panel));
  // Label text is set group by group because the disabled colour differs: it marks the buttons
  // that SetButtonsEnabled locks during a run.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
    p.setColor(QPalette::Active, role, Colour(c.Label));
    p.setColor(QPalette::Inactive, role, Colour(c.Label));
    p.setColor(QPalette::Disabled, role, Colour(c.DisabledLabel));
  }
  p.setColor(QPalette::Base, Colour(c.Grid));
  p.setColor(QPalette::Text, Colour(c.GridText));
  p.setColor(QPalette::Highlight, Colour(c.Selection));
  return p;
}
QString FromCp932(const std::string& text) { return Q(Cp932ToUtf8(text)); }

// Cuts after the last slash of either kind, so "C:\songs/a.mdx" gives "a.mdx". A path without a
// separator comes back whole, and one that ends in a separator gives an empty string.
std::string FileNamePart(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Replaces the last extension or adds one if there is none: "list.txt" and "list" both become
// "list.mpp".
std::string WithMpp(std::string path) {
  std::filesystem::path p(path);
  p.replace_extension(".mpp");
  return p.string();
}

}  // namespace

// Builds the widgets, connects the progress and idle callbacks of both encoders, then restores the
// rectangle and the automatic list. host_ must be set before the body runs, since the palette, the
// list path and the rate are read from it.
TConvertWindow::TConvertWindow(TConvertHost host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(std::move(host)) {
  setWindowTitle(QStringLiteral("Wave/MP3/Ogg"));
  setMinimumSize(400, 200);
  setAcceptDrops(true);
  setPalette(SkinPalette(host_.Colours));
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  create_ = new QPushButton(QStringLiteral("Create"), this);
  connect(create_, &QPushButton::clicked, this, [this] { Create(); });
  buttons->addWidget(create_);
  const std::pair<const char*, void (TConvertWindow::*)()> actions[] = {
      {"Setup", &TConvertWindow::Setup},   {"SORT", &TConvertWindow::SortMenu},
      {"NEW", &TConvertWindow::NewList},   {"LOAD", &TConvertWindow::LoadList},
      {"SAVE", &TConvertWindow::SaveList},
  };
  for (const auto& [label, action] : actions) {
    auto* b = new QPushButton(QString::fromLatin1(label), this);
    connect(b, &QPushButton::clicked, this, [this, fn = action] {
      // The guard repeats what disabling the buttons does, so an action cannot change the list
      // while a run is reading it.
      if (!converting_) (this->*fn)();
    });
    buttons->addWidget(b);
    // others_ holds the buttons that a run disables. create_ is left out because it must stay
    // clickable as "STOP".
    others_.push_back(b);
  }
  auto* hide = new QPushButton(QStringLiteral("X"), this);
  connect(hide, &QPushButton::clicked, this, [this] {
    if (!converting_) this->hide();
  });
  buttons->addWidget(hide);
  others_.push_back(hide);
  layout->addLayout(buttons);
  grid_ = new QTableWidget(0, 4, this);
  grid_->setHorizontalHeaderLabels({"idx", "FullPath", "Filename", "Title"});
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 5);
  grid_->horizontalHeader()->setStretchLastSection(true);
  // With this policy Qt hands the context menu event to the parent, so it reaches contextMenuEvent
  // of this window. Drops are likewise left to the window's own dropEvent.
  grid_->setContextMenuPolicy(Qt::NoContextMenu);
  grid_->setAcceptDrops(false);
  // A double click is the test play command. It takes its row from the grid's current row, not
  // from the signal's arguments.
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { RowMenuItem('P'); });
  layout->addWidget(grid_);
  info_ = new QLabel(this);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 0);
  progress_->setTextVisible(false);
  // A range of 0 to 0 would make QProgressBar show its endless busy animation; a maximum of 1
  // gives a still, empty bar.
  progress_->setMaximum(1);
  layout->addWidget(info_);
  layout->addWidget(progress_);
  // The renderer and the encoder report here; between their reports the
  // window's events run, which is how "STOP" is seen.
  renderer_.SetProgress([this](int32_t position, int32_t length) {
    // The first 10 characters are the "[  2/ 15] " counter that ConvertEntry put there. Keeping
    // just those replaces the previous progress text instead of appending to it.
    SetInformation(information_.substr(0, 10) + "CreateWave " + std::to_string(position) + "/" +
                   std::to_string(length));
    if (position < length) {
      progress_->setMaximum(length);
      progress_->setValue(position);
    }
  });
  // Runs the window's events from inside the render loop. A click on "STOP" then calls Create
  // again while the first call is still on the stack.
  renderer_.SetIdle([] { QApplication::processEvents(); });
  mp3_.SetProgress([this](int64_t position, int64_t total) {
    SetInformation(information_.substr(0, 10) + "CreateMP3 " + std::to_string(position) + "/" +
                   std::to_string(total));
    // The encoder counts in 64 bits but QProgressBar takes int, so larger totals are shown in the
    // text alone.
    if (position < total && total <= INT32_MAX) {
      progress_->setMaximum(static_cast<int>(total));
      progress_->setValue(static_cast<int>(position));
    }
  });
  mp3_.SetIdle([] { QApplication::processEvents(); });
  // The stored rectangle, fitted to the screen, at least 400 by 200.
  const auto& stored = MainINI.WavesOut;
  // A width or height of zero or less counts as no stored rectangle, and the window opens at 640
  // by 320.
  if (stored.PosWidth > 0 && stored.PosHeight > 0) {
    QRect rect(stored.PosLeft, stored.PosTop, std::max(stored.PosWidth, 400),
               std::max(stored.PosHeight, 200));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      // The screen limit comes first and the minimum second, so the minimum wins on a tiny screen.
      // A stored 3000 by 1000 on a 1920 by 1040 area becomes 1920 by 1000.
      rect.setSize(rect.size().boundedTo(area.size()).expandedTo(QSize(400, 200)));
      // std::clamp needs a lower bound no greater than the upper one, which the inner max
      // guarantees when the window is wider than the area. The window then starts at the left edge
      // of the area.
      rect.moveLeft(
          std::clamp(rect.left(), area.left(), std::max(area.left(), area.right() - rect.width())));
      rect.moveTop(
          std::clamp(rect.top(), area.top(), std::max(area.top(), area.bottom() - rect.height())));
    }
    setGeometry(rect);
  } else {
    resize(640, 320);
  }
  std::string message;
  // An empty AutoListPath turns off both this load and the save in the destructor.
  if (!host_.AutoListPath.empty() && !list_.Load(host_.AutoListPath, mp3_.Available(), message)) {
    SetInformation(message);
  }
  Refresh();
  SetInformation(
      TrArgs("Rate=%1Hz. ドラッグ＆ドロップして下さい。", {std::to_string(host_.MainRate)}));
}

TConvertWindow::~TConvertWindow() {
  if (!host_.AutoListPath.empty()) list_.Save(host_.AutoListPath);
}

std::string TConvertWindow::InformationText() const { return information_; }

// geometry() leaves out the window frame, matching the setGeometry call that restores these
// values.
void TConvertWindow::StoreGeometry() const {
  const QRect rect = geometry();
  MainINI.WavesOut.PosLeft = rect.left();
  MainINI.WavesOut.PosTop = rect.top();
  MainINI.WavesOut.PosWidth = rect.width();
  MainINI.WavesOut.PosHeight = rect.height();
}

// information_ keeps the untranslated text and the label shows the translation. The progress
// callbacks cut their prefix from information_, so its layout does not depend on the language.
void TConvertWindow::SetInformation(const std::string& text) {
  information_ = text;
  info_->setText(Q(Tr(text)));
}

// A showMessage hook replaces the box and receives the text before translation.
void TConvertWindow::Message(const std::string& text) {
  if (showMessage) {
    showMessage(text);
    return;
  }
  QMessageBox::information(this, QStringLiteral("Hibiki"), Q(Tr(text)));
}

// True only for OK; closing the box or pressing Escape counts as Cancel. Like Message, it passes
// untranslated text to its hook.
bool TConvertWindow::Confirm(const std::string& text) {
  if (askConfirm) return askConfirm(text);
  return QMessageBox::warning(this, QStringLiteral("Hibiki"), Q(Tr(text)),
                              QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

// n is the entry's number counted from 1. Return overwrites and Escape aborts, and whatever is
// neither skip nor overwrite falls through to Abort.
TExistingAnswer TConvertWindow::AskExisting(int n, int count, const TencFile& entry) {
  if (askExisting) return askExisting(n, count, entry);
  QMessageBox box(this);
  box.setWindowTitle(Q(TrArgs("既存選択 [%1/%2]", {std::to_string(n), std::to_string(count)})));
  // The title is held in code page 932 and is converted separately from the UTF-8 message and file
  // name.
  box.setText(Q(TrArgs("%1\nは既に存在します。（リターンで上書き、ESCで中断します）\n",
                       {EntryOutput(entry, MppFormat(list_.Settings()))})) +
              FromCp932(entry.Title));
  QPushButton* overwrite = box.addButton(UiText("上書き"), QMessageBox::AcceptRole);
  QPushButton* skip = box.addButton(UiText("スキップ"), QMessageBox::NoRole);
  QPushButton* abort = box.addButton(UiText("中断"), QMessageBox::RejectRole);
  box.setDefaultButton(overwrite);
  box.setEscapeButton(abort);
  box.exec();
  if (box.clickedButton() == skip) return TExistingAnswer::Skip;
  if (box.clickedButton() == overwrite) return TExistingAnswer::Overwrite;
  return TExistingAnswer::Abort;
}

// Rebuilds the whole table, so grid row i is list entry i; CurrentRow and the row commands rely on
// that match. Call it after a change to the order, number, path, output name or title of entries.
// setItem takes ownership of the new item and deletes the one it replaces.
void TConvertWindow::Refresh() {
  grid_->setRowCount(static_cast<int>(list_.Count()));
  for (size_t i = 0; i < list_.Count(); ++i) {
    const TencFile& e = list_.Entries()[i];
    const int row = static_cast<int>(i);
    grid_->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
    grid_->setItem(row, 1, new QTableWidgetItem(Q(e.FullPath)));
    grid_->setItem(row, 2, new QTableWidgetItem(Q(e.WaveFilename)));
    grid_->setItem(row, 3, new QTableWidgetItem(FromCp932(e.Title)));
  }
}

void TConvertWindow::AddSong(const std::string& path, const std::string& titleCp932) {
  if (converting_) return;
  const TOutputFolders folders{MainINI.ExtendConvert.WaveLocalPath,
                               MainINI.ExtendConvert.WaveLocalEqualMDXFolder,
                               MainINI.ExtendConvert.WaveNetworkPath};
  // The output name is worked out now, from the folder settings in force at this moment. Add
  // refuses the entry when the list is full, and the grid is then left as it was.
  if (!list_.Add(list_.MakeEntry(path, titleCp932, folders, mp3_.VersionText()))) {
    Message(TConvertList::kFullText);
    return;
  }
  Refresh();
}

// A bad file does not stop the others: its error is collected and the loop goes on, so one message
// at the end covers the whole drop.
void TConvertWindow::AddDroppedFiles(const std::vector<std::string>& paths) {
  std::vector<TDropError> errors;
  for (const auto& path : paths) {
    TDropError error{};
    if (DropErrorOf(path, host_.IsSong, error)) {
      errors.push_back(error);
      continue;
    }
    // Without a TitleOf callback the file name serves as the title.
    AddSong(path, host_.TitleOf ? host_.TitleOf(path) : FileNamePart(path));
  }
  const std::string summary = DropSummary(errors);
  if (!summary.empty()) Message(summary);
}

// Returns -1 when no row is current or the row lies beyond the list, which callers treat as
// nothing to do.
int TConvertWindow::CurrentRow() const {
  const int row = grid_->currentRow();
  return row >= 0 && row < static_cast<int>(list_.Count()) ? row : -1;
}

void TConvertWindow::SetButtonsEnabled(bool enabled) {
  for (QPushButton* b : others_) b->setEnabled(enabled);
  create_->setText(enabled ? QStringLiteral("Create") : QStringLiteral("STOP"));
}

// Must be paired with LeaveRunState; Run has no return between the two. Until then modalDialogOpen
// stays set, and the main window stays in its run state if it supplied SetRunState.
void TConvertWindow::EnterRunState() {
  PlayStatus().Stopped = true;
  QApplication::processEvents();
  converting_ = true;
  if (host_.SetRunState) host_.SetRunState(true);
  if (host_.Flags) host_.Flags->modalDialogOpen = true;
  SetButtonsEnabled(false);
}

void TConvertWindow::LeaveRunState() {
  converting_ = false;
  if (host_.Flags) host_.Flags->modalDialogOpen = false;
  if (host_.SetRunState) host_.SetRunState(false);
  QApplication::processEvents();
  // A window that is already hidden stays hidden.
  if (isVisible()) {
    hide();
    show();
  }
  SetButtonsEnabled(true);
  SetInformation(kProcessedText);
  // Puts the bar back to the idle 0 to 1 range, whatever length the last song had set.
  progress_->setMaximum(1);
  progress_->setValue(0);
}

// Converts one entry and tells Run whether to go on: true moves to the next entry, false ends the
// batch. Requires the run state, and reports its own failures before returning.
bool TConvertWindow::ConvertEntry(size_t index) {
  if (!converting_) {
    Message(kNotStartedText);
    return false;
  }
  const TMPPSetting& settings = list_.Settings();
  const TAudioFormat format = MppFormat(settings);
  if (format == TAudioFormat::Mp3 && !mp3_.Available()) {
    Message(Tmp3enc::kMissingText);
    return false;
  }
  char head[32];
  // Three padded digits per number make the prefix exactly 10 characters, as in "[  2/ 15] ",
  // which is the length the progress callbacks keep.
  std::snprintf(head, sizeof head, "[%3d/%3d] ", static_cast<int>(index + 1),
                static_cast<int>(list_.Count()));
  SetInformation(head);
  // entry and settings are references into list_ and are used after Convert has pumped events.
  // They rely on the list staying unchanged, which the converting_ checks in the window's commands
  // provide.
  const TencFile& entry = list_.Entries()[index];
  TConvertJob job;
  job.Target = EntryOutput(entry, format);
  job.Settings = settings;
  job.Options = MppRenderOptions(settings);
  job.Tag = entry.ID3;
  job.Tags = TextTags(entry.Title, entry.ID3, 0);
  // Refused before the song is started: a rate of 48000 still passes, 96000 does not.
  if (format == TAudioFormat::Mp3 && job.Options.rate > 48000) {
    Message("96kHzでMP3変換はできません。");
    return false;
  }
  TSongConverter converter(renderer_, mp3_);
  const auto start = [&](std::string& reason) { return host_.StartSong(entry.FullPath, reason); };
  const TConvertOutcome outcome = converter.Convert(job, start, *host_.Flags);
  // Stops the sound driver after every outcome, before any message box can hold up the code.
  sdStop();
  if (outcome.TagWarning) Message(Tmp3enc::kTagWriteFailedText);
  // Silent, aborted and failed songs store no loudness. The render volume goes along because the
  // measurement was made at that volume.
  if (outcome.Result == TRenderResult::Written && host_.StoreLoudness)
    host_.StoreLoudness(entry.FullPath, entry.Title, outcome.Loudness, job.Options.volume);
  switch (outcome.Result) {
    case TRenderResult::Written: return true;
    case TRenderResult::Silent: return true;  // nothing to write; the run goes on
    case TRenderResult::Aborted: Message(RenderFailureText(TRenderFailure::Aborted)); return false;
    case TRenderResult::Failed: break;
  }
  std::string text = RenderFailureText(outcome.Failure);
  // These three failures get the song's path on a second line, so the user can tell which entry
  // stopped the batch.
  if (outcome.Failure == TRenderFailure::SourceMissing ||
      outcome.Failure == TRenderFailure::CannotCreate ||
      outcome.Failure == TRenderFailure::SongFailed)
    text += "\n" + entry.FullPath;
  // With no specific failure, or no text for it, the reason carried in the outcome is shown
  // instead.
  if (text.empty() || outcome.Failure == TRenderFailure::None) text = outcome.Reason;
  Message(text);
  return false;
}

void TConvertWindow::Run(const std::vector<size_t>& rows, bool askAboutExisting) {
  const TAudioFormat format = MppFormat(list_.Settings());
  if (format == TAudioFormat::Mp3 && !mp3_.Available()) {
    Message(Tmp3enc::kMissingText);
    return;
  }
  EnterRunState();
  std::vector<size_t> todo;
  bool interrupted = false;
  for (size_t i : rows) {
    if (askAboutExisting && std::filesystem::exists(EntryOutput(list_.Entries()[i], format))) {
      const TExistingAnswer answer =
          AskExisting(static_cast<int>(i + 1), static_cast<int>(list_.Count()), list_.Entries()[i]);
      if (answer == TExistingAnswer::Skip) continue;
      if (answer == TExistingAnswer::Abort) {
        interrupted = true;
        break;
      }
    }
    todo.push_back(i);
  }
  if (!interrupted) {
    // The selection follows the entry being converted, and the first false from ConvertEntry drops
    // the rest.
    for (size_t i : todo) {
      grid_->selectRow(static_cast<int>(i));
      if (!ConvertEntry(i)) break;
    }
  }
  LeaveRunState();
}

// While a run is active this only asks both encoders to stop, since either may be the one working.
// It returns at once, and the outer Run further down the stack restores the window.
void TConvertWindow::Create() {
  if (converting_) {
    renderer_.Abort();
    mp3_.Abort();
    return;
  }
  std::vector<size_t> rows(list_.Count());
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = i;
  Run(rows, true);
}

// row counts from 0 and is checked because callers outside the class can pass any value. An
// existing output is not asked about.
void TConvertWindow::ConvertOne(int row) {
  if (converting_ || row < 0 || row >= static_cast<int>(list_.Count())) return;
  Run({static_cast<size_t>(row)}, false);
}

// Common entry point for the keyboard, the context menu and the double click. It checks the row
// once; EditTag, ChangeOutput and RemoveRow index the list without checking again.
void TConvertWindow::RowMenuItem(char key) {
  if (converting_) return;
  const int row = CurrentRow();
  if (row < 0) return;
  switch (key) {
    case '3': EditTag(row); break;
    case 'A': ChangeOutput(row); break;
    case 'D': RemoveRow(row); break;
    case 'P':
      if (host_.TestPlay) host_.TestPlay(list_.Entries()[static_cast<size_t>(row)].FullPath);
      break;
    case 'T': ConvertOne(row); break;
    default: break;
  }
}

// Keys are swallowed during a run, so Escape cannot hide the window then. Outside a run, Escape
// and Alt+F4 hide it rather than close it, and the list stays in memory.
void TConvertWindow::keyPressEvent(QKeyEvent* event) {
  if (converting_) return;
  const int key = event->key();
  if (key == Qt::Key_Escape || (key == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier))) {
    hide();
    return;
  }
  if (key == Qt::Key_Delete) {
    RowMenuItem('D');
    return;
  }
  // Upper-casing makes "p" and "P" the same command. The length test comes first because keys such
  // as the arrows produce no text, and text[0] needs a character.
  const QString text = event->text().toUpper();
  if (text.size() == 1 && QString("3ADPT").contains(text[0])) {
    RowMenuItem(text[0].toLatin1());
    return;
  }
  QWidget::keyPressEvent(event);
}

void TConvertWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (converting_) return;
  // rowAt counts from the top of the viewport, below the header, so the global position is mapped
  // to the viewport and not to the grid or the window.
  const QPoint inGrid = grid_->viewport()->mapFromGlobal(event->globalPos());
  const int row = grid_->rowAt(inGrid.y());
  if (row < 0) return;
  // RowMenuItem acts on the current row, so the row under the pointer must become current before
  // the menu opens.
  grid_->selectRow(row);
  QMenu menu(this);
  const std::pair<const char*, char> items[] = {
      {"ID3タグ編集 (&3)", '3'},
      {"保存ファイル名変更 (&A)", 'A'},
      {"リストから削除 (&D)", 'D'},
      {"テスト再生 (&P)", 'P'},
      {"１ファイルだけWave/MP3/Oggにする (&T)", 'T'},
  };
  for (const auto& [label, key] : items) {
    // The init capture copies the key, because C++17 does not let a lambda capture a structured
    // binding directly.
    menu.addAction(UiText(label), this, [this, k = key] { RowMenuItem(k); });
  }
  menu.exec(event->globalPos());
}

void TConvertWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!converting_ &&
      (event->mimeData()->hasFormat(kConvertEntryMime) || event->mimeData()->hasUrls()))
    event->acceptProposedAction();
}

void TConvertWindow::dropEvent(QDropEvent* event) {
  if (converting_) return;
  const QMimeData* data = event->mimeData();
  if (data->hasFormat(kConvertEntryMime)) {
    // The path, a line feed and the title in CP932.
    const QByteArray bytes = data->data(kConvertEntryMime);
    // The first line feed splits the data; without one, all of it is the path and the title is
    // empty. The title bytes are copied unconverted because AddSong expects code page 932.
    const int cut = bytes.indexOf('\n');
    const std::string path = bytes.left(cut < 0 ? bytes.size() : cut).toStdString();
    const std::string title = cut < 0 ? std::string() : bytes.mid(cut + 1).toStdString();
    AddSong(path, title);
  } else {
    std::vector<std::string> paths;
    for (const QUrl& url : data->urls()) {
      // toLocalFile gives an empty string for a URL that is not local, so such a URL is passed on
      // as its full text.
      paths.push_back(url.isLocalFile() ? url.toLocalFile().toStdString()
                                        : url.toString().toStdString());
    }
    AddDroppedFiles(paths);
  }
  event->acceptProposedAction();
}

void TConvertWindow::NewList() {
  if (!Confirm(kNewListText)) return;
  list_.Clear();
  Refresh();
}

void TConvertWindow::LoadList() {
  const QString chosen = QFileDialog::getOpenFileName(
      this, UiText("MP3リストを読み込むファイルを指定してください。"),
      Q(MainINI.WavesOut.LastMPPFilename), QStringLiteral("Hibiki MP3ListFile (*.mpp)"));
  if (chosen.isEmpty()) return;
  // The name is remembered with its .mpp extension before loading, so the next dialog starts there
  // even if this load fails.
  MainINI.WavesOut.LastMPPFilename = WithMpp(chosen.toStdString());
  std::string message;
  if (!list_.Load(MainINI.WavesOut.LastMPPFilename, mp3_.Available(), message)) Message(message);
  // Runs after a failed load too, so the grid shows whatever the list now holds.
  Refresh();
  SetInformation("ready. ");
}

void TConvertWindow::SaveList() {
  if (list_.Count() == 0) Message(kEmptySaveText);
  const QString playlistFilter = UiText("M3U8 プレイリスト (*.m3u8)");
  QString filter;
  const QString chosen = QFileDialog::getSaveFileName(
      this, UiText("MP3リストを保存するファイルを指定してください。"),
      Q(MainINI.WavesOut.LastMPPFilename),
      QStringLiteral("Hibiki MP3ListFile (*.mpp);;") + playlistFilter, &filter);
  if (chosen.isEmpty()) return;
  // The songs of the list as an M3U8 playlist, for other players.
  if (filter == playlistFilter || IsPlaylistFile(chosen.toStdString())) {
    // Pairs of song path and title, the title still in code page 932. Output names and tags do not
    // go into a playlist.
    std::vector<std::pair<std::string, std::string>> songs;
    for (const TencFile& entry : list_.Entries()) songs.emplace_back(entry.FullPath, entry.Title);
    std::string target = chosen.toStdString(), error;
    // Covers a plain name typed with the playlist filter chosen: "songs" becomes "songs.m3u8".
    if (!IsPlaylistFile(target)) target += ".m3u8";
    if (!SavePlaylist(target, LocalPlaylistEntries(songs), error)) Message(error);
    // Returns before LastMPPFilename is set, so saving a playlist does not change the remembered
    // list file.
    return;
  }
  MainINI.WavesOut.LastMPPFilename = WithMpp(chosen.toStdString());
  if (!list_.Save(MainINI.WavesOut.LastMPPFilename)) {
    Message("cannot write " + MainINI.WavesOut.LastMPPFilename);
  }
}

// Sorting reorders list_ itself and not just the view, so it also decides the order in which
// Create converts the entries.
void TConvertWindow::SortMenu() {
  QMenu menu(this);
  const std::tuple<const char*, TSortKey, bool> items[] = {
      {"フルパス昇順 (&P)", TSortKey::FullPath, true},
      {"ファイルネーム昇順 (&F)", TSortKey::FileName, true},
      {"タイトル昇順 (&T)", TSortKey::Title, true},
      {"出力ファイルネーム昇順 (&O)", TSortKey::Output, true},
      {"フルパス降順", TSortKey::FullPath, false},
      {"ファイルネーム降順", TSortKey::FileName, false},
      {"タイトル降順", TSortKey::Title, false},
      {"出力ファイルネーム降順", TSortKey::Output, false},
  };
  for (const auto& [label, key, ascending] : items) {
    menu.addAction(UiText(label), this, [this, k = key, a = ascending] {
      list_.Sort(k, a);
      Refresh();
    });
  }
  menu.exec(QCursor::pos());
}

// Edits the entry in place. The grid has no tag column, so no Refresh is needed.
void TConvertWindow::EditTag(int row) {
  TencFile& entry = list_.At(static_cast<size_t>(row));
  TId3Dialog dialog(entry.ID3, this);
  if (dialog.exec() != QDialog::Accepted) return;
  entry.ID3 = dialog.Tag();
  // The accepted genre and year are also stored in the list's settings, not just in this entry.
  list_.Settings().MP3ID3Genre = entry.ID3.Genre;
  list_.Settings().MP3ID3Year = entry.ID3.Year;
}

void TConvertWindow::ChangeOutput(int row) {
  TencFile& entry = list_.At(static_cast<size_t>(row));
  const QString chosen = QFileDialog::getSaveFileName(
      this, UiText("作成するファイルを指定してください。"), Q(entry.WaveFilename),
      QStringLiteral("WindowsWave/MP3/Ogg file (*.wav *.mp3 *.ogg *.flac *.opus)"));
  if (chosen.isEmpty()) return;
  std::filesystem::path p(chosen.toStdString());
  // The name is stored with .wav whatever was typed, so "a.mp3" is kept as "a.wav". The format
  // comes from the list's settings, and EntryOutput derives the actual output name from both.
  p.replace_extension(".wav");
  entry.WaveFilename = p.string();
  Refresh();
}

// entry refers into the list, so its path is read for the question before Remove takes the element
// away.
void TConvertWindow::RemoveRow(int row) {
  const TencFile& entry = list_.Entries()[static_cast<size_t>(row)];
  if (!Confirm(TrArgs("ファイル[%1]\nをリストから削除してもよろしいですか？", {entry.FullPath})))
    return;
  list_.Remove(static_cast<size_t>(row));
  Refresh();
}

// Accepting replaces the list's settings as a whole; cancelling leaves them untouched. They apply
// to all entries, since Run and ConvertEntry read the format from the list and not from an entry.
void TConvertWindow::Setup() {
  TMppSetupDialog dialog(list_.Settings(), mp3_, this);
  if (dialog.exec() == QDialog::Accepted) list_.Settings() = dialog.Settings();
}

}  // namespace hibiki::app
