// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/FolderDialog.h"
#include "app/ProgramTranslator.h"
#include "engine/devices/StreamOutputs.h"
#include "ui/core/HelpFile.h"
#include "util/ProgramFolders.h"
#include "util/SimpleDialog.h"
#include "util/Texts.h"
#include "util/UiHost.h"

namespace hibiki::app {
namespace {

// Builds the settings dialog's six tabs and moves the settings between their controls and logic_,
// which decides whether the dialog may close. The constructor creates the controls, names them and
// then fills them with SetValues(logic_.Open()); accept and reject read them back with Values and
// hand the result to logic_. The sample folders work differently: folders_ holds the real state,
// and RefreshFolderList redraws the list and its buttons after a change. The list font differs
// too: it is written straight to ListFontINI when chosen, without passing through Values.
QString U(const char* text) { return UiText(text); }

// The values of the setting Language and what the choice shows.
constexpr std::pair<const char*, const char*> kLanguageChoices[] = {
    {kLanguageAuto, "自動（ロケールに従う）"},
    {kLanguageJapanese, "日本語"},
    {kLanguageEnglish, "English"}};
// Kept as source text and translated where the play page is built, so it follows the language that
// is active when the dialog opens.
constexpr const char* kNormalizeText = "曲ごとの音量をそろえて再生する（ラウドネス正規化）";
constexpr const char* kNormalizeHint =
    "変換したときや最後まで再生したときに測った音量（EBU R128）をもとに、"
    "曲を -18 LUFS にそろえて再生します。まだ測っていない曲はそのまま再生し、"
    "最後まで再生したときに測ります。";
// For data such as paths, font names and typed numbers, which must reach the controls
// untranslated; U is for the dialog's own texts.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// Without a hint the tooltip stays empty, and the constructor then installs no status line filter
// on the box for it.
QCheckBox* Box(const char* text, QWidget* parent, const char* hint = nullptr) {
  auto* box = new QCheckBox(U(text), parent);
  if (hint != nullptr) box->setToolTip(U(hint));
  return box;
}

// Each line is looked up in the translation by itself and the results are joined afterwards, so
// the source strings must stay split the way the translation file has them.
QLabel* Note(std::initializer_list<const char*> lines, QWidget* parent) {
  QStringList text;
  for (const char* line : lines) text << U(line);
  auto* label = new QLabel(text.join(QLatin1Char('\n')), parent);
  label->setStyleSheet(QStringLiteral("color: #606060"));
  return label;
}

}  // namespace

TSetupDialog::TSetupDialog(IUiHost& host, const std::string& settingsFile, QWidget* parent)
    : QDialog(parent, Qt::Tool),
      host_(host),
      logic_(host, settingsFile),
      pages_(new QTabWidget(this)) {
  setWindowTitle(U(TSetupLogic::kCaption));
  setMinimumSize(645, 316);
  // The tab order is part of the data: Values returns the current tab's index as Page and
  // SetValues selects the tab by it. The index into kPageNames has to match as well, so a page put
  // in between shifts both.
  pages_->addTab(GeneralPage(), U(TSetupLogic::kPageNames[0]));
  pages_->addTab(OtherPage(), U(TSetupLogic::kPageNames[1]));
  pages_->addTab(PlayPage(), U(TSetupLogic::kPageNames[2]));
  pages_->addTab(FolderPage(), U(TSetupLogic::kPageNames[3]));
  pages_->addTab(SampleFolderPage(), U(TSetupLogic::kPageNames[4]));
  pages_->addTab(SpcPage(), U(TSetupLogic::kPageNames[5]));

  auto* help = new QPushButton(U("オンラインヘルプ"), this);
  auto* ok = new QPushButton(U("設定を保存する"), this);
  ok->setToolTip(U("変更を保存し、ウィンドウを閉じます。"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(U("変更を破棄する"), this);
  cancel->setToolTip(U("変更を破棄し、ウィンドウを閉じます。"));
  status_ = new QLabel(this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(help);
  buttons->addWidget(status_, 1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(buttons);
  connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
  // accept and reject are virtual, so these connections reach the overrides at the end of this
  // file and logic_ has its say. The Escape key takes the same way, since QDialog answers it with
  // reject().
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Each control carries the name of the setting it edits; a folder's "Find..."
  // that name + "/Find".
  const std::pair<QWidget*, const char*> names[] = {{splash_, "SplashScreen"},
                                                    {language_, "Language"},
                                                    {bufferSize_, "SoundlakeBufferSize"},
                                                    {serviceUrl_, "SoundlakeServiceURL"},
                                                    {delay_, "DSoundSafeTime"},
                                                    {priority_, "MainPriorityLevel"},
                                                    {useEsc_, "UseESC"},
                                                    {ank_, "UseAnk2to1byte"},
                                                    {titleFont_, "FontName"},
                                                    {loop_, "LoopMax"},
                                                    {dllProgress_, "DLLProgressLoad"},
                                                    {normalize_, "LoudnessNormalize"},
                                                    {fm55k_, "FMCalc55k"},
                                                    {interpolation_, "Interpolation"},
                                                    {loadInitAdpcm_, "LoadInitADPCM"},
                                                    {volumes_[0], "VolFM"},
                                                    {volumes_[1], "VolSSG"},
                                                    {volumes_[2], "VolRhythm"},
                                                    {volumes_[3], "VolADPCM"},
                                                    {volumes_[4], "VolPPZ"},
                                                    {pps_, "PPSUse"},
                                                    {ssgRhythm_, "RhythmWithSSGEffect"},
                                                    {pmd86_, "PMD86PCMMode"},
                                                    {ppz8_, "ADPCMPPZ8Emulate"},
                                                    {startFolder_, "drv"},
                                                    {catalogFolder_, "CatalogFilePath"},
                                                    {waveLocal_, "WaveLocalPath"},
                                                    {waveEqual_, "WaveLocalEqualMDXFolder"},
                                                    {waveNetwork_, "WaveNetworkPath"},
                                                    {defFolder_, "DefPath"},
                                                    {ym2608_, "PCMYM2608Path"},
                                                    {sampleList_, "PCMFMPPMDPath"},
                                                    {spcInt_, "IntMode"},
                                                    {dspPitch_, "DSPPitch"},
                                                    {songLength_, "DefaultSongLenSec"},
                                                    {fadeLength_, "DefaultFadeoutLenSec"},
                                                    {id666_, "EnabledID666Length"},
                                                    {dspOptions_[0], "DSPOpt_Analog"},
                                                    {dspOptions_[1], "DSPOpt_NoEcho"},
                                                    {dspOptions_[2], "DSPOpt_OldADPCMDecompress"},
                                                    {dspOptions_[3], "DSPOpt_SurroundSound"},
                                                    {dspOptions_[4], "DSPOpt_ReverseStereo"}};
  // The table holds the pointers that the page functions stored, so all pages must be built before
  // it. A control added to the table without being created would be used here through an unset
  // pointer.
  for (const auto& [widget, name] : names) {
    widget->setObjectName(QLatin1String(name));
    // A read-only edit is one that is filled by a chooser, and its parent holds exactly one push
    // button, the one that opens it. So catalogFolder_ gives its button the name
    // "CatalogFilePath/Find", and titleFont_ gives the change button "FontName/Find". A second
    // button under the same parent would make this search ambiguous.
    if (auto* edit = qobject_cast<QLineEdit*>(widget); edit != nullptr && edit->isReadOnly())
      if (auto* find = edit->parentWidget()->findChild<QPushButton*>())
        find->setObjectName(QLatin1String(name) + QStringLiteral("/Find"));
  }

  // Tab goes down the left column of the general page before its sound group,
  // and from the YM2608 folder down to the sample folder list below it.
  setTabOrder(bufferSize_, serviceUrl_);
  setTabOrder(serviceUrl_, delay_);
  // Found by the name that the loop above has just given it, so this must come after the loop.
  if (auto* ymFind = findChild<QPushButton*>(QStringLiteral("PCMYM2608Path/Find"))) {
    setTabOrder(ym2608_, ymFind);
    setTabOrder(ymFind, sampleList_);
  }
  // SampleFolderPage names this button itself, because sampleList_ is not a line edit and the loop
  // above finds no button for it.
  if (auto* add = findChild<QPushButton*>(QStringLiteral("PCMFMPPMDPath/Add"))) {
    setTabOrder(sampleList_, add);
    setTabOrder(add, deleteFolder_);
    setTabOrder(deleteFolder_, upFolder_);
    setTabOrder(upFolder_, downFolder_);
  }

  // The status line shows the hint of the control under the pointer.
  for (QWidget* child : findChildren<QWidget*>())
    if (!child->toolTip().isEmpty()) child->installEventFilter(this);

  // Comes last because SetValues writes to the controls of every page and to the volume labels.
  SetValues(logic_.Open());
}

TSetupDialog::~TSetupDialog() = default;

QWidget* TSetupDialog::GeneralPage() {
  auto* page = new QWidget(pages_);
  splash_ = Box("スプラッシュスクリーンを表示する。", page);
  language_ = new QComboBox(page);
  language_->setObjectName(QStringLiteral("language"));
  // The shown text is translated, but the setting's value travels as item data. Values and
  // SetValues use only the data, so the wording can change without touching stored settings.
  for (const auto& [value, text] : kLanguageChoices)
    language_->addItem(U(text), QString::fromLatin1(value));
  language_->setToolTip(
      U("メニュー、メッセージ、ダイアログの言語です。開いているウィンドウには次に開いたときから反映"
        "されます。"));
  auto* languageRow = new QHBoxLayout;
  languageRow->addWidget(new QLabel(U("表示言語"), page));
  languageRow->addWidget(language_);
  languageRow->addStretch();
  auto* listFont = new QPushButton(U("ファイルリストのフォント変更 (&F)"), page);
  connect(listFont, &QPushButton::clicked, this, [this] { ChooseListFont(); });
  bufferSize_ = new QComboBox(page);
  // Editable, so the listed sizes are only suggestions and Values takes whatever text stands in
  // the box.
  bufferSize_->setEditable(true);
  for (const char* size : TSetupLogic::kBufferSizes) bufferSize_->addItem(U(size));
  delay_ = new QComboBox(page);
  // Ten entries, 100 to 1000 in steps of 100. Values and SetValues exchange the index, not the
  // milliseconds: index 0 is 100 ms, index 4 is 500 ms and index 9 is 1000 ms. Changing the start
  // or the step changes what an index means to logic_.
  for (int ms = 100; ms <= 1000; ms += 100) delay_->addItem(QString::number(ms));
  delay_->setToolTip(
      U("小さい方が反応は良いですが、音飛びしやすくなります。大きいのはその逆です。"));
  priority_ = new QComboBox(page);
  for (const char* level : TSetupLogic::kPriorities) priority_->addItem(U(level));
  output_ = new QComboBox(page);
  // The constructor's name table has no entry for this box, so the name given here is the one it
  // keeps. Its entries are missing until SetValues lists the outputs.
  output_->setObjectName(QStringLiteral("output"));
  output_->setToolTip(UiText(kStreamOutputHint));

  auto* sound = new QGroupBox(U("音生成関連 (R)"), page);
  auto* soundForm = new QFormLayout(sound);
  soundForm->addRow(U("発音遅延時間(ms)"), delay_);
  soundForm->addRow(Note({"Hibiki再起動後から有効になります。"}, sound));
  soundForm->addRow(U("優先度"), priority_);
  soundForm->addRow(UiText(kStreamOutputLabel), output_);
  soundForm->addRow(Note(
      {"周波数やデバイスなどはF5メニュー、", "（D_OFFボタンの左）から設定して下さい。"}, sound));

  auto* buffer = new QHBoxLayout;
  buffer->addWidget(new QLabel(QStringLiteral("NetworkSocketBufferSize"), page));
  buffer->addWidget(bufferSize_);
  buffer->addWidget(new QLabel(QStringLiteral("byte"), page));
  buffer->addStretch();
  // The online catalog's address on a row of its own, wide enough to read.
  serviceUrl_ = new QLineEdit(page);
  serviceUrl_->setPlaceholderText(QStringLiteral("http://host:port/folder/"));
  serviceUrl_->setToolTip(
      U("#:\\ ドライブのオンラインカタログのアドレス (http:// または "
        "https://)。空なら接続しません。"));
  auto* service = new QHBoxLayout;
  auto* serviceLabel = new QLabel(U("Soundlake"), page);
  serviceLabel->setBuddy(serviceUrl_);
  service->addWidget(serviceLabel);
  service->addWidget(serviceUrl_, 1);

  auto* layout = new QGridLayout(page);
  layout->addWidget(splash_, 0, 0);
  layout->addWidget(listFont, 1, 0);
  layout->addLayout(buffer, 2, 0);
  layout->addWidget(Note({"ネットワーク通信のバッファ量設定ですが、", "機能、効果はわかりません。",
                          "通常は、標準値8192で使って下さい。"},
                         page),
                    3, 0);
  layout->addLayout(service, 4, 0);
  layout->addWidget(Note({"グラフィック関連の設定項目は移動しました。",
                          "VisSetボタンもしくはF7メニュー[3D]の中です。"},
                         page),
                    5, 0);
  layout->addWidget(
      Note({"DSPプラグイン [Enhancer]関連の", "設定項目はF5メニューに移動しました。"}, page), 6, 0);
  layout->addLayout(languageRow, 7, 0);
  // The sound group spans rows 0 to 7, next to the whole left column. A row added on the left
  // needs a larger span here and a higher stretch row below.
  layout->addWidget(sound, 0, 1, 8, 1);
  // Row 8 is empty and takes the spare height, which keeps the rows above it together at the top.
  layout->setRowStretch(8, 1);
  return page;
}

QWidget* TSetupDialog::OtherPage() {
  auto* page = new QWidget(pages_);
  auto* group = new QGroupBox(U("タイトル表示関連"), page);
  useEsc_ = Box("ESCシーケンス処理を行う。", group);
  ank_ = Box("全角英数を半角英数に変換する。", group);
  titleFont_ = new QLineEdit(group);
  // Read-only, so a name can only come from the font chooser. The constructor also relies on this
  // flag to find and name the change button.
  titleFont_->setReadOnly(true);
  titleFont_->installEventFilter(this);  // any key opens the font chooser
  auto* change = new QPushButton(U("変更"), group);
  connect(change, &QPushButton::clicked, this, [this] { ChooseTitleFont(); });
  auto* font = new QHBoxLayout;
  font->addWidget(new QLabel(U("表示フォント"), group));
  font->addWidget(titleFont_, 1);
  font->addWidget(change);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(useEsc_);
  groupLayout->addWidget(ank_);
  groupLayout->addLayout(font);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group);
  layout->addStretch();
  return page;
}

QWidget* TSetupDialog::PlayPage() {
  auto* page = new QWidget(pages_);
  loop_ = new QLineEdit(page);
  loop_->setToolTip(U("次の曲へ移るまでのループ数を設定します。"));
  // The constructor installs the same filter again because loop_ has a hint. Qt keeps one entry
  // per filter object, so a key still reaches eventFilter once.
  loop_->installEventFilter(this);  // the key filter
  auto* loop = new QHBoxLayout;
  loop->addWidget(new QLabel(U("ループ回数"), page));
  loop->addWidget(loop_);
  loop->addWidget(new QLabel(U("回"), page));
  loop->addStretch();
  normalize_ = new QCheckBox(UiText(kNormalizeText), page);
  normalize_->setToolTip(UiText(kNormalizeHint));

  auto* fmp = new QGroupBox(U("FMP/PMDエミュレート時のみ有効のオプション"), page);
  dllProgress_ = Box("必要になるまでライブラリを読み込まない", fmp);
  // Shown but not changeable, like loadInitAdpcm_ below. SetValues displays both settings, and
  // Values passes them back as they were loaded, through its copy of values_.
  dllProgress_->setEnabled(false);
  fm55k_ = Box("55kHzで音生成を行う（出力はmxdrvと同じ周波数）", fmp);
  interpolation_ = Box("pps/p86/ppzの変換処理で一次補完する", fmp);
  loadInitAdpcm_ = Box("再生する度にADPCMメモリをリセットする", fmp);
  loadInitAdpcm_->setEnabled(false);
  pps_ = Box("PPS", fmp, "PPSを鳴らすか、代わりにSSGリズムを鳴らすかの設定です。");
  ssgRhythm_ =
      Box("SSG+RHY", fmp, "SSGリズム(あるいはPPS)と同時にOPNAリズムを鳴らすかどうかの設定です。");
  pmd86_ = Box("PMD86->B2", fmp, "PMD86のPCM部をADPCM互換にするかどうかの設定です。");
  ppz8_ = Box("PPZ8EM", fmp, "ADPCMパートをPPZ8で再生するかどうかの設定です。");
  auto* sliders = new QGridLayout;
  // This order is the index used for volumes_, volumeLabels_ and VolumeSliders, and the
  // constructor's name table follows it too: 0 is FM and 4 is PPZ. All of them must change
  // together.
  const char* names[5] = {"FM", "SSG", "Rhythm", "ADPCM", "PPZ"};
  for (int i = 0; i < 5; ++i) {
    auto* slider = new QSlider(Qt::Vertical, fmp);
    slider->setRange(0, 255);
    // A vertical slider normally has its maximum at the top. Inverted, it has 0 at the top and 255
    // at the bottom; value() itself is not affected.
    slider->setInvertedAppearance(true);
    volumes_[static_cast<size_t>(i)] = slider;
    volumeLabels_[static_cast<size_t>(i)] = new QLabel(fmp);
    sliders->addWidget(new QLabel(U(names[i]), fmp), 0, i, Qt::AlignHCenter);
    sliders->addWidget(slider, 1, i, Qt::AlignHCenter);
    sliders->addWidget(volumeLabels_[static_cast<size_t>(i)], 2, i, Qt::AlignHCenter);
    // One move refreshes all five labels, so the handler reads every slider. It must not run
    // before the loop has filled volumes_; setRange above comes before the connection and leaves
    // the value at 0, so nothing is emitted early.
    connect(slider, &QSlider::valueChanged, this, [this] { RefreshVolumeLabels(); });
  }
  auto* options = new QVBoxLayout;
  for (QCheckBox* box : {dllProgress_, fm55k_, interpolation_, loadInitAdpcm_})
    options->addWidget(box);
  auto* switches = new QHBoxLayout;
  for (QCheckBox* box : {pps_, ssgRhythm_, pmd86_, ppz8_}) switches->addWidget(box);
  options->addLayout(switches);
  auto* fmpLayout = new QHBoxLayout(fmp);
  fmpLayout->addLayout(options, 1);
  fmpLayout->addLayout(sliders);

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(loop);
  layout->addWidget(normalize_);
  layout->addWidget(Note(
      {"メインウィンドウ右下のループ回数表示を、", "左/右クリックしても変更できます。"}, page));
  layout->addWidget(fmp);
  layout->addWidget(
      Note({"MXDRV関係の設定項目は、", "F5（サウンド）メニュー内に移動しました。"}, page));
  return page;
}

// Builds one row with a read-only path and its "Find..." button, and hands the edit back through
// the reference so that the caller's member points to it. chooserTitle is kept as a bare pointer
// until the button is clicked, so it must outlive the dialog; the callers pass string literals.
// With enabled false the button cannot be clicked and the title is not used, which is why the
// start folder can pass an empty one.
QWidget* TSetupDialog::FolderRow(QLineEdit*& edit, const char* chooserTitle, bool enabled,
                                 QWidget* parent) {
  auto* row = new QWidget(parent);
  edit = new QLineEdit(row);
  edit->setReadOnly(true);
  auto* find = new QPushButton(QStringLiteral("Find..."), row);
  find->setEnabled(enabled);
  // The click handler runs long after this call has returned, so it captures the edit's pointer by
  // value.
  QLineEdit* target = edit;
  connect(find, &QPushButton::clicked, this, [this, target, chooserTitle] {
    const QString chosen = ChooseFolder(host_, U(chooserTitle), target->text(), this);
    // An empty answer leaves the old path in place. Otherwise the path ends in exactly the slash
    // it needs: "/music/wav" becomes "/music/wav/", while "/music/wav/" stays as it is.
    if (!chosen.isEmpty())
      target->setText(chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/'));
  });
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit, 1);
  layout->addWidget(find);
  return row;
}

QWidget* TSetupDialog::FolderPage() {
  auto* page = new QWidget(pages_);
  auto* form = new QFormLayout(page);
  form->addRow(U("起動時標準フォルダ"), FolderRow(startFolder_, "", false, page));
  form->addRow(U("カタログ作成フォルダ"),
               FolderRow(catalogFolder_, "Catalogファイルフォルダ", true, page));
  form->addRow(U("Waveファイル保存フォルダ\n(HDDやFDD等からの再生時)"),
               FolderRow(waveLocal_, "HDD/FDDから再生したときのWaveファイルフォルダ", true, page));
  waveEqual_ = Box("元MDXファイルと同じフォルダに保存する。", page);
  form->addRow(QString(), waveEqual_);
  form->addRow(
      U("Waveファイル保存フォルダ\n(Soundlakeからの再生時)"),
      FolderRow(waveNetwork_, "Soundlakeから再生したときのWaveファイルフォルダ", true, page));
  form->addRow(U("曲データ初期フォルダ"),
               FolderRow(defFolder_, "曲データ初期フォルダ", true, page));
  form->addRow(
      QString(),
      Note({"￥キーを押した時に戻るフォルダ（よく聴くデータのある場所だと便利です）"}, page));
  return page;
}

QWidget* TSetupDialog::SampleFolderPage() {
  auto* page = new QWidget(pages_);
  // Only a view of folders_. The handlers below change folders_ first and then call
  // RefreshFolderList, which also sets which buttons are enabled.
  sampleList_ = new QListWidget(page);
  auto* add = new QPushButton(QStringLiteral("Find..."), page);
  deleteFolder_ = new QPushButton(QStringLiteral("Delete"), page);
  upFolder_ = new QPushButton(U("↑"), page);
  downFolder_ = new QPushButton(U("↓"), page);
  add->setObjectName(QStringLiteral("PCMFMPPMDPath/Add"));
  connect(add, &QPushButton::clicked, this, [this] { AddSampleFolder(); });
  connect(deleteFolder_, &QPushButton::clicked, this, [this] {
    // Anything but Yes keeps the folder. TQtUiHost answers No in quiet mode, so nothing is deleted
    // there without a user.
    if (host_.AskConfirmation(folders_.DeleteQuestion(), kMessageCaption, false) != Confirm::Yes)
      return;
    folders_.DeleteSelected();
    RefreshFolderList();
  });
  connect(upFolder_, &QPushButton::clicked, this, [this] {
    folders_.MoveUp();
    RefreshFolderList();
  });
  connect(downFolder_, &QPushButton::clicked, this, [this] {
    folders_.MoveDown();
    RefreshFolderList();
  });
  // itemClicked comes from the mouse only. The setCurrentRow call in RefreshFolderList therefore
  // does not lead back into this handler, although the list is rebuilt from within it.
  connect(sampleList_, &QListWidget::itemClicked, this, [this] {
    folders_.Selected = sampleList_->currentRow();
    RefreshFolderList();
  });
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {add, deleteFolder_, upFolder_, downFolder_}) buttons->addWidget(b);
  buttons->addWidget(Note({"複数指定時には、上にある", "フォルダから検索されます。"}, page));
  buttons->addStretch();
  auto* list = new QHBoxLayout;
  list->addWidget(sampleList_, 1);
  list->addLayout(buttons);
  auto* form = new QFormLayout(page);
  form->addRow(U("YM2608用PCM検索フォルダ"),
               FolderRow(ym2608_, "YM2608リズム音源用PCMファイルフォルダ", true, page));
  form->addRow(U("FMPPMD用PCM検索フォルダ"), list);
  return page;
}

QWidget* TSetupDialog::SpcPage() {
  auto* page = new QWidget(pages_);
  spcInt_ = new QComboBox(page);
  for (const char* mode : TSetupLogic::kSpcIntModes) spcInt_->addItem(U(mode));
  dspPitch_ = new QComboBox(page);
  for (const char* pitch : TSetupLogic::kDspPitches) dspPitch_->addItem(U(pitch));
  songLength_ = new QLineEdit(page);
  fadeLength_ = new QLineEdit(page);
  id666_ = Box("ID666内の曲長とフェードアウト長を有効にする", page);
  auto* dsp = new QGroupBox(U("DSPオプション"), page);
  auto* dspLayout = new QVBoxLayout(dsp);
  // The order fixes the indices of dspOptions_. Values, SetValues and the constructor's name table
  // use the same ones, from 0 for the analog option to 4 for reverse stereo.
  const char* options[5] = {"アナログシミュレート", "エコー無効", "古いADPCM展開コード",
                            "サラウンドサウンド", "リバースステレオ"};
  for (size_t i = 0; i < 5; ++i) {
    dspOptions_[i] = Box(options[i], dsp);
    dspLayout->addWidget(dspOptions_[i]);
  }
  // The row layout has no parent when it is returned; the form takes it over in addRow.
  auto withUnit = [page](QLineEdit* edit) {
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(new QLabel(U("秒"), page));
    row->addStretch();
    return row;
  };
  auto* form = new QFormLayout;
  form->addRow(U("CPUエクステンション"), new QLabel(U("CPU種別は自動判定になりました。"), page));
  form->addRow(U("周波数変換コード"), spcInt_);
  form->addRow(U("DSP基準ピッチ"), dspPitch_);
  form->addRow(U("既定曲長"), withUnit(songLength_));
  form->addRow(U("既定フェードアウト長"), withUnit(fadeLength_));
  form->addRow(QString(), id666_);
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(form, 1);
  layout->addWidget(dsp);
  return page;
}

// Reads the controls into a new record without checking them: number fields such as the loop count
// and the song length go out as typed text, and choices as indices. A setting added to the dialog
// needs a line here and one in SetValues, or an edit to it is lost.
TSetupValues TSetupDialog::Values() const {
  // Starts from the record that SetValues received, so fields that are not read below, such as
  // DLLProgressLoad and LoadInitADPCM, go back with their loaded values and not with defaults.
  TSetupValues v = values_;
  v.Page = pages_->currentIndex();
  v.SplashScreen = splash_->isChecked();
  v.Language = S(language_->currentData().toString());
  v.BufferSizeText = S(bufferSize_->currentText());
  // Blanks around a pasted address are dropped, so a field with nothing but blanks counts as
  // empty.
  v.ServiceURL = S(serviceUrl_->text().trimmed());
  v.DelayItem = delay_->currentIndex();
  v.PriorityItem = priority_->currentIndex();
  v.OutputName = S(output_->currentData().toString());
  v.UseESC = useEsc_->isChecked();
  v.UseAnk2to1byte = ank_->isChecked();
  v.TitleFontName = S(titleFont_->text());
  v.LoopText = S(loop_->text());
  v.FMCalc55k = fm55k_->isChecked();
  v.LoudnessNormalize = normalize_->isChecked();
  v.Interpolation = interpolation_->isChecked();
  for (size_t i = 0; i < 5; ++i) v.VolumeSliders[i] = volumes_[i]->value();
  v.PPSUse = pps_->isChecked();
  v.RhythmWithSSGEffect = ssgRhythm_->isChecked();
  v.PMD86PCMMode = pmd86_->isChecked();
  v.ADPCMPPZ8Emulate = ppz8_->isChecked();
  v.StartFolder = S(startFolder_->text());
  v.CatalogFolder = S(catalogFolder_->text());
  v.WaveLocalFolder = S(waveLocal_->text());
  v.WaveLocalEqualMDXFolder = waveEqual_->isChecked();
  v.WaveNetworkFolder = S(waveNetwork_->text());
  v.DefaultFolder = S(defFolder_->text());
  v.YM2608Folder = S(ym2608_->text());
  v.SampleFolders = folders_;
  v.SpcIntMode = spcInt_->currentIndex();
  v.DspPitch = dspPitch_->currentIndex();
  v.SongLengthText = S(songLength_->text());
  v.FadeLengthText = S(fadeLength_->text());
  v.EnabledID666Length = id666_->isChecked();
  v.DSPOptAnalog = dspOptions_[0]->isChecked();
  v.DSPOptNoEcho = dspOptions_[1]->isChecked();
  v.DSPOptOldADPCM = dspOptions_[2]->isChecked();
  v.DSPOptSurround = dspOptions_[3]->isChecked();
  v.DSPOptReverseStereo = dspOptions_[4]->isChecked();
  return v;
}

// The counterpart of Values. It keeps the whole record in values_ before filling the controls,
// because Values later builds its result on that copy.
void TSetupDialog::SetValues(const TSetupValues& v) {
  values_ = v;
  pages_->setCurrentIndex(v.Page);
  splash_->setChecked(v.SplashScreen);
  const int language = language_->findData(Q(v.Language));
  // findData gives -1 for a value that is not among the choices, and the box then falls back to
  // index 0, the kLanguageAuto entry.
  language_->setCurrentIndex(language >= 0 ? language : 0);
  // In an editable box this sets the text itself, so a size that is not in the list is still shown
  // and comes back through currentText.
  bufferSize_->setCurrentText(Q(v.BufferSizeText));
  serviceUrl_->setText(Q(v.ServiceURL));
  delay_->setCurrentIndex(v.DelayItem);
  priority_->setCurrentIndex(v.PriorityItem);
  // The outputs are listed afresh on each call, so the old entries have to go first or they would
  // appear twice. The name from the settings goes into the menu, which answers with the entry to
  // select; the entry's Value is stored as item data for Values to read.
  output_->clear();
  const TStreamOutputMenu outputs = StreamOutputMenu(ListStreamOutputs(), v.OutputName);
  for (const TStreamOutputEntry& entry : outputs.Entries)
    output_->addItem(Q(entry.Text), Q(entry.Value));
  output_->setCurrentIndex(outputs.Selected);
  useEsc_->setChecked(v.UseESC);
  ank_->setChecked(v.UseAnk2to1byte);
  titleFont_->setText(Q(v.TitleFontName));
  loop_->setText(Q(v.LoopText));
  dllProgress_->setChecked(v.DLLProgressLoad);
  fm55k_->setChecked(v.FMCalc55k);
  normalize_->setChecked(v.LoudnessNormalize);
  interpolation_->setChecked(v.Interpolation);
  loadInitAdpcm_->setChecked(v.LoadInitADPCM);
  for (size_t i = 0; i < 5; ++i) volumes_[i]->setValue(v.VolumeSliders[i]);
  pps_->setChecked(v.PPSUse);
  ssgRhythm_->setChecked(v.RhythmWithSSGEffect);
  pmd86_->setChecked(v.PMD86PCMMode);
  ppz8_->setChecked(v.ADPCMPPZ8Emulate);
  startFolder_->setText(Q(v.StartFolder));
  catalogFolder_->setText(Q(v.CatalogFolder));
  waveLocal_->setText(Q(v.WaveLocalFolder));
  waveEqual_->setChecked(v.WaveLocalEqualMDXFolder);
  waveNetwork_->setText(Q(v.WaveNetworkFolder));
  defFolder_->setText(Q(v.DefaultFolder));
  ym2608_->setText(Q(v.YM2608Folder));
  // Has to be copied before the RefreshFolderList call below, which draws from folders_.
  folders_ = v.SampleFolders;
  spcInt_->setCurrentIndex(v.SpcIntMode);
  dspPitch_->setCurrentIndex(v.DspPitch);
  songLength_->setText(Q(v.SongLengthText));
  fadeLength_->setText(Q(v.FadeLengthText));
  id666_->setChecked(v.EnabledID666Length);
  dspOptions_[0]->setChecked(v.DSPOptAnalog);
  dspOptions_[1]->setChecked(v.DSPOptNoEcho);
  dspOptions_[2]->setChecked(v.DSPOptOldADPCM);
  dspOptions_[3]->setChecked(v.DSPOptSurround);
  dspOptions_[4]->setChecked(v.DSPOptReverseStereo);
  RefreshFolderList();
  // Needed although the sliders are connected to the labels: valueChanged is not emitted when the
  // value stays the same. A slider that starts at 0 and is set to 0 would otherwise keep an empty
  // label.
  RefreshVolumeLabels();
}

// Rebuilds the view from folders_ and must follow every change of it. clear() drops the list's own
// selection, so the row is set again from folders_.Selected; a negative value stands for no
// selection.
void TSetupDialog::RefreshFolderList() {
  sampleList_->clear();
  for (const std::string& folder : folders_.Folders) sampleList_->addItem(Q(folder));
  sampleList_->setCurrentRow(folders_.Selected);
  if (folders_.Selected < 0) sampleList_->clearSelection();
  deleteFolder_->setEnabled(folders_.DeleteEnabled());
  upFolder_->setEnabled(folders_.UpEnabled());
  downFolder_->setEnabled(folders_.DownEnabled());
}

void TSetupDialog::RefreshVolumeLabels() {
  for (size_t i = 0; i < 5; ++i)
    volumeLabels_[i]->setNum(TSetupLogic::VolumeLabel(volumes_[i]->value()));
}

void TSetupDialog::AddSampleFolder() {
  // A full list ends here with a message, before the folder chooser opens.
  if (folders_.Full()) {
    host_.ShowMessage(TSampleFolderList::kFullText, kMessageCaption);
    return;
  }
  // DeleteEnabled serves as the test for a selected folder. Selected can be negative, and as a
  // size_t it would then index far outside Folders, so without a selection the chooser starts in
  // the install folder.
  const QString start = folders_.DeleteEnabled()
                            ? Q(folders_.Folders[static_cast<size_t>(folders_.Selected)])
                            : Q(InstallFolder());
  const QString chosen = ChooseFolder(host_, U("FMP及びPMD用PCMファイルフォルダ"), start, this);
  if (chosen.isEmpty()) return;
  const QString folder = chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/');
  // Add may answer with a message for the user. The list is redrawn in either case.
  if (const auto message = folders_.Add(S(folder))) host_.ShowMessage(*message, kMessageCaption);
  RefreshFolderList();
}

void TSetupDialog::ChooseListFont() {
  QFont start(Q(ListFontINI.Name));
  // QFont::setPointSize needs a size above 0; for any other stored value the chooser starts with
  // the default size.
  if (ListFontINI.Size > 0) start.setPointSize(ListFontINI.Size);
  bool ok = false;
  const QFont font = QFontDialog::getFont(
      &ok, start, this, QString(), QFontDialog::MonospacedFonts | QFontDialog::ScalableFonts);
  if (!ok) return;
  // Takes effect when the dialog closes; Cancel of the dialog restores it.
  ListFontINI.Name = S(font.family());
  // pointSize() is -1 for a font whose size is given in pixels. The test for a size above 0 at the
  // start of this method covers that value the next time.
  ListFontINI.Size = font.pointSize();
}

void TSetupDialog::ChooseTitleFont() {
  QFont start(titleFont_->text());
  // Only where the chooser starts. The family name alone is kept, so a size picked there has no
  // effect.
  start.setPointSize(16);
  bool ok = false;
  const QFont font =
      QFontDialog::getFont(&ok, start, this, QString(), QFontDialog::MonospacedFonts);
  if (ok) titleFont_->setText(font.family());
}

void TSetupDialog::ShowHelp() {
  // The locale's name, in a form such as "ja_JP", goes into the search for the page. An empty path
  // means that none was found.
  const std::string path = FindHelpPage(InstallFolder(), QLocale().name().toStdString());
  if (path.empty()) {
    host_.ShowMessage(TSetupLogic::kHelpMissingText, kMessageCaption);
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}

// Serves two purposes: it filters keys for loop_ and titleFont_, and it shows hints for the
// controls that have one. Returning true swallows the event, so the watched control does not see
// it; pointer events are passed on.
bool TSetupDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys that produce no text, such as the arrows, go through untested. For the others the first
    // code point decides, and a refused one does not reach the edit.
    if (watched == loop_ && !key->text().isEmpty() &&
        !TSetupLogic::LoopKeyPasses(static_cast<char32_t>(key->text().toUcs4().value(0))))
      return true;
    if (watched == titleFont_ && !key->text().isEmpty()) {
      ChooseTitleFont();
      return true;
    }
  }
  if (event->type() == QEvent::Enter) {
    // A filtered control without a hint, such as titleFont_, simply empties the line.
    if (auto* widget = qobject_cast<QWidget*>(watched)) status_->setText(widget->toolTip());
  } else if (event->type() == QEvent::Leave) {
    status_->clear();
  }
  return QDialog::eventFilter(watched, event);
}

// Order matters: Ok can refuse the values, and only after it agrees are Closed and then
// QDialog::accept called. Closing the dialog first would leave no way back for a refused entry.
void TSetupDialog::accept() {
  if (!logic_.Ok(Values())) return;  // the warning was shown; the dialog stays open
  logic_.Closed();
  QDialog::accept();
}

void TSetupDialog::reject() {
  // Cancelling can be refused as well, and the dialog then stays open with its entries. The
  // current tab goes along as a separate argument besides the values.
  if (!logic_.Cancel(pages_->currentIndex(), Values())) return;
  logic_.Closed();
  QDialog::reject();
}

}  // namespace hibiki::app
