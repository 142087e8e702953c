// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VisSetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/ColorPickDialog.h"
#include "app/ProgramTranslator.h"

namespace hibiki::app {
namespace {

// Builds a four-page settings dialog and moves its values between the controls and logic_. The
// constructor creates and connects the controls, then fills them from logic_.Open(). Values() and
// SetValues() translate between the controls and one value struct, and the default buttons work
// through that pair. The base colour has no control that holds it, so it lives in colour_; after a
// change to it or to the morph slider, RefreshSonar must run to bring labels, swatch and strip up
// to date. Saving hands over all values, cancelling just the current page.
QString U(const char* text) { return UiText(text); }
// Red is in the lowest byte: 0xFF8040 gives red 64, green 128 and blue 255.
QColor ColourOf(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QCheckBox* Box(const char* text, QWidget* parent, const char* hint = nullptr) {
  auto* box = new QCheckBox(U(text), parent);
  if (hint != nullptr) box->setToolTip(U(hint));
  return box;
}

}  // namespace

TVisSetupDialog::TVisSetupDialog(IUiHost& host, const std::string& settingsFile, QWidget* parent)
    : QDialog(parent, Qt::Tool),
      host_(host),
      logic_(host, settingsFile),
      pages_(new QTabWidget(this)) {
  setWindowTitle(U(TVisSetupLogic::kCaption));
  setMinimumSize(416, 248);

  // "全般設定"
  auto* general = new QWidget(pages_);
  alreadyRefresh_ = Box("非アクティブ時にも描画する", general,
                        "他の作業中でも描画を続行するかどうかの設定です。");
  effectUse_ = Box("画面エフェクトを使用する", general,
                   "グラフィックイコライザー等の画面装飾を使用するかどうかの設定です。");
  gradEnabled_ = Box("キーボードグラフィックを表示する", general,
                     "キーボードグラフィックの画面装飾を使用するかどうかの設定です。");
  frames_ = new QComboBox(general);
  // Values() reports the position in this list, not the number shown, so the items must stay in
  // the order of kFrameChoices.
  for (int32_t f : TVisSetupLogic::kFrameChoices) frames_->addItem(QString::number(f));
  frames_->setToolTip(
      U("スペアナ、ボリューム、キーボードのエフェクトを１秒当たり指定枚数だけ描画します。"));
  fft_ = new QComboBox(general);
  // Item 0 shows 1, so the shown number is the item index plus one.
  for (int32_t n = 1; n <= TVisSetupLogic::kFftChoices; ++n) fft_->addItem(QString::number(n));
  fft_->setToolTip(U("描画フレームに対し、指定されたフレーム数だけFFT解析を省きます。"));
  {
    auto* layout = new QVBoxLayout(general);
    layout->addWidget(alreadyRefresh_);
    layout->addWidget(effectUse_);
    layout->addWidget(gradEnabled_);
    auto* form = new QFormLayout;
    form->addRow(U("画面エフェクト秒間フレーム"), frames_);
    form->addRow(U("FFTアナライザー解析間引き"), fft_);
    layout->addLayout(form);
    layout->addStretch();
  }

  // "キーボード"
  auto* keyboard = new QWidget(pages_);
  useFadeout_ = Box("発音中ノート表示でフェードアウトエフェクトを使う。", keyboard);
  draw9to16_ = Box("9～16トラック(MXDRVではADPCM部)を1～8トラックに重ねて描画する。", keyboard);
  realKeys_ = Box("真面目に鍵盤を描画する。（少し重いです）", keyboard);
  auto* keyboardDefaults = new QPushButton(U("デフォルト値に戻す"), keyboard);
  {
    auto* layout = new QVBoxLayout(keyboard);
    layout->addWidget(useFadeout_);
    layout->addWidget(draw9to16_);
    layout->addWidget(realKeys_);
    layout->addStretch();
    layout->addWidget(keyboardDefaults, 0, Qt::AlignRight);
  }

  // "スペアナ"
  auto* speana = new QWidget(pages_);
  auto group = [speana](const char* title, std::initializer_list<QWidget*> items) {
    auto* box = new QGroupBox(U(title), speana);
    auto* layout = new QVBoxLayout(box);
    for (QWidget* item : items) {
      // Moves the control from the page into its box. The label made for "Scroll" comes without a
      // parent and gets its owner here.
      item->setParent(box);
      layout->addWidget(item);
    }
    return box;
  };
  waveAntialias_ = Box("アンチエイリアスと太線化", speana);
  waveZero_ = Box("０アジャスト検索する", speana);
  barDouble_ = Box("横描画を倍密度にする", speana);
  lineAntialias_ = Box("アンチエイリアスと太線化", speana);
  {
    auto* layout = new QGridLayout(speana);
    layout->addWidget(group("Wave", {waveAntialias_, waveZero_}), 0, 0);
    layout->addWidget(group("Bar", {barDouble_}), 0, 1);
    layout->addWidget(group("Line", {lineAntialias_}), 1, 0);
    layout->addWidget(group("Scroll", {new QLabel(U("設定項目はありません。"))}), 1, 1);
    layout->setRowStretch(2, 1);
  }

  // "ソナー"
  auto* sonar = new QWidget(pages_);
  sonarAntialias_ = Box("簡易アンチエイリアスと太線化、加色合成をする。", sonar);
  colourLabel_ = new QLabel(sonar);
  swatch_ = new QLabel(sonar);
  swatch_->setFixedSize(32, 32);
  swatch_->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so eventFilter() watches the swatch for the mouse.
  swatch_->installEventFilter(this);
  morphLabel_ = new QLabel(sonar);
  morph_ = new QSlider(Qt::Horizontal, sonar);
  // Must come before SetValues(), as the slider clamps a value to the range it has at that moment.
  morph_->setRange(0, TVisSetupLogic::kMorphMax);
  strip_ = new QLabel(sonar);
  strip_->setFixedSize(TVisSetupLogic::kStripWidth, TVisSetupLogic::kStripHeight);
  auto* sonarDefaults = new QPushButton(U("デフォルト値に戻す"), sonar);
  {
    auto* layout = new QGridLayout(sonar);
    layout->addWidget(sonarAntialias_, 0, 0, 1, 2);
    layout->addWidget(colourLabel_, 1, 0);
    layout->addWidget(swatch_, 1, 1);
    layout->addWidget(morphLabel_, 2, 0);
    layout->addWidget(morph_, 2, 1);
    layout->addWidget(new QLabel(U("カラーテスト"), sonar), 3, 0);
    layout->addWidget(strip_, 4, 0, 1, 2);
    layout->setRowStretch(5, 1);
    layout->addWidget(sonarDefaults, 6, 1, Qt::AlignRight);
  }

  // The tab order is also the meaning of the Page value, which Values() takes from the current
  // index, so it has to match kPageNames.
  pages_->addTab(general, U(TVisSetupLogic::kPageNames[0]));
  pages_->addTab(keyboard, U(TVisSetupLogic::kPageNames[1]));
  pages_->addTab(speana, U(TVisSetupLogic::kPageNames[2]));
  pages_->addTab(sonar, U(TVisSetupLogic::kPageNames[3]));

  auto* ok = new QPushButton(U("設定を保存する"), this);
  ok->setToolTip(U("変更を保存し、ウィンドウを閉じます。"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(U("変更を破棄する"), this);
  cancel->setToolTip(U("変更を破棄し、ウィンドウを閉じます。"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(buttons);

  // Accept and reject are virtual, so these connections reach the overrides below, which call
  // logic_ first.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Escape and the window's close button end in reject() as well.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(keyboardDefaults, &QPushButton::clicked, this, [this] {
    // Starts from what the controls show now, so that unsaved edits the defaults do not touch
    // survive.
    TVisSetupValues v = Values();
    TVisSetupLogic::KeyboardDefaults(v);
    SetValues(v);
  });
  connect(sonarDefaults, &QPushButton::clicked, this, [this] {
    TVisSetupValues v = Values();
    TVisSetupLogic::SonarDefaults(v);
    // SetValues() also redraws the swatch, the labels and the strip.
    SetValues(v);
  });
  // Runs while the slider is being dragged, so the strip follows it live.
  connect(morph_, &QSlider::valueChanged, this, [this] { RefreshSonar(); });

  // Each control carries the name of the setting it edits.
  const std::pair<QWidget*, const char*> names[] = {{alreadyRefresh_, "AlreadyRefresh"},
                                                    {effectUse_, "EffectUse"},
                                                    {gradEnabled_, "GradEnabled"},
                                                    {frames_, "AnalyzeFrame"},
                                                    {fft_, "AnalyzeFFT"},
                                                    {useFadeout_, "UseFadeout"},
                                                    {draw9to16_, "Draw9to16trk"},
                                                    {realKeys_, "RealKeys"},
                                                    {waveAntialias_, "WaveAntialias"},
                                                    {waveZero_, "WaveZeroAjust"},
                                                    {barDouble_, "BarDoubleSide"},
                                                    {lineAntialias_, "LineAntialias"},
                                                    {sonarAntialias_, "Antialias"},
                                                    {swatch_, "BaseColor"},
                                                    {morph_, "BaseColorMorph"}};
  for (const auto& [widget, name] : names) widget->setObjectName(QLatin1String(name));

  // Comes last because SetValues() uses every control and, through RefreshSonar(), the labels, the
  // swatch and the strip. A control still null here would crash.
  SetValues(logic_.Open());
}

// Reads the controls without checking or storing anything. A field added to the struct needs a
// line here and one in SetValues(), or the default buttons would reset it to its initial value.
TVisSetupValues TVisSetupDialog::Values() const {
  TVisSetupValues v;
  v.Page = pages_->currentIndex();
  v.AlreadyRefresh = alreadyRefresh_->isChecked();
  v.EffectUse = effectUse_->isChecked();
  v.GradEnabled = gradEnabled_->isChecked();
  v.FrameItem = frames_->currentIndex();
  v.FftItem = fft_->currentIndex();
  v.UseFadeout = useFadeout_->isChecked();
  v.Draw9to16trk = draw9to16_->isChecked();
  v.RealKeys = realKeys_->isChecked();
  v.WaveAntialias = waveAntialias_->isChecked();
  v.WaveZeroAjust = waveZero_->isChecked();
  v.BarDoubleSide = barDouble_->isChecked();
  v.LineAntialias = lineAntialias_->isChecked();
  v.SonarAntialias = sonarAntialias_->isChecked();
  v.BaseColour = colour_;
  v.Morph = morph_->value();
  return v;
}

void TVisSetupDialog::SetValues(const TVisSetupValues& v) {
  pages_->setCurrentIndex(v.Page);
  alreadyRefresh_->setChecked(v.AlreadyRefresh);
  effectUse_->setChecked(v.EffectUse);
  gradEnabled_->setChecked(v.GradEnabled);
  frames_->setCurrentIndex(v.FrameItem);
  fft_->setCurrentIndex(v.FftItem);
  useFadeout_->setChecked(v.UseFadeout);
  draw9to16_->setChecked(v.Draw9to16trk);
  realKeys_->setChecked(v.RealKeys);
  waveAntialias_->setChecked(v.WaveAntialias);
  waveZero_->setChecked(v.WaveZeroAjust);
  barDouble_->setChecked(v.BarDoubleSide);
  lineAntialias_->setChecked(v.LineAntialias);
  sonarAntialias_->setChecked(v.SonarAntialias);
  colour_ = v.BaseColour;
  // Keeps the slider from calling RefreshSonar() itself. The call below then runs once in each
  // case, also when only the colour changed and the slider would have sent no signal.
  const QSignalBlocker block(morph_);
  morph_->setValue(v.Morph);
  RefreshSonar();
}

QString TVisSetupDialog::MorphText() const { return morphLabel_->text(); }
QString TVisSetupDialog::ColourText() const { return colourLabel_->text(); }

void TVisSetupDialog::RefreshSonar() {
  morphLabel_->setText(QString::fromStdString(TVisSetupLogic::MorphLabel(morph_->value())));
  colourLabel_->setText(QString::fromStdString(TVisSetupLogic::BaseColourLabel(colour_)));
  QPixmap swatch(swatch_->size());
  swatch.fill(ColourOf(colour_));
  swatch_->setPixmap(swatch);
  // The callback returns a number from 0 to n - 1; the distribution includes both bounds, hence
  // the minus one, and n must be at least 1. Each draw advances random_, so the strip can look
  // different after a refresh with the same settings.
  const auto cells = TVisSetupLogic::TestStrip(colour_, morph_->value(), [this](int32_t n) {
    return std::uniform_int_distribution<int32_t>(0, n - 1)(random_);
  });
  QImage strip(TVisSetupLogic::kStripWidth, TVisSetupLogic::kStripHeight, QImage::Format_RGB32);
  for (int x = 0; x < strip.width(); ++x) {
    // Integer division maps a run of kStripCellWidth columns to one cell: with a width of 4,
    // columns 0 to 3 would take cell 0 and column 4 cell 1. The cells must therefore reach as far
    // as the last column. The colour is worked out once per column, then copied down.
    const QRgb rgb =
        ColourOf(cells[static_cast<size_t>(x / TVisSetupLogic::kStripCellWidth)]).rgb();
    for (int y = 0; y < strip.height(); ++y) strip.setPixel(x, y, rgb);
  }
  strip_->setPixmap(QPixmap::fromImage(strip));
}

void TVisSetupDialog::ChooseBaseColour() {
  // The picked colour stays in colour_; this class passes it to logic_ only in accept().
  colour_ = PickColour(host_, colour_, this);  // Cancel gives the starting colour back
  RefreshSonar();
}

bool TVisSetupDialog::eventFilter(QObject* watched, QEvent* event) {
  // Acts on the release of the left button over the filtered swatch. Returning true ends the event
  // there; everything else goes on to QDialog.
  if (watched == swatch_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    ChooseBaseColour();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TVisSetupDialog::accept() {
  // The values are read and handed over before the base class closes the dialog.
  logic_.Ok(Values());
  QDialog::accept();
}

void TVisSetupDialog::reject() {
  // Edits are dropped, but the logic still learns which page was open.
  logic_.Cancel(pages_->currentIndex());
  QDialog::reject();
}

}  // namespace hibiki::app
