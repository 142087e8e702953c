// SPDX-License-Identifier: GPL-3.0-or-later
// The colour picker on Qt's offscreen platform: its controls move the chosen
// colour, Cancel gives the starting colour back, the eyedropper reads the
// screen under the pointer, and the sonar swatch of the visual setup opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "app/ColorPickDialog.h"
#include "app/VisSetupDialog.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki::app {
namespace {

// A host whose input box answers with a preset text.
class TTypingHost final : public IUiHost {
 public:
  // InputBox hands this text back as if the user had typed it; asked keeps the text that the
  // dialog offered.
  std::string answer;
  std::string asked;
  std::unique_ptr<IUiTimer> CreateTimer(uint32_t, bool, std::function<void()>) override {
    return nullptr;
  }
  // Runs the function at once on the calling thread, so no event loop is needed.
  void RunOnUiThread(std::function<void()> fn) override { fn(); }
  void ShowMessage(const std::string&, const std::string&) override {}
  Confirm AskConfirmation(const std::string&, const std::string&, bool) override {
    return Confirm::No;
  }
  bool InputBox(const std::string& caption, const std::string& prompt,
                std::string& value) override {
    EXPECT_EQ(caption, TColorPickTexts::kTypeCaption);
    EXPECT_EQ(prompt, TColorPickTexts::kTypePrompt);
    // The offered text must be saved before the answer overwrites it.
    asked = value;
    value = answer;
    // True even for an unreadable answer, so it is left to the dialog to turn such text down.
    return true;
  }
  void ShowInformation(const std::string&) override {}
  void SetClipboardText(const std::string&, const std::string&) override {}
  std::string ClipboardText() override { return {}; }
  bool ShowAsioSetup() override { return false; }
  uint64_t NowMs() const override { return 0; }
};

// sendEvent delivers before it returns, so a test can check the result on the next line. A move
// has no button of its own and reports the held ones in buttons, while a release passes none. The
// point may lie outside the target, as in a drag.
void Mouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
  const QPoint global = target->mapToGlobal(local);
  QMouseEvent event(type, QPointF(local), QPointF(global),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// Compares the whole label as UTF-8 and gives null when no button carries it.
QPushButton* Button(QWidget& dialog, const char* text) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == QString::fromUtf8(text)) return b;
  return nullptr;
}

TEST(ColorPickDialogTest, ControlsMoveTheChosenColourAndCancelRestoresIt) {
  TTypingHost host;
  TColorPick pick(host, 0x123456, nullptr);
  EXPECT_EQ(pick.windowTitle(), QStringLiteral("Color Picker"));
  EXPECT_EQ(pick.MasterText()->text(), QStringLiteral("$123456"));
  EXPECT_EQ(pick.SelectText()->text(), QStringLiteral("$123456"));

  // The field's top-right pixel is the base colour, its bottom row black.
  Mouse(pick.Field(), QEvent::MouseButtonPress, {255, 0}, Qt::LeftButton);
  EXPECT_EQ(pick.Picked(), 0x123456u);
  // Dragging to the bottom row gives black at any x. Only the chosen colour's text follows; the
  // master text keeps the starting colour.
  Mouse(pick.Field(), QEvent::MouseMove, {40, 255}, Qt::LeftButton);
  EXPECT_EQ(pick.Picked(), 0u);
  EXPECT_EQ(pick.SelectText()->text(), QStringLiteral("$000000"));
  EXPECT_EQ(pick.MasterText()->text(), QStringLiteral("$123456"));

  // A named colour: "FF0033 あか" is 0x3300FF.
  ASSERT_EQ(pick.Named()->count(), 51);
  EXPECT_EQ(pick.Named()->itemText(26), QStringLiteral("あか"));
  // Qt sends activated only for a user's choice, not when the index is set by code, so the signal
  // is emitted directly.
  pick.Named()->activated(26);
  EXPECT_EQ(pick.Picked(), 0x3300FFu);
  EXPECT_EQ(pick.Logic().Base(), 0x3300FFu);

  pick.WebLimit()->setChecked(true);
  EXPECT_TRUE(pick.Logic().WebLimit());

  // The input box starts with the chosen colour and reads BBGGRR.
  host.answer = "0000FF";
  pick.TypeButton()->click();
  EXPECT_EQ(host.asked, "3300FF");
  EXPECT_EQ(pick.Picked(), 0x0000FFu);
  host.answer = "no colour";
  // The text is no hexadecimal colour, so the choice stays at the 0x0000FF typed before.
  pick.TypeButton()->click();
  EXPECT_EQ(pick.Picked(), 0x0000FFu);

  // By now the choice has gone through black, 0x3300FF and 0x0000FF; Cancel must go back to the
  // constructor's colour, not to the previous step.
  Button(pick, TColorPickTexts::kCancel)->click();
  EXPECT_EQ(pick.result(), QDialog::Rejected);
  EXPECT_EQ(pick.Picked(), 0x123456u);
}

TEST(ColorPickDialogTest, ApplyKeepsTheChosenColourAndTheHueBarRebuildsTheField) {
  TTypingHost host;
  TColorPick pick(host, 0xFFFFFF, nullptr);
  Mouse(pick.HueBar(), QEvent::MouseButtonPress, {8, 0}, Qt::LeftButton);
  // Without the archive's picture the bar has no colours to pick, so these checks are left out.
  if (!pick.HueBar()->pixmap().isNull()) {  // the program archive is built beside the tests
    EXPECT_NE(pick.Logic().Base(), 0xFFFFFFu);
    EXPECT_EQ(pick.Picked(), 0xFFFFFFu);  // the hue bar leaves the chosen colour
  }
  Mouse(pick.Field(), QEvent::MouseButtonPress, {255, 0}, Qt::LeftButton);
  // The top-right pixel is the base colour, which depends on the hue bar's picture, so the value
  // is read here instead of being written as a constant.
  const uint32_t chosen = pick.Picked();
  Button(pick, TColorPickTexts::kApply)->click();
  EXPECT_EQ(pick.result(), QDialog::Accepted);
  EXPECT_EQ(pick.Picked(), chosen);
}

TEST(ColorPickDialogTest, EyedropperPicksThePixelUnderThePointer) {
  TTypingHost host;
  QWidget target;
  target.setAutoFillBackground(true);
  QPalette palette = target.palette();
  // The three channels differ, so a swap of red and blue would be noticed: the expected value is
  // 0x00EF9A12.
  palette.setColor(QPalette::Window, QColor(0x12, 0x9A, 0xEF));
  target.setPalette(palette);
  target.setGeometry(400, 300, 60, 40);
  target.show();
  TColorPick pick(host, 0, nullptr);
  pick.move(0, 0);
  pick.show();
  ASSERT_TRUE(pick.PickButton()->isEnabled());
  EXPECT_TRUE(pick.PickNote()->isHidden());
  // Lets the pending show and paint events run before a pixel is read from the screen.
  QApplication::processEvents();

  QWidget* button = pick.PickButton();
  Mouse(button, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
  // During a drag the pressed button goes on receiving the moves, so the target's centre is given
  // in the button's coordinates. Mouse turns it back into the global point, 430, 320 for this
  // geometry.
  const QPoint over = button->mapFromGlobal(target.mapToGlobal(QPoint(30, 20)));
  Mouse(button, QEvent::MouseMove, over, Qt::LeftButton);
  Mouse(button, QEvent::MouseButtonRelease, over, Qt::NoButton);
  EXPECT_EQ(pick.Picked(), RGBColour(0x12, 0x9A, 0xEF));
  EXPECT_EQ(pick.Logic().Base(), RGBColour(0x12, 0x9A, 0xEF));  // built again on release
}

TEST(ColorPickDialogTest, SonarSwatchOpensThePicker) {
  // The records are global, so they are kept here and put back at the end for the other tests.
  const TVisINI saved = VisINI;
  PlainUiHost host;
  host.SetQuiet(true);
  TVisSetupDialog dialog(host, "", nullptr);
  TVisSetupValues v = dialog.Values();
  v.BaseColour = 0xC0C0FF;
  dialog.SetValues(v);
  auto* swatch = dialog.findChild<QLabel*>("BaseColor");
  ASSERT_NE(swatch, nullptr);
  // The same colour is chosen in both rounds: accepting must carry 0xFFFFFF into the setup values,
  // rejecting must leave 0xC0C0FF.
  for (bool apply : {true, false}) {
    // The picker is modal, so the release sent below returns only after it closes. The timer must
    // be queued beforehand; it fires inside the picker's own event loop and closes it.
    QTimer::singleShot(0, [apply] {
      auto* pick = qobject_cast<TColorPick*>(QApplication::activeModalWidget());
      ASSERT_NE(pick, nullptr);
      EXPECT_EQ(pick->Logic().Master(), 0xC0C0FFu);
      pick->Named()->activated(45);  // "FFFFFF まっ白"
      if (apply) {
        pick->accept();
      } else {
        pick->reject();
      }
    });
    Mouse(swatch, QEvent::MouseButtonRelease, {4, 4}, Qt::NoButton);
    EXPECT_EQ(dialog.Values().BaseColour, apply ? 0xFFFFFFu : 0xC0C0FFu) << apply;
    // Sets the starting colour again, since the accepted round has changed it.
    v.BaseColour = 0xC0C0FF;
    dialog.SetValues(v);
  }
  VisINI = saved;
}

}  // namespace
}  // namespace hibiki::app
