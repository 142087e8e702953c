// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file Hibiki.ini and the global settings records.
//
// Every subsystem reads and changes the records below in place; LoadSettings fills
// them from the file (or with defaults) and SaveSettings writes every key back.
// The defaults live in the key table of Settings.cpp alone: the records hold them
// from the start of the program (those naming a folder once the file is read),
// and ResetSettingsToDefaults restores them all.
// Strings are held as they stand in the file, in the system encoding (UTF-8 here);
// folder names use the native form, with '/' as separator.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace hibiki {

// ---- SystemConfig, CompactWindow, TitleText, CurrentPath, ExtendConvert,
// ---- DefaultLocation, WinAMPDSPPlugin, NetFind, WavesOut
struct TMainINI {
  struct {
    int32_t SetupLastPage{};
    std::string CatalogFilePath;  // default: data folder + "Catalog"
    bool SplashScreen{};
    int32_t MainPriorityLevel{};  // 0 idle, 1 below normal, 3 above, 4 high, 5 real-time
    int32_t PlayMode{};
    int32_t ToolTipTransparentLevel{};
    std::string SKIFilename;  // missing file: install folder + "Hibiki.ski"
    int32_t TotalVolume{};
    int32_t LoopMax{};
    int32_t UseDSound{};
    int32_t UseSRCMode{};
    bool LoudnessNormalize{};  // songs played at the loudness measured for them
    int32_t DSoundSafeTime{};
    int32_t DSoundRate{};
    std::string DSoundDevice;  // the streaming output by name; "" = the system's default
    int32_t SoundlakeTimeoutSec{};
    int32_t SoundlakeBufferSize{};
    std::string SoundlakeServiceURL;   // "" = no online service configured
    int32_t SoundlakeMaxFileSizeMB{};  // largest body or unpacked file, 1..4096
    std::string Language;              // the program's texts: "auto" (the locale's), "ja" or "en"
  } SystemConfig;
  struct {
    bool Enabled{};
    bool FlortEnabled{};
    bool FlortDockMain{};
    int32_t FlortPosLeft{};  // default L0 + 8
    int32_t FlortPosTop{};   // default T0 + 64
    int32_t FlortPosWidth{};
    int32_t FlortPosHeight{};
  } CompactWindow;
  struct {
    std::string FontName{};
    bool UseESC{};
    bool UseAnk2to1byte{};
  } TitleText;
  struct {
    std::string drv;  // default: base folder + separator
    // Last folder visited per drive, indexed like kDriveCharacters.
    std::array<std::string, 37> drvPerDrive;
  } CurrentPath;
  struct {
    std::string WaveLocalPath;  // default: base folder
    bool WaveLocalEqualMDXFolder{};
    std::string WaveNetworkPath;  // default: base folder
    std::string DefPath;          // default: base folder
  } ExtendConvert;
  struct {
    int32_t Left{};    // default L0
    int32_t Top{};     // default T0
    int32_t Width{};   // default W0
    int32_t Height{};  // default H0
  } DefaultLocation;
  struct {
    bool Enabled{};
    bool RegInit{};
    std::string Plugin;  // "enhancer" (our dsp_enh) or "lv2:" and the URI of an LV2 effect
  } WinAMPDSPPlugin;
  struct {
    int32_t PosLeft{};  // default Left + 8
    int32_t PosTop{};   // default Top + 64
    int32_t PosWidth{};
    int32_t PosHeight{};
    std::string File;
    std::string Title1;
    std::string Title2;
    bool PlayStop{};
    int32_t AutoFind{};
    bool EnableHomeEndKey{};
  } NetFind;
  struct {
    int32_t PosLeft{};  // default Left + 8
    int32_t PosTop{};   // default Top - 100
    int32_t PosWidth{};
    int32_t PosHeight{};
    std::string LastMPPFilename;  // default: base folder + "/notitle.mpp"
  } WavesOut;
};

// ---- ListFont
struct TListFontINI {
  std::string Name{};
  int32_t Size{};
};

// ---- VisGlobal, VisKeyboard, VisSpeana, VisSonar
struct TVisINI {
  struct {
    int32_t SetupLastPage{};
    bool EffectUse{};
    bool GradEnabled{};
    bool AlreadyRefresh{};
    int32_t VisualMode{};
    int32_t SpeanaMode{};
    int32_t AnalyzeFrame{};
    int32_t AnalyzeFFT{};
  } VisGlobal;
  struct {
    bool UseFadeout{};
    bool Draw9to16trk{};
    bool RealKeys{};
  } VisKeyboard;
  struct {
    bool WaveAntialias{};
    bool WaveZeroAjust{};
    bool BarDoubleSide{};
    bool LineAntialias{};
  } VisSpeana;
  struct {
    bool Antialias{};
    int32_t BaseColor{};       // 0x00BBGGRR: red 255, green 192, blue 192
    int32_t BaseColorMorph{};  // 0..255
  } VisSonar;
};

// ---- Kagura
struct TKaguraINI {
  std::string PDXFilePath;  // default: data folder + "MXDRV_PDX"
  int32_t MarcuryVolume{};
  int32_t ADPCMSRCMode{};
};

// ---- MXDRVg
struct TMXDRVgINI {
  bool Enabled{};
  int32_t MDXBufMax{};
  int32_t PDXBufMax{};
  bool usePCM8{};
};

// ---- FMPPMD
struct TFMPMDINI {
  std::string PCMYM2608Path;                  // default: data folder + "YM2608_Rhythm"
  std::array<std::string, 16> PCMFMPPMDPath;  // number 0 defaults to data folder + "FMPPMD_PCM"
  bool DLLProgressLoad{};
  bool FMCalc55k{};
  bool Interpolation{};
  bool LoadInitADPCM{};
  bool PPSUse{};
  bool RhythmWithSSGEffect{};
  bool ADPCMPPZ8Emulate{};
  bool PMD86PCMMode{};
  int32_t VolFM{};
  int32_t VolSSG{};
  int32_t VolRhythm{};
  int32_t VolADPCM{};
  int32_t VolPPZ{};
};

// ---- SPC
struct TSPCINI {
  int32_t IntMode{};  // 0 none, 1 linear, 2 cubic, 3 Gaussian
  bool DSPOpt_Analog{};
  bool DSPOpt_NoEcho{};
  bool DSPOpt_OldADPCMDecompress{};
  bool DSPOpt_SurroundSound{};
  bool DSPOpt_ReverseStereo{};
  int32_t DSPPitch{};
  bool EnabledID666Length{};
  int32_t DefaultSongLenSec{};
  int32_t DefaultFadeoutLenSec{};
};

// ---- OutAsio
struct TOutAsioINI {
  int32_t DriverIndex{};
  int32_t LeftCh{};
  int32_t RightCh{};
  int32_t LatencyBuffer{};
};

// The global records (module-level: one of each for the whole program).
extern TMainINI MainINI;
extern TListFontINI ListFontINI;
extern TVisINI VisINI;
extern TKaguraINI KaguraINI;
extern TMXDRVgINI MXDRVgINI;
extern TFMPMDINI FMPMDINI;
extern TSPCINI SPCINI;
extern TOutAsioINI OutAsioINI;

// Characters naming the drives of CurrentPath/drv<c>, in key order.
inline constexpr const char* kDriveCharacters = "abcdefghijklmnopqrstuvwxyz#0123456789";

// Format identifier and version a file must carry to be read.
inline constexpr const char* kSettingsID = "Hibiki";
inline constexpr const char* kSettingsVersion = "1.10";
inline constexpr const char* kSettingsCurrent =
    "Hibiki Ver2.60-2017/05/19 use X68Sound.DLL WinFMP/PMDWin.DLL";
inline constexpr const char* kSettingsFileName = "Hibiki.ini";

// An old or foreign settings file is moved aside to a name of its own instead of
// being lost: fileName + ".old", or, when that is taken, fileName + ".old.2",
// ".old.3" and so on (MoveAsideNumbered), so an earlier one is never overwritten.
inline constexpr const char* kSettingsOldFileSuffix = ".old";

// What is said (through the simple dialogs) when the file is not read. %1: the name
// the file was kept as, or why it could not be moved.
inline constexpr const char* kOldSettingsMessage =
    "古いバージョン用のHibiki.iniを「%"
    "1」として残しました。\n環境設定が初期化されています。\n再設定してください。";
inline constexpr const char* kForeignSettingsMessage =
    "Hibiki.iniの形式が違うため（ID行が正しくありません）、「%1」として残しました。\n"
    "環境設定が初期化されています。\n再設定してください。";
inline constexpr const char* kUnreadableSettingsMessage =
    "Hibiki.iniを読めなかったため、「%"
    "1」として残しました。\n環境設定が初期化されています。\n再設定してください。";
// A settings file is a few kilobytes; anything beyond this is not read.
inline constexpr size_t kSettingsMaxBytes = 1u << 20;
inline constexpr const char* kSettingsNotMovedMessage =
    "読めないHibiki.iniを別名で残せませんでした（%1）。\n"
    "ファイルはそのまま残し、今回は環境設定を保存しません。\n環境設定が初期化されています。";
inline constexpr const char* kSettingsLeftAsIsMessage =
    "Hibiki."
    "iniは別のバージョンか別の形式のファイルです。ファイルはそのまま残し、既定の設定を使います。";
// A settings file that could not be written (%1: the file and the reason).
inline constexpr const char* kSettingsSaveFailedMessage =
    "環境設定を保存できませんでした。\n%1\n変更した設定は次回の起動では使われません。";

// How a settings file that is not accepted is treated: the window program moves it
// aside and later writes a new one; hibiki-cli, which never writes the settings
// file, leaves it where it is.
enum class TSettingsAccess { ReadWrite, ReadOnly };

// The output rates the engine renders at, in Hz (the settings file and the
// command line hold DSoundRate to them).
inline constexpr int32_t kOutputRateMin = 2400;
inline constexpr int32_t kOutputRateMax = 256000;

// The main window's centred position and design size, used by the position
// defaults; start-up sets them before the file is read (defaults 0, 0, 640, 400).
void SetMainWindowDefaults(int32_t left, int32_t top, int32_t width, int32_t height);

// Reads fileName into the records; a missing file gives all defaults. A file with
// another ID or version gives every key its default and a message: with ReadWrite
// it is moved aside (see kSettingsOldFileSuffix); when that fails it stays where it
// is and SaveSettings refuses to write over it for the rest of the run.
// Returns true when the file existed and was accepted.
bool LoadSettings(const std::string& fileName, TSettingsAccess access = TSettingsAccess::ReadWrite);
// Writes every key to fileName: a temporary file beside it is written in full and
// renamed over it, so a failed save leaves the previous file as it was.
// Returns false (and keeps the old file; reason says why) when it cannot be written.
bool SaveSettings(const std::string& fileName, std::string* reason = nullptr);
// SaveSettings at the end of a run: a failure is told to the user
// (kSettingsSaveFailedMessage), not only to the trace log.
bool SaveSettingsTellingFailure(const std::string& fileName);

// Every key's default, as a missing settings file gives them.
void ResetSettingsToDefaults();

// The full path of the settings file: data folder + "Hibiki.ini".
std::string SettingsFilePath();

// Reads an integer the way the settings file stores it: decimal or "$" + hexadecimal,
// with optional sign and surrounding blanks. False when the text is not such a number.
bool ParseSettingsInt(const std::string& text, int32_t& value);

}  // namespace hibiki
