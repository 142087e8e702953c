// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MppSetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/ProgramTranslator.h"
#include "convert/Mp3Encoder.h"

namespace hibiki::app {
namespace {

// Shows a copy of the conversion settings in a form and writes the fields back into that copy when
// they are stored. Show fills the fields from a setting and Store reads them back, so the two must
// cover the same fields. Most list boxes save their position as the value, which makes the order
// of their entries part of the stored format. FormatChosen turns to the page that belongs to the
// chosen output format, and messages and questions go through replaceable functions where these
// are set.
QString BitRateText(int index, bool marks) {
  const int kbps = Mp3BitRate(index);
  QString text = QString("%1kbit/s").arg(kbps, 3);
  if (marks && index == 8) text += UiText("(普通)");
  if (marks && index == 9) text += UiText("(綺麗)");
  return text;
}

// Makes 14 entries, positions 0 to 13, each at the position of its bit rate index, so
// currentIndex() can be stored as it is. The two quality remarks at 8 and 9 are added only when
// marks is set.
QComboBox* BitRates(QWidget* parent, bool marks) {
  auto* box = new QComboBox(parent);
  for (int i = 0; i <= 13; ++i) box->addItem(BitRateText(i, marks));
  return box;
}

// The entries keep the order given. Callers that store the position rely on it, so a new entry
// belongs at the end unless saved settings are converted.
QComboBox* Choices(QWidget* parent, std::initializer_list<const char*> items) {
  auto* box = new QComboBox(parent);
  for (const char* item : items) box->addItem(UiText(item));
  return box;
}

}  // namespace

// The settings are copied, so the caller's own stay as they were until it fetches Settings(). The
// encoder is kept by reference and must outlive the dialog.
TMppSetupDialog::TMppSetupDialog(const TMPPSetting& settings, const Tmp3enc& mp3, QWidget* parent)
    : QDialog(parent), settings_(settings), mp3_(mp3) {
  setWindowTitle(QStringLiteral("SetMPP"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  volume_ = new QLineEdit(this);
  loops_ = new QLineEdit(this);
  fade_ = new QCheckBox(UiText("指定したループ回数でフェードアウト"), this);
  dsp_ = new QCheckBox(UiText("Enhancerエフェクトを適用する"), this);
  stems_ = new QCheckBox(UiText("チャンネルごとのファイルも作る"), this);
  head_ = new QLineEdit(this);
  tail_ = new QLineEdit(this);
  // The rate is not stored as a position: MppRatePosition and MppRateAt convert between this
  // list's order and the rate in Hz, so all three have to agree.
  rate_ = Choices(this, {"22050Hz", "44100Hz", "48000Hz", "96000Hz"});
  // The position is the FileFormat value itself: 0 Wave, 1 MP3, 2 FLAC, 3 Ogg Opus. The
  // comparisons with 1 in this file mean MP3.
  format_ = Choices(this, {"Wave", "MP3", "FLAC", "Ogg Opus"});
  form->addRow(UiText("ボリューム"), volume_);
  form->addRow(UiText("ループ回数"), loops_);
  form->addRow(fade_);
  form->addRow(dsp_);
  form->addRow(stems_);
  auto* blanks = new QHBoxLayout;
  blanks->addWidget(new QLabel(UiText("先端"), this));
  blanks->addWidget(head_);
  blanks->addWidget(new QLabel(UiText("終端"), this));
  blanks->addWidget(tail_);
  blanks->addWidget(new QLabel(UiText("ms (1/1000秒単位)"), this));
  form->addRow(UiText("無音時間"), blanks);
  form->addRow(UiText("出力周波数"), rate_);
  form->addRow(UiText("出力フォーマット"), format_);
  layout->addLayout(form);

  pages_ = new QTabWidget(this);
  auto* wave = new QLabel(UiText("設定項目はありません。"), this);
  pages_->addTab(wave, QStringLiteral("Wave"));
  auto* mp3Page = new QWidget(this);
  auto* mp3Form = new QFormLayout(mp3Page);
  mp3Form->addRow(UiText("LAMEのバージョン"),
                  new QLabel(QString::fromStdString(mp3.VersionText()), mp3Page));
  bitRate_ = BitRates(mp3Page, true);
  mp3Form->addRow(UiText("ビットレートクォリティ"), bitRate_);
  // For show only: always ticked, disabled and not kept in a member, so Store never reads it.
  auto* cpu = new QCheckBox(UiText("CPU拡張機能を使う(MMX,3DNow!,KNI等)"), mp3Page);
  cpu->setChecked(true);
  cpu->setEnabled(false);
  mp3Form->addRow(cpu);
  processors_ = Choices(mp3Page, {"0", "1", "2", "3", "4", "5", "6", "7", "8"});
  mp3Form->addRow(UiText("インストールされているCPUの数"), processors_);
  mode_ = Choices(
      mp3Page, {"ステレオ", "共包括ステレオ", "和差ステレオ", "強制モノラル", "デュアルチャネル"});
  mp3Form->addRow(UiText("出力形式"), mode_);
  threadLevel_ = Choices(mp3Page, {"Idle（最低レベル・推奨）", "Lowest", "Lower", "Normal（普通）",
                                   "Higher", "Highest", "TimeCritical（非推奨）"});
  mp3Form->addRow(UiText("スレッドレベル"), threadLevel_);
  lowPass_ = new QCheckBox(UiText("16KHzローパスフィルタを有効にする"), mp3Page);
  psycho_ = new QCheckBox(UiText("心理音響モデル演算を行う"), mp3Page);
  mp3Form->addRow(lowPass_);
  mp3Form->addRow(psycho_);
  auto* vbrGroup = new QGroupBox(QStringLiteral("VBRSetting"), mp3Page);
  auto* vbrForm = new QFormLayout(vbrGroup);
  vbr_ = new QCheckBox(UiText("VBRエンコード"), vbrGroup);
  vbrQuality_ = Choices(vbrGroup, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  vbrRange_ = new QCheckBox(UiText("可動範囲の制限"), vbrGroup);
  vbrLow_ = BitRates(vbrGroup, false);
  vbrHigh_ = BitRates(vbrGroup, false);
  vbrForm->addRow(vbr_);
  vbrForm->addRow(UiText("クオリティレベル設定"), vbrQuality_);
  vbrForm->addRow(vbrRange_);
  vbrForm->addRow(UiText("最低"), vbrLow_);
  vbrForm->addRow(UiText("最高"), vbrHigh_);
  mp3Form->addRow(vbrGroup);
  pages_->addTab(mp3Page, QStringLiteral("MP3"));
  // Connected before the first Show, which relies on this signal to enable or grey out the VBR
  // fields. Greyed fields keep their values, and Store still saves them.
  connect(vbr_, &QCheckBox::toggled, this, [this](bool on) {
    for (QWidget* w : {static_cast<QWidget*>(vbrQuality_), static_cast<QWidget*>(vbrRange_),
                       static_cast<QWidget*>(vbrLow_), static_cast<QWidget*>(vbrHigh_)})
      w->setEnabled(on);
  });
  layout->addWidget(pages_);
  auto* normalise = new QGroupBox(UiText("ピーク値"), this);
  auto* normaliseRow = new QHBoxLayout(normalise);
  for (const char* text : {"ノーマライズしない", "自動ノーマライズ", "手動ノーマライズ"})
    normaliseRow->addWidget(new QLabel(UiText(text), normalise));
  // The whole group is disabled and has no counterpart in Show or Store.
  normalise->setEnabled(false);
  normalise->setToolTip(QStringLiteral("not available"));
  layout->addWidget(normalise);

  auto* buttons = new QHBoxLayout;
  auto* store = new QPushButton(UiText("保存"), this);
  auto* discard = new QPushButton(UiText("破棄"), this);
  auto* reset = new QPushButton(UiText("初期化"), this);
  store->setDefault(true);
  // The dialog closes only if Store accepted the fields; after a refusal it stays open with
  // everything as it was typed.
  connect(store, &QPushButton::clicked, this, [this] {
    if (Store()) accept();
  });
  connect(discard, &QPushButton::clicked, this, &QDialog::reject);
  // Only the fields are reset to a default-made TMPPSetting. settings_ is not touched until Store,
  // so discarding after a reset still leaves the old values.
  connect(reset, &QPushButton::clicked, this, [this] {
    const bool yes = askConfirm ? askConfirm("設定を初期化してもよろしいですか？")
                                : QMessageBox::question(
                                      this, QStringLiteral("Hibiki"),
                                      UiText("設定を初期化してもよろしいですか？"),
                                      QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    if (yes) Show(TMPPSetting{});
  });
  buttons->addWidget(store);
  buttons->addWidget(discard);
  buttons->addWidget(reset);
  layout->addLayout(buttons);
  Show(settings_);
  // Connected after Show, so opening the dialog with MP3 already set does not bring up the encoder
  // warning. That is also why Show picks the page itself.
  connect(format_, &QComboBox::currentIndexChanged, this, &TMppSetupDialog::FormatChosen);
}

void TMppSetupDialog::Message(const std::string& text) {
  if (showMessage)
    showMessage(text);
  else
    QMessageBox::warning(this, QStringLiteral("Hibiki"), QString::fromStdString(text));
}

// Only MP3 has a page of its own; the other formats share page 0, which says there is nothing to
// set. If the encoder is not available, the user is warned and page 0 is shown, while the format
// box itself is left alone.
void TMppSetupDialog::FormatChosen(int format) {
  if (format == 1 && !mp3_.Available()) {
    Message(Tmp3enc::kVersionWarning);
    pages_->setCurrentIndex(0);
    return;
  }
  pages_->setCurrentIndex(format == 1 ? 1 : 0);
}

// Numbers from the settings are brought into each list's range, so a damaged value cannot leave a
// box without a selection: a bit rate of 20 becomes 13, a quality of -1 becomes 0.
void TMppSetupDialog::Show(const TMPPSetting& s) {
  volume_->setText(QString::number(s.TotalVolume));
  loops_->setText(QString::number(s.LoopMax));
  fade_->setChecked(s.UseFadeout);
  dsp_->setChecked(s.EnableDSP);
  stems_->setChecked(s.Stems);
  head_->setText(QString::number(s.StartBlankTime));
  tail_->setText(QString::number(s.EndBlankTime));
  rate_->setCurrentIndex(MppRatePosition(s.PCMRate));
  // An unknown format falls back to Wave instead of the nearest entry: 7 gives 0, where clamping
  // would give 3, Ogg Opus.
  format_->setCurrentIndex(s.FileFormat >= 0 && s.FileFormat <= 3 ? s.FileFormat : 0);
  bitRate_->setCurrentIndex(std::clamp(s.MP3BitRate, 0, 13));
  processors_->setCurrentIndex(std::clamp(s.MP3Processors, 0, 8));
  mode_->setCurrentIndex(std::clamp(s.MP3EncordType, 0, 4));
  threadLevel_->setCurrentIndex(std::clamp(s.MP3ThreadLevel, 0, 6));
  lowPass_->setChecked(s.MP3LPFEnabled);
  psycho_->setChecked(s.MP3PsyAnalizeEnabled);
  // Qt sends toggled only on a real change. With VBR off and the box already clear, a plain
  // setChecked(false) would send nothing and leave the VBR fields enabled; going through true
  // first makes sure the signal comes.
  vbr_->setChecked(!s.MP3VBREnabled);  // toggled below, so the enabling follows
  vbr_->setChecked(s.MP3VBREnabled);
  vbrQuality_->setCurrentIndex(std::clamp(s.MP3VBRQuality, 0, 9));
  vbrRange_->setChecked(s.MP3BitrateEnabled);
  vbrLow_->setCurrentIndex(std::clamp(s.MP3VBRBitrateLow, 0, 13));
  vbrHigh_->setCurrentIndex(std::clamp(s.MP3VBRBitrateHigh, 0, 13));
  pages_->setCurrentIndex(s.FileFormat == 1 ? 1 : 0);
}

// The refusal is tested before the first assignment, so settings_ is either replaced field by
// field as a whole or not changed at all.
bool TMppSetupDialog::Store() {
  const int32_t format = format_->currentIndex();
  const int32_t rate = MppRateAt(rate_->currentIndex());
  if (MppRefusesMp3Rate(format, rate)) {
    Message(kMp3At96kText);
    return false;
  }
  TMPPSetting& s = settings_;
  // The typed texts are turned into numbers by the core's Mpp functions, not here, so this dialog
  // sets no limits of its own.
  s.TotalVolume = MppVolumeFromText(volume_->text().toStdString());
  s.LoopMax = MppLoopMaxFromText(loops_->text().toStdString());
  s.UseFadeout = fade_->isChecked();
  s.EnableDSP = dsp_->isChecked();
  s.Stems = stems_->isChecked();
  s.StartBlankTime = MppBlankFromText(head_->text().toStdString());
  s.EndBlankTime = MppBlankFromText(tail_->text().toStdString());
  s.PCMRate = rate;
  s.FileFormat = format;
  // What is saved is the position, not the rate in kbit/s: the ninth entry is stored as 8. The
  // same goes for the two VBR limits below.
  s.MP3BitRate = bitRate_->currentIndex();
  s.MP3Processors = processors_->currentIndex();
  s.MP3EncordType = mode_->currentIndex();
  s.MP3ThreadLevel = threadLevel_->currentIndex();
  s.MP3LPFEnabled = lowPass_->isChecked();
  s.MP3PsyAnalizeEnabled = psycho_->isChecked();
  s.MP3VBREnabled = vbr_->isChecked();
  s.MP3VBRQuality = vbrQuality_->currentIndex();
  s.MP3BitrateEnabled = vbrRange_->isChecked();
  s.MP3VBRBitrateLow = vbrLow_->currentIndex();
  s.MP3VBRBitrateHigh = vbrHigh_->currentIndex();
  return true;
}

}  // namespace hibiki::app
