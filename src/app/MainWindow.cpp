// SPDX-License-Identifier: GPL-3.0-or-later
// The main window between start-up and shut-down: drawing, the redraw loop, the
// mouse over its parts, keys, dropped files and the second instance's text.
#include "app/MainWindow.h"

#include <QApplication>
#include <QDrag>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include "app/FileListView.h"
#include "app/FloatingFileWindow.h"
#include "app/KeyCodes.h"
#include "app/MainWindowFlags.h"
#include "app/SystemMove.h"
#include "engine/driver/SndDrv.h"
#include "files/CurrentFiles.h"
#include "files/MainFileCtl.h"
#include "gfx/MainPanels.h"
#include "play/PlayModes.h"
#include "records/Visual.h"
#include "ui/core/KeyHandler.h"
#include "ui/core/MainDisplay.h"
#include "ui/core/MainLayout.h"
#include "ui/core/MainPress.h"
#include "ui/core/MainToolTips.h"
#include "ui/core/StartupArgs.h"
#include "util/Cp932Text.h"
#include "util/Settings.h"
#include "util/TermLog.h"

namespace hibiki::app {
namespace {

// Passes width and height because QRect's own right() and bottom() lie one pixel inside the
// exclusive edges of TRect.
QRect Q(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }
TMouseButton ButtonOf(const QMouseEvent& event) {
  switch (event.button()) {
    case Qt::LeftButton: return TMouseButton::Left;
    case Qt::RightButton: return TMouseButton::Right;
    case Qt::MiddleButton: return TMouseButton::Middle;
    default: return TMouseButton::Other;
  }
}

// Right and bottom are exclusive, so a point on the border of two touching areas belongs to one of
// them: 0 to 10 holds x = 9 but not x = 10.
bool Inside(const TRect& r, const QPoint& p) {
  return p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom;
}

}  // namespace

void TMainWindowFlags::RefreshPlayState() { main_.PlayStateChanged(); }

void TMainWindowFlags::OutputSettingsChanged(int kind, int rate) {
  // The base class handles the change first, so the redraw that follows comes after it.
  TPlayerWindowFlags::OutputSettingsChanged(kind, rate);
  main_.OutputChanged();
}

// ---- What the core reports ----

void TMain::DriverModeChanged() { RefreshParts(); }

void TMain::TitleChanged(const std::string& title, int escapeMode) {
  // The escape sequences are stripped while the text is still CP932, then the rest is converted.
  // titleCp932_ keeps the title as it came, escapes included.
  title_ = Cp932ToUtf8(StripEscapeSequences(title));
  titleCp932_ = title;
  escapeMode_ = escapeMode;
  lengthMs_ = Player().Control().SongLengthMs();
  TermLog("MusicTitle", title_);
  RefreshParts();
}

void TMain::PlayStateChanged() {
  if (!closing_) RefreshParts();
}
void TMain::LoopMaxChanged() { RefreshParts(); }
void TMain::VolumeChanged() { RefreshParts(); }
void TMain::TempoChanged() { RefreshParts(); }
void TMain::MutesChanged() { RefreshParts(); }
void TMain::DisplayDisabledChanged() { RefreshParts(); }
void TMain::OutputChanged() { RefreshParts(); }

// Can be called before the timer exists and during shut-down; both are ignored. Starting a timer
// that already runs restarts its interval.
void TMain::SetRedrawEnabled(bool enabled) {
  if (rewriteTimer_ == nullptr || closing_) return;
  if (enabled)
    rewriteTimer_->start();
  else
    rewriteTimer_->stop();
}

void TMain::ShowInformationText(const std::string& text) {
  if (closing_) return;
  message_ = text;
  TermLog("Information", text);
  // Restarts the timer when an earlier message is still up, so the new text gets its full time.
  informationTimer_->start();
  RefreshParts();
}

// ---- Layout ----

void TMain::PlaceFileList() {
  // Skipped while the floating window holds the list, whose coordinates there are not those of
  // this window.
  if (listView_ == nullptr || listView_->parentWidget() != this) return;
  const TMainLayout l = MainLayoutFor(height());
  listView_->setGeometry(l.FileList.Left, l.FileList.Top, l.FileListScroll.Right - l.FileList.Left,
                         l.FileList.Height());
  listView_->setVisible(!MainINI.CompactWindow.Enabled);
}

void TMain::resizeEvent(QResizeEvent*) {
  PlaceFileList();
  RefreshParts();
  // Remembers the size of the full window only. Storing the compact height would lose the height
  // that SetCompactWindow restores on the way back.
  if (!MainINI.CompactWindow.Enabled && !bootShowing_) {
    MainINI.DefaultLocation.Width = width();
    MainINI.DefaultLocation.Height = height();
  }
}

// Brings the window into line with MainINI.CompactWindow.Enabled, which the caller sets
// beforehand. Compact mode shrinks this window to title bar and strip and hands the list to the
// floating window; full mode takes the list back and restores the stored height.
void TMain::SetCompactWindow() {
  const TMainLayout l = MainLayoutFor(height());
  if (MainINI.CompactWindow.Enabled) {
    // The full mode's minimum has to go first, or the resize would stop at kMinFullHeight.
    setMinimumHeight(0);
    resize(kMainWidth, l.TitleBar.Bottom + 1 + kCompactStripHeight);
    // Built at the first change to compact mode and kept afterwards; leaving that mode only hides
    // it. Its callbacks store its position in the settings and send its keys through KeyEvent, so
    // they work as in the main window.
    if (!floating_) {
      floating_ = std::make_unique<TFloatingFileWindow>(this);
      floating_->mainRect = [this] { return frameGeometry(); };
      floating_->onGeometry = [](const QRect& r) {
        MainINI.CompactWindow.FlortPosLeft = r.left();
        MainINI.CompactWindow.FlortPosTop = r.top();
        MainINI.CompactWindow.FlortPosWidth = r.width();
        MainINI.CompactWindow.FlortPosHeight = r.height();
      };
      floating_->onKey = [this](QKeyEvent* event, bool down) { KeyEvent(event, down); };
      if (display_)
        floating_->drawFrame = [this](TPicture& frame) {
          DrawFloatingFrame(frame, display_->Images(), display_->Skin());
        };
    }
    const auto& c = MainINI.CompactWindow;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // A stored size below 160 x 80 is raised before fitting: left 100 with width 0 gives a right
    // edge of 260.
    const TRect fitted =
        FitToScreen({c.FlortPosLeft, c.FlortPosTop, c.FlortPosLeft + std::max(c.FlortPosWidth, 160),
                     c.FlortPosTop + std::max(c.FlortPosHeight, 80)},
                    screen.width(), screen.height());
    floating_->setGeometry(Q(fitted));
    floating_->TakeList(listView_);
    floating_->setVisible(c.FlortEnabled);
  } else {
    resize(kMainWidth, std::max(MainINI.DefaultLocation.Height, kMinFullHeight));
    setMinimumHeight(kMinFullHeight);
    // The list is taken back before the floating window is hidden. setParent hides a widget, hence
    // the show.
    if (listView_->parentWidget() != this) {
      listView_->setParent(this);
      listView_->show();
    }
    if (floating_) floating_->hide();
    PlaceFileList();
    raise();
    activateWindow();
  }
  update();
}

void TMain::ApplyCompactMode() { SetCompactWindow(); }

void TMain::ApplyMainSettings() { ReflectionMainSetting(); }

// ---- Keys ----

void TMain::HandleKey(uint16_t key, bool shift, bool ctrl, bool alt) {
  if (keys_->KeyDown(key, shift, ctrl, alt) == TKeyResult::Close) close();
}

void TMain::HandleKeyUp(uint16_t key) { keys_->KeyUp(key); }

// Shared by this window and the floating one. A held key repeats its press, but the releases that
// auto-repeat sends in between are dropped, so HandleKeyUp runs once, when the key is really let
// go.
void TMain::KeyEvent(QKeyEvent* event, bool down) {
  if (closing_) return;
  const uint16_t key = WindowsKeyCode(*event);
  const Qt::KeyboardModifiers m = event->modifiers();
  if (down)
    HandleKey(key, m & Qt::ShiftModifier, m & Qt::ControlModifier, m & Qt::AltModifier);
  else if (!event->isAutoRepeat())
    HandleKeyUp(key);
  event->accept();
}

void TMain::keyPressEvent(QKeyEvent* event) { KeyEvent(event, true); }
void TMain::keyReleaseEvent(QKeyEvent* event) { KeyEvent(event, false); }

// ---- Mouse ----

bool TMain::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const std::string tip = closing_ ? std::string()
                                   : MainToolTipAt(help->pos().x(), help->pos().y(), width(),
                                                   height(), MainINI.CompactWindow.Enabled);
  if (tip.empty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), QString::fromStdString(tip), this);
  }
  return true;
}

void TMain::mousePressEvent(QMouseEvent* event) {
  if (closing_) return;
  const QPoint p = event->position().toPoint();
  const TMainLayout l = MainLayoutFor(height());
  const bool right = event->button() == Qt::RightButton;
  // Tested before the other areas. Rows above the title bar count as part of it, so the window can
  // also be dragged by its top edge.
  if (Inside(l.TitleBar, p) || p.y() < l.TitleBar.Top) {
    switch (TitleBarPress(p.x(), width(), right)) {
      case TTitleAction::Menu: commands_->Execute(TitleActionCommand(TTitleAction::Menu)); return;
      case TTitleAction::StartDrag:
        // When the system takes over the move, drag_ stays None and the window system moves the
        // window. Otherwise the start point and rectangle are noted here and mouseMoveEvent does
        // the moving.
        if (StartSystemDrag(*this)) return;
        drag_ = TDrag::Title;
        titleMoved_ = false;
        dragGlobal_ = event->globalPosition().toPoint();
        dragRect_ = geometry();
        return;
      // The remaining title bar actions are carried out in mouseReleaseEvent.
      default: return;
    }
  }
  if (MainINI.CompactWindow.Enabled) {
    // The strip's hit test counts y from the strip's own top edge.
    if (Inside(l.CompactStrip, p)) CompactStripPress(event, p - QPoint(0, l.CompactStrip.Top));
    return;
  }
  if (Inside(l.FunctionBar, p)) {
    FunctionBarPress(event, p - QPoint(l.FunctionBar.Left, l.FunctionBar.Top));
    return;
  }
  PanelPress(event, p);
}

void TMain::FunctionBarPress(QMouseEvent* event, const QPoint& p) {
  const TFuncHitResult hit = FunctionBarHit(p.x(), p.y(), kFuncBarHeight);
  switch (hit.Kind) {
    case TFuncHit::Button: commands_->Execute(FunctionButtonCommand(hit.Button)); break;
    case TFuncHit::Loop:
      // Goes straight to the player instead of through Execute, so it has to ask Accepting itself.
      // The right button raises the loop count, any other lowers it.
      if (commands_->Accepting())
        Player().ChangeLoopMax(event->button() == Qt::RightButton ? +1 : -1);
      break;
    case TFuncHit::Grip:
    case TFuncHit::BottomEdge:
      // As with the title bar: the system's own resize if it is available, otherwise one followed
      // by mouseMoveEvent.
      if (StartSystemDrag(*this, Qt::BottomEdge)) break;
      drag_ = TDrag::Resize;
      dragGlobal_ = event->globalPosition().toPoint();
      dragRect_ = geometry();
      break;
    default: break;
  }
}

void TMain::CompactStripPress(QMouseEvent* event, const QPoint& p) {
  const TPress press = hibiki::CompactStripPress(p.x(), p.y(), ButtonOf(*event));
  if (press.Kind == TPress::TKind::Command) {
    commands_->Execute(press.Command);
  } else if (press.Kind == TPress::TKind::CompactButton) {
    // Only marks the button as held; its command runs on release, if the pointer is still over it.
    pressedCompactButton_ = press.Value;
    RefreshParts();
  }
}

// Volume and tempo take effect at the press and then follow the pointer in mouseMoveEvent. Seeking
// waits for the release, so sweeping over the bar does not make the player jump at every step.
void TMain::PanelPress(QMouseEvent* event, const QPoint& p) {
  if (!commands_->Accepting()) return;
  const TPress press = hibiki::PanelPress(MainLayoutFor(height()), p.x(), p.y(), ButtonOf(*event));
  switch (press.Kind) {
    case TPress::TKind::Command: commands_->Execute(press.Command); break;
    case TPress::TKind::VolumeDrag:
      drag_ = TDrag::Volume;
      Player().SetVolumeAndSetting(press.Value);
      break;
    case TPress::TKind::VolumeUnity: Player().SetVolumeAndSetting(kTotalVolumeUnity); break;
    case TPress::TKind::TempoDrag:
      drag_ = TDrag::Tempo;
      dragButton_ = event->button();
      Player().SetTempo(press.Value);
      break;
    case TPress::TKind::SeekDrag: drag_ = TDrag::Seek; break;
    case TPress::TKind::ToggleMute: Player().ToggleMute(press.Value); break;
    case TPress::TKind::SoloChannel: Player().SoloChannel(press.Value); break;
    case TPress::TKind::SpectrumMode:
      if (display_) display_->SetSpectrumMode(press.Value);
      RefreshParts();
      break;
    default: break;
  }
}

void TMain::mouseMoveEvent(QMouseEvent* event) {
  if (closing_) return;
  const QPoint p = event->position().toPoint();
  const TMainLayout l = MainLayoutFor(height());
  // Measured from the press and not from the last move, so steps do not add up errors: with a
  // start corner of (100, 50), a pointer 20 right and 10 down gives (120, 60).
  const QPoint d = event->globalPosition().toPoint() - dragGlobal_;
  switch (drag_) {
    case TDrag::Title: {
      // Stays set once the pointer has moved, even if it comes back, so the end of a drag is not
      // taken for a click on a title button.
      titleMoved_ = titleMoved_ || d.manhattanLength() > 0;
      move(dragRect_.topLeft() + d);
      // A docked file window follows directly below this one. onGeometry is called by hand to
      // store its new position in the settings.
      if (floating_ && floating_->isVisible() && floating_->Docked()) {
        floating_->move(frameGeometry().left(), frameGeometry().bottom() + 1);
        if (floating_->onGeometry) floating_->onGeometry(floating_->geometry());
      }
      break;
    }
    case TDrag::Resize:
      // Only the height changes, and dragging up stops at kMinFullHeight.
      resize(width(), std::max(dragRect_.height() + d.y(), kMinFullHeight));
      break;
    case TDrag::Volume:
      Player().SetVolumeAndSetting(VolumeFromBar(p.x() - l.VolumeBar.Left));
      break;
    case TDrag::Tempo: Player().SetTempo(TempoFromBar(p.x() - l.TempoBar.Left)); break;
    default:
      if (pressedCompactButton_ >= 0) {
        const int over = CompactButtonAt(p.x(), p.y() - l.CompactStrip.Top);
        if (over != pressedCompactButton_) RefreshParts();
      }
      break;
  }
}

void TMain::mouseReleaseEvent(QMouseEvent* event) {
  if (closing_) return;
  const QPoint p = event->position().toPoint();
  const TMainLayout l = MainLayoutFor(height());
  // The drag is ended before anything else, because several branches below return early and a
  // command may close the window.
  const TDrag drag = drag_;
  drag_ = TDrag::None;
  // A title press that never moved is a click, and the title bar's button under the pointer then
  // acts.
  if (drag == TDrag::Title && !titleMoved_) {
    switch (TitleBarRelease(p.x(), width())) {
      case TTitleAction::ToggleCompact:
        commands_->Execute(TitleActionCommand(TTitleAction::ToggleCompact));
        return;
      case TTitleAction::Close: close(); return;
      default: break;
    }
  }
  // Reached when no drag of this window's own was running, for example after a press that
  // mouseMoveEvent was not asked to follow.
  if (drag == TDrag::None && Inside(l.TitleBar, p)) {
    switch (TitleBarRelease(p.x(), width())) {
      case TTitleAction::ToggleCompact:
        commands_->Execute(TitleActionCommand(TTitleAction::ToggleCompact));
        return;
      case TTitleAction::Close: close(); return;
      default: break;
    }
  }
  // Tempo changed with the left button lasts while it is held and goes back to 0 on release; a
  // drag ended with another button keeps its last value.
  if (drag == TDrag::Tempo && event->button() == Qt::LeftButton) Player().SetTempo(0);
  if (drag == TDrag::Seek) {
    TVisual song;
    sdGetSongInfo(song);
    const auto position =
        SeekPositionFromBar(p.x() - l.SeekBar.Left, l.SeekBar.Width(), song.Length);
    // Without a position for this point nothing is sought. The redraw timer rests during the seek
    // and is started again right after it.
    if (position) {
      SetRedrawEnabled(false);
      Player().Seek(*position);
      SetRedrawEnabled(true);
    }
  }
  // The mark is cleared and redrawn before the command runs, so the button is up again even if the
  // command changes the layout. Sliding off the button before letting go cancels it.
  if (pressedCompactButton_ >= 0) {
    const int button = pressedCompactButton_;
    pressedCompactButton_ = -1;
    RefreshParts();
    if (event->button() == Qt::LeftButton &&
        CompactButtonAt(p.x(), p.y() - l.CompactStrip.Top) == button)
      commands_->Execute(CompactButtonCommand(button));
  }
}

// Qt sends this in place of the second press, so a double click does not start another title drag.
void TMain::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (Inside(MainLayoutFor(height()).TitleBar, p) && TitleBarDoubleClickToggles(p.x(), width()))
    commands_->Execute(TitleActionCommand(TTitleAction::ToggleCompact));
}

void TMain::wheelEvent(QWheelEvent* event) {
  if (closing_ || !commands_->Accepting()) return;
  // Alt+wheel comes as a sideways turn on X11.
  const QPoint angle = event->angleDelta();
  // Takes the vertical turn if there is one, else the sideways one. Only the sign counts: +120 and
  // +240 both scroll one step back, while the modifiers set how large a step is.
  const int delta = angle.y() != 0 ? angle.y() : angle.x();
  if (delta == 0) return;
  Files().ScrollPage(delta > 0 ? -1 : 1, ModifierBits(event->modifiers()));
}

// ---- Dropped files and the second instance ----

void TMain::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMain::dropEvent(QDropEvent* event) {
  // Opening a file now would cut into a start of playback or a dialog that is waiting;
  // ReceiveHandOver keeps to the same conditions.
  if (closing_ || flags_->PlayStarting() || flags_->ModalDialogOpen()) return;
  std::vector<std::string> paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  // Addresses that are not local files were left out above, so DroppedPaths may get an empty list.
  // It decides between opening one path, a message and doing nothing.
  const TDropResult drop = DroppedPaths(paths);
  switch (drop.Action) {
    case TDropAction::TooManyFiles: host_.ShowMessage(kDropTooManyText, kMessageCaption); break;
    case TDropAction::NetworkPath: host_.ShowMessage(kDropNetworkText, kMessageCaption); break;
    case TDropAction::Open: FileList().OpenPath(drop.Path, true); break;
    default: break;
  }
  event->acceptProposedAction();
}

void TMain::ReceiveHandOver(const std::string& text) {
  if (closing_ || flags_->PlayStarting() || flags_->ModalDialogOpen()) return;
  // Text that does not yield a path is logged as ignored and otherwise has no effect.
  const auto path = ReceivedHandOverPath(text);
  TermLog("CopyData", path ? *path : std::string("(ignored)"));
  if (path) FileList().OpenPath(*path, true);
}

void TMain::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !closing_) {
    active_ = isActiveWindow();
    RefreshParts();
  }
}

// The conversion window takes the entry from the drag's own format (path and
// CP932 title); other programs see the file's address.
void TMain::StartConvertDrag(const TConvertEntry& entry) {
  auto* data = new QMimeData;  // owned by the drag
  QByteArray packed = QByteArray::fromStdString(entry.Path);
  // The line break separates path and title: "/m/a.mdx", the break, then the title bytes
  // unconverted.
  packed.append('\n');
  packed.append(QByteArray::fromStdString(entry.Title));
  data->setData(kConvertEntryMime, packed);
  data->setUrls({QUrl::fromLocalFile(QString::fromStdString(entry.Path))});
  auto* drag = new QDrag(this);  // deleted by Qt when the drag ends
  drag->setMimeData(data);
  // Runs its own event loop until the drop or a cancel, so other events are handled meanwhile. All
  // that is needed from entry has been copied by now.
  drag->exec(Qt::CopyAction);
}

}  // namespace hibiki::app
