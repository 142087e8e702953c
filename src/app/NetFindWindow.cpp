// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NetFindWindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSizeGrip>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

#include "app/ProgramTranslator.h"
#include "gfx/Skin.h"
#include "net/Network.h"
#include "util/Cp932Text.h"
#include "util/Settings.h"
#include "util/Texts.h"

namespace hibiki::app {
namespace {

// Joins the widgets of the search window to find_, which does the searching. Terms go out through
// StartSearch and TermsEdited; messages, progress and hits come back through the INetFindView
// methods, which fill the information line, the bar and the grid. Row n of the grid shows hit n,
// and OpenSelected relies on that. shownHits_ counts the hits already written to rows and must be
// reset whenever the rows are. The options and the window's rectangle are read from and written
// straight to MainINI.NetFind.
QString U(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }
// A string literal picks this overload and is translated; a std::string picks the one above and is
// shown as it stands. So in addEdit the label is translated and the saved term is not.
QString U(const char* utf8) { return UiText(utf8); }

constexpr int kMinWidth = 640;

// A skin colour 0x00BBGGRR as a style-sheet colour.
QString Css(uint32_t bgr) {
  // Red is the lowest byte, so the bytes are written from the low end up: 0x00FF8000 gives
  // "#0080ff".
  return QString::asprintf("#%02x%02x%02x", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The panel, labels and buttons in EtcGeneral, the grid in EtcGrid.
QString SkinStyle() {
  // The skin is loaded into a local just for its colours, and the constructor applies the
  // resulting style once.
  TCSkin skin;
  skin.LoadSkin(MainINI.SystemConfig.SKIFilename);
  const auto& g = skin.EtcGeneral;
  const auto& grid = skin.EtcGrid;
  return QString(
             "QWidget#NetFind, QLabel { background: %1; color: %2; }"
             "QLineEdit { background: %1; color: %3; border: 1px solid %2; }"
             "QPushButton { background: %1; color: %2; border: none; padding: 2px 6px; }"
             "QPushButton:disabled { color: %4; }"
             "QTableWidget { background: %5; color: %6; gridline-color: %7; "
             "selection-background-color: %8; selection-color: %6; }"
             "QHeaderView::section { background: %9; color: %6; border: 1px solid %7; }")
      .arg(Css(g.BG), Css(g.Bright), Css(g.Text), Css(g.Mask), Css(grid.BG), Css(grid.Text),
           Css(grid.Line), Css(grid.SelectBG), Css(grid.FixedBG));
}
constexpr int kIndexColumnWidth = 46;

}  // namespace

TNetFindWindow::TNetFindWindow(IUiHost& host, TNetwork& network,
                               std::function<void(const std::string&)> open, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), open_(std::move(open)) {
  setObjectName("NetFind");
  setWindowTitle("NetFind");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(SkinStyle());
  find_ = std::make_unique<TNetFind>(host, network, *this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);
  auto* panel = new QHBoxLayout;
  auto addEdit = [&](const char* label, const std::string& value) {
    panel->addWidget(new QLabel(U(label), this));
    auto* edit = new QLineEdit(U(value), this);
    edit->setMinimumWidth(96);
    // The filter sees keys before the edit does, so Return, Escape and the row keys work while the
    // user is typing.
    edit->installEventFilter(this);
    // textEdited reports typing but not setText, so a term set by the program would not count as a
    // change.
    connect(edit, &QLineEdit::textEdited, this, [this] { TermsEdited(); });
    panel->addWidget(edit, 1);
    return edit;
  };
  file_ = addEdit("部分検索ファイル", MainINI.NetFind.File);
  title1_ = addEdit("部分検索タイトル１", MainINI.NetFind.Title1);
  title2_ = addEdit("タイトル２", MainINI.NetFind.Title2);
  settings_ = new QPushButton(U("設定"), this);
  stop_ = new QPushButton(U("検索中止"), this);
  auto* close = new QPushButton("X", this);
  layout->addLayout(panel);
  auto* controls = new QHBoxLayout;
  progress_ = new QProgressBar(this);
  progress_->setTextVisible(false);
  progress_->setMaximumHeight(8);
  controls->addWidget(progress_, 1);
  // Without focus, a click on a button leaves the keyboard in the edit or the grid, where
  // eventFilter catches the keys.
  for (QPushButton* b : {settings_, stop_, close}) {
    b->setFlat(true);
    b->setFocusPolicy(Qt::NoFocus);
    controls->addWidget(b);
  }
  stop_->setEnabled(false);
  connect(settings_, &QPushButton::clicked, this, [this] { ShowSettingsMenu(); });
  connect(stop_, &QPushButton::clicked, this, [this] { find_->Stop(); });
  connect(close, &QPushButton::clicked, this, [this] { HideWindow(); });
  layout->addLayout(controls);

  grid_ = new QTableWidget(0, 4, this);
  grid_->setHorizontalHeaderLabels({"Index", "Path", "Filename", "Title"});
  grid_->verticalHeader()->hide();
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // cellEntered is sent only when the mouse is tracked without a pressed button.
  grid_->setMouseTracking(true);
  // Both are needed: key presses arrive at the table, wheel events at its viewport.
  grid_->installEventFilter(this);
  grid_->viewport()->installEventFilter(this);
  grid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 4);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { OpenSelected(); });
  connect(grid_, &QTableWidget::cellEntered, this, [this](int row, int column) {
    // Spare rows that hold no hit yet have no item, so the pointer can be null.
    const QTableWidgetItem* item = grid_->item(row, column);
    information_->setText(QString::asprintf("[%2d,%2d] ", column, row) +
                          (item != nullptr ? item->text() : QString()));
  });
  layout->addWidget(grid_, 1);

  auto* bottom = new QHBoxLayout;
  information_ = new QLabel(this);
  bottom->addWidget(information_, 1);
  bottom->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
  layout->addLayout(bottom);

  // The saved rectangle, at least 640 wide and no larger than the screen, moved onto it.
  const QRect screen = QGuiApplication::primaryScreen() != nullptr
                           ? QGuiApplication::primaryScreen()->availableGeometry()
                           : QRect(0, 0, 1920, 1080);
  setMinimumWidth(kMinWidth);
  const int width =
      std::clamp(MainINI.NetFind.PosWidth, kMinWidth, std::max(kMinWidth, screen.width()));
  const int height = std::clamp(MainINI.NetFind.PosHeight, 160, std::max(160, screen.height()));
  // std::clamp needs a lower bound no greater than the upper, hence the std::max. On a screen 1920
  // wide starting at 0, right() is 1919, so a window of 640 starts at 1279 at most; when the
  // window is wider than the screen it starts at the left edge.
  const int left = std::clamp(MainINI.NetFind.PosLeft, screen.left(),
                              std::max(screen.left(), screen.right() - width));
  const int top = std::clamp(MainINI.NetFind.PosTop, screen.top(),
                             std::max(screen.top(), screen.bottom() - height));
  setGeometry(left, top, width, height);
}

TNetFindWindow::~TNetFindWindow() = default;

// The edits hold Unicode, but find_ takes its terms in CP932, the encoding its hits also come back
// in.
std::string TNetFindWindow::Term(const QLineEdit* edit) const {
  return Utf8ToCp932(edit->text().toUtf8().toStdString());
}

void TNetFindWindow::OpenAndSearch() {
  // Must be read before show(), after which the window counts as visible. A window already on
  // screen is only raised and keeps its results.
  const bool wasHidden = !isVisible();
  show();
  raise();
  activateWindow();
  if (wasHidden) StartSearch();
}

void TNetFindWindow::HideWindow() {
  find_->Stop();
  grid_->setRowCount(0);
  // Goes with emptying the rows: left at its old value, it would make ResultsChanged skip hits
  // whose rows are gone.
  shownHits_ = 0;
  SaveGeometry();
  hide();
}

void TNetFindWindow::StartSearch() {
  grid_->setRowCount(1);
  shownHits_ = 0;
  find_->StartSearch(Term(file_), Term(title1_), Term(title2_));
}

void TNetFindWindow::TermsEdited() {
  find_->TermsChanged(Term(file_), Term(title1_), Term(title2_));
}

void TNetFindWindow::OpenSelected() {
  const int row = grid_->currentRow();
  // currentRow() is -1 when nothing is current, and the grid can have more rows than there are
  // hits (one row even for an empty result), so the row is checked against the hits and not the
  // row count.
  if (row < 0 || static_cast<size_t>(row) >= find_->Hits().size()) return;
  open_(TNetFind::HitPath(find_->Hits()[static_cast<size_t>(row)]));
}

void TNetFindWindow::ShowInformation(const std::string& text) {
  information_->setText(U(Tr(text)));
}

void TNetFindWindow::ShowProgress(int32_t position, int32_t maximum) {
  // A QProgressBar whose range is 0 to 0 shows a moving busy indicator; a maximum of at least 1
  // gives an empty bar instead.
  progress_->setMaximum(std::max(maximum, 1));
  progress_->setValue(std::clamp(position, 0, std::max(maximum, 1)));
}

void TNetFindWindow::ResultsChanged() {
  const auto& hits = find_->Hits();
  // Fewer hits than rows written means the list was begun anew, so writing restarts at row 0 and
  // replaces the old items.
  if (hits.size() < shownHits_) shownHits_ = 0;
  // Rows are added in blocks, so the table is not resized for each hit. From one row, the first
  // hit makes 201; the next growth comes at hit 201 and makes 401.
  if (static_cast<int>(hits.size()) + 1 > grid_->rowCount())
    grid_->setRowCount(static_cast<int>(hits.size()) + 200);
  for (; shownHits_ < hits.size(); ++shownHits_) {
    const TNetFindHit& hit = hits[shownHits_];
    const int row = static_cast<int>(shownHits_);
    // The table takes ownership of the item and deletes the one it replaces.
    grid_->setItem(row, 0, new QTableWidgetItem(QString::number(hit.Index)));
    grid_->setItem(row, 1, new QTableWidgetItem(U(Cp932ToUtf8(hit.Folder))));
    grid_->setItem(row, 2, new QTableWidgetItem(U(Cp932ToUtf8(hit.Name))));
    grid_->setItem(row, 3, new QTableWidgetItem(U(Cp932ToUtf8(hit.Title))));
  }
  // Cuts off the spare rows once the search has ended. RunningChanged does the same, so either
  // call may come last.
  if (!find_->Running()) grid_->setRowCount(std::max<int>(static_cast<int>(hits.size()), 1));
}

void TNetFindWindow::RunningChanged(bool running) {
  stop_->setEnabled(running);
  if (!running) grid_->setRowCount(std::max<int>(static_cast<int>(find_->Hits().size()), 1));
}

void TNetFindWindow::ShowSettingsMenu() {
  QMenu menu(this);
  QAction* playStop = menu.addAction(U("検索中は演奏を停止する"));
  playStop->setCheckable(true);
  playStop->setChecked(MainINI.NetFind.PlayStop);
  connect(playStop, &QAction::toggled, this, [](bool on) { MainINI.NetFind.PlayStop = on; });
  QMenu* autoFind = menu.addMenu(U("キー入力に反応して自動検索"));
  // Zero stands for no automatic search; Return in an edit then starts one, as eventFilter shows.
  for (int seconds = 0; seconds <= TNetFind::kMaxAutoFindSeconds; ++seconds) {
    QAction* a = autoFind->addAction(seconds == 0 ? U("自動検索しない （リターンで検索開始）")
                                                  : QString::number(seconds) + U("秒後"));
    a->setCheckable(true);
    a->setChecked(MainINI.NetFind.AutoFind == seconds);
    connect(a, &QAction::triggered, this, [seconds] { MainINI.NetFind.AutoFind = seconds; });
  }
  QAction* homeEnd = menu.addAction(U("HOME/ENDキーを有効にする"));
  homeEnd->setCheckable(true);
  homeEnd->setChecked(MainINI.NetFind.EnableHomeEndKey);
  connect(homeEnd, &QAction::toggled, this, [](bool on) { MainINI.NetFind.EnableHomeEndKey = on; });
  // exec() returns only when the menu closes, so the local menu outlives the choice. It is built
  // afresh each time, which takes the check marks from the current settings.
  menu.exec(settings_->mapToGlobal(QPoint(0, settings_->height())));
}

bool TNetFindWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel && watched == grid_->viewport()) {
    // The wheel scrolls by half a page.
    const int rowHeight = std::max(1, grid_->verticalHeader()->defaultSectionSize());
    // With a viewport 400 high and rows of 20, 20 rows fit and one wheel event moves 10. The bar
    // counts rows in ScrollPerItem mode and pixels otherwise, hence the factor below.
    const int half = std::max(1, grid_->viewport()->height() / rowHeight / 2);
    const int direction = static_cast<QWheelEvent*>(event)->angleDelta().y() > 0 ? -1 : 1;
    QScrollBar* bar = grid_->verticalScrollBar();
    bar->setValue(
        bar->value() +
        direction * half *
            (grid_->verticalScrollMode() == QAbstractItemView::ScrollPerItem ? 1 : rowHeight));
    // Keeps the table from scrolling a second time by its own step.
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const bool inGrid = watched == grid_;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Return starts a search only from an edit and with automatic search off; in the grid, or
      // with automatic search on, it opens the selected hit.
      if (!inGrid && MainINI.NetFind.AutoFind == 0)
        StartSearch();
      else
        OpenSelected();
      return true;
    case Qt::Key_Escape:
      // The window is hidden only when Stop() returns false; otherwise this Escape leaves it open.
      if (!find_->Stop()) HideWindow();
      return true;
    case Qt::Key_F11: find_->Stop(); return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!inGrid) {
        // The copy sent to the grid passes through this filter again, now with inGrid true: the
        // page keys take the branch below, while Up and Down return false and reach the table
        // itself. The focus stays in the edit.
        QKeyEvent copy(key->type(), key->key(), key->modifiers());
        QCoreApplication::sendEvent(grid_, &copy);
        return true;
      }
      if (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) {
        const int visible =
            std::max(1, grid_->viewport()->height() /
                            std::max(1, grid_->verticalHeader()->defaultSectionSize()));
        // A page key moves a quarter of the visible rows: 20 visible give 5, three or fewer give
        // 1. The clamp below also handles a current row of -1.
        const int step = visible > 3 ? visible / 4 : 1;
        const int row =
            std::clamp(grid_->currentRow() + (key->key() == Qt::Key_PageDown ? step : -step), 0,
                       std::max(0, grid_->rowCount() - 1));
        grid_->setCurrentCell(row, 0);
        return true;
      }
      return false;
    case Qt::Key_Home:
    case Qt::Key_End:
      // From an edit, Home and End move the grid's selection only while the option is off; with it
      // on, they stay with the edit and move its text cursor.
      if (inGrid || !MainINI.NetFind.EnableHomeEndKey) {
        grid_->setCurrentCell(key->key() == Qt::Key_Home ? 0 : std::max(0, grid_->rowCount() - 1),
                              0);
        return true;
      }
      return false;
    default: return QWidget::eventFilter(watched, event);
  }
}

void TNetFindWindow::mousePressEvent(QMouseEvent* event) {
  // The window has no title bar, so it is dragged by its own surface. Pressed at (500,300) with
  // the window at (400,250), the offset is (100,50); moving the mouse to (520,310) puts the window
  // at (420,260).
  dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TNetFindWindow::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - dragOffset_);
}

void TNetFindWindow::closeEvent(QCloseEvent* event) {
  HideWindow();
  // Ignoring the event keeps the window and its search object in existence, so closing is the same
  // as hiding.
  event->ignore();
}

void TNetFindWindow::moveEvent(QMoveEvent*) { SaveGeometry(); }

void TNetFindWindow::resizeEvent(QResizeEvent*) {
  SaveGeometry();
  LayOutColumns();
}

void TNetFindWindow::showEvent(QShowEvent*) { LayOutColumns(); }

void TNetFindWindow::LayOutColumns() {
  // The last three columns share what the index column leaves, in parts of 554: a viewport 602
  // wide leaves 554 and gives 180, 140 and 256. A viewport narrower than the index column counts
  // as nothing left.
  const int rest = std::max(0, grid_->viewport()->width() - kIndexColumnWidth - 2);
  grid_->setColumnWidth(0, kIndexColumnWidth);
  grid_->setColumnWidth(1, rest * 180 / 554);
  grid_->setColumnWidth(2, rest * 140 / 554);
  grid_->setColumnWidth(3, rest * 256 / 554);
}

void TNetFindWindow::SaveGeometry() {
  // x() and y() include a window frame while setGeometry() in the constructor does not; they agree
  // because the window is frameless.
  MainINI.NetFind.PosLeft = x();
  MainINI.NetFind.PosTop = y();
  MainINI.NetFind.PosWidth = width();
  MainINI.NetFind.PosHeight = height();
}

}  // namespace hibiki::app
