// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MXDRVConfigDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/FolderDialog.h"
#include "app/ProgramTranslator.h"
#include "util/UiHost.h"

namespace hibiki::app {
namespace {

QString U(const char* text) { return UiText(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The host is kept by reference for messages and the folder dialog, so it must outlive this
// window.
TMXDRVConfigDialog::TMXDRVConfigDialog(IUiHost& host, const std::string& settingsFile,
                                       QWidget* parent)
    : QDialog(parent), host_(host) {
  using C = TMXDRVConfig;
  setWindowTitle(U(C::kCaption));
  // The default chooser, set before any button can be pressed. ChoosePdxFolder calls it through
  // the member, so SetFolderChooser can replace it at any time.
  chooseFolder_ = [this](const QString& caption, const QString& start) {
    return ChooseFolder(host_, caption, start, this);
  };
  auto* layout = new QVBoxLayout(this);

  auto* kagura = new QGroupBox(U(C::kKaguraGroup), this);
  auto* kg = new QGridLayout(kagura);
  marcuryVolume_ = new QLineEdit(kagura);
  marcuryVolume_->setToolTip(U(C::kMarcuryVolumeHint));
  marcuryVolume_->setMaximumWidth(100);
  auto* volumeLabel = new QLabel(U(C::kMarcuryVolumeLabel), kagura);
  volumeLabel->setBuddy(marcuryVolume_);
  kg->addWidget(volumeLabel, 0, 0);
  kg->addWidget(marcuryVolume_, 0, 1);
  kg->addWidget(new QLabel(U(C::kMarcuryVolumeRange), kagura), 0, 2);
  adpcmSrcMode_ = new QComboBox(kagura);
  // The position in this list is the stored mode value: the third item is mode 2. Reordering the
  // items would change what existing settings mean.
  for (const char* item : C::kAdpcmSrcModeItems) adpcmSrcMode_->addItem(U(item));
  adpcmSrcMode_->setToolTip(U(C::kAdpcmSrcModeHint));
  auto* modeLabel = new QLabel(U(C::kAdpcmSrcModeLabel), kagura);
  modeLabel->setBuddy(adpcmSrcMode_);
  kg->addWidget(modeLabel, 1, 0);
  kg->addWidget(adpcmSrcMode_, 1, 1, 1, 2);
  pdxPath_ = new QLineEdit(kagura);
  // The path cannot be typed; it changes through ChoosePdxFolder or SetFields.
  pdxPath_->setReadOnly(true);
  pdxPath_->setFocusPolicy(Qt::ClickFocus);  // Tab reaches its "..." button, the label's buddy
  pdxPath_->setToolTip(U(C::kPdxPathHint));
  pdxPathBtn_ = new QPushButton(QStringLiteral("..."), kagura);
  pdxPathBtn_->setToolTip(U(C::kPdxPathHint));
  auto* pathLabel = new QLabel(U(C::kPdxPathLabel), kagura);
  pathLabel->setBuddy(pdxPathBtn_);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(pdxPath_, 1);
  pathRow->addWidget(pdxPathBtn_);
  kg->addWidget(pathLabel, 2, 0);
  kg->addLayout(pathRow, 2, 1, 1, 2);
  kg->setColumnStretch(2, 1);
  layout->addWidget(kagura);

  auto* mxdrvg = new QGroupBox(U(C::kMXDRVgGroup), this);
  auto* mg = new QGridLayout(mxdrvg);
  enabled_ = new QCheckBox(U(C::kEnabledText), mxdrvg);
  enabled_->setToolTip(U(C::kEnabledHint));
  usePCM8_ = new QCheckBox(U(C::kUsePCM8Text), mxdrvg);
  usePCM8_->setToolTip(U(C::kUsePCM8Hint));
  mg->addWidget(enabled_, 0, 0, 1, 3);
  mg->addWidget(usePCM8_, 1, 0, 1, 3);
  mdxBufMax_ = new QLineEdit(mxdrvg);
  pdxBufMax_ = new QLineEdit(mxdrvg);
  auto* mdxLabel = new QLabel(U(C::kMdxBufMaxLabel), mxdrvg);
  mdxLabel->setBuddy(mdxBufMax_);
  auto* pdxLabel = new QLabel(U(C::kPdxBufMaxLabel), mxdrvg);
  pdxLabel->setBuddy(pdxBufMax_);
  mg->addWidget(mdxLabel, 2, 0);
  mg->addWidget(mdxBufMax_, 2, 1);
  mg->addWidget(new QLabel(U(C::kBufferUnit), mxdrvg), 2, 2);
  mg->addWidget(pdxLabel, 3, 0);
  mg->addWidget(pdxBufMax_, 3, 1);
  mg->addWidget(new QLabel(U(C::kBufferUnit), mxdrvg), 3, 2);
  mg->setColumnStretch(2, 1);
  layout->addWidget(mxdrvg);

  layout->addWidget(new QLabel(U(C::kNoRestartNote), this));
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // fixed dialog border

  // Each call puts its second widget right after its first, so the chain has to be built from
  // front to back. pdxPath_ is left out because Tab does not stop there.
  setTabOrder(marcuryVolume_, adpcmSrcMode_);
  setTabOrder(adpcmSrcMode_, pdxPathBtn_);
  setTabOrder(pdxPathBtn_, enabled_);
  setTabOrder(enabled_, usePCM8_);
  setTabOrder(usePCM8_, mdxBufMax_);
  setTabOrder(mdxBufMax_, pdxBufMax_);
  setTabOrder(pdxBufMax_, ok_);
  setTabOrder(ok_, cancel_);

  // Goes to the accept override below, so the fields are checked before the window closes.
  connect(ok_, &QPushButton::clicked, this, &TMXDRVConfigDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &TMXDRVConfigDialog::reject);
  connect(pdxPathBtn_, &QPushButton::clicked, this, &TMXDRVConfigDialog::ChoosePdxFolder);

  // Comes last because the mode can only be selected once the combo box has its items.
  SetFields(TMXDRVConfig::Open(settingsFile));
}

// Gives the volume and the buffer sizes as typed, without parsing them; judging them is left to
// TMXDRVConfig::Accept. A field left blank comes out as an empty string.
TMXDRVConfigFields TMXDRVConfigDialog::Fields() const {
  TMXDRVConfigFields f;
  f.marcuryVolume = marcuryVolume_->text().toStdString();
  // -1 when no item is selected.
  f.adpcmSrcMode = adpcmSrcMode_->currentIndex();
  f.mxdrvgEnabled = enabled_->isChecked();
  f.mxdrvgUsePCM8 = usePCM8_->isChecked();
  f.mdxBufMax = mdxBufMax_->text().toStdString();
  f.pdxBufMax = pdxBufMax_->text().toStdString();
  f.pdxPath = pdxPath_->text().toStdString();
  return f;
}

// The counterpart of Fields: reading back right after it gives the same values, as long as the
// mode is one of the list's items and the texts fit on one line. No handler listens to these
// controls, so filling them stores nothing. An index the list does not have clears the selection.
void TMXDRVConfigDialog::SetFields(const TMXDRVConfigFields& f) {
  marcuryVolume_->setText(Q(f.marcuryVolume));
  adpcmSrcMode_->setCurrentIndex(f.adpcmSrcMode);
  enabled_->setChecked(f.mxdrvgEnabled);
  usePCM8_->setChecked(f.mxdrvgUsePCM8);
  mdxBufMax_->setText(Q(f.mdxBufMax));
  pdxBufMax_->setText(Q(f.pdxBufMax));
  pdxPath_->setText(Q(f.pdxPath));
}

// An empty warning means the settings were accepted, and only then does the window close.
// Otherwise the message is shown and the window stays open with the entries as typed, so the user
// can correct them and press OK again.
void TMXDRVConfigDialog::accept() {
  const std::string warning = TMXDRVConfig::Accept(Fields());
  if (!warning.empty()) {
    host_.ShowMessage(warning, TMXDRVConfig::kCaption);
    return;
  }
  QDialog::accept();
}

// The chooser starts at the folder now shown. An empty answer means cancelled and keeps the old
// path, so this button can replace a path but not clear it. The new path is only shown here; it is
// passed on when OK is pressed.
void TMXDRVConfigDialog::ChoosePdxFolder() {
  const QString chosen = chooseFolder_(U(TMXDRVConfig::kPdxFolderDialogCaption), pdxPath_->text());
  if (!chosen.isEmpty()) pdxPath_->setText(chosen);
}

}  // namespace hibiki::app
