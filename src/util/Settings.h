#pragma once
// The settings file Hibiki.ini and the global settings records.
//
// Every subsystem reads and changes the records below in place; LoadSettings fills
// them from the file (or with defaults) and SaveSettings writes every key back.
// Strings are held as they stand in the file, in the system encoding (UTF-8 here);
// folder names use the native form, with '/' as separator.

#include <array>
#include <cstdint>
#include <string>

namespace hibiki {

// ---- SystemConfig, CompactWindow, TitleText, CurrentPath, ExtendConvert,
// ---- DefaultLocation, WinAMPDSPPlugin, NetFind, WavesOut
struct TMainINI {
  struct {
    int32_t SetupLastPage = 0;
    std::string CatalogFilePath;          // default: data folder + "Catalog"
    bool SplashScreen = true;
    int32_t MainPriorityLevel = 4;        // 0 idle, 1 below normal, 3 above, 4 high, 5 real-time
    int32_t PlayMode = 1;
    int32_t ToolTipTransparentLevel = 255;
    std::string SKIFilename;              // missing file: install folder + "Hibiki.ski"
    int32_t TotalVolume = 1024;
    int32_t LoopMax = 2;
    int32_t UseDSound = 2;
    int32_t UseSRCMode = 2;
    int32_t DSoundSafeTime = 200;
    int32_t DSoundRate = 48000;
    int32_t SoundlakeTimeoutSec = 5;
    int32_t SoundlakeBufferSize = 8192;
  } SystemConfig;
  struct {
    bool Enabled = false;
    bool FlortEnabled = true;
    bool FlortDockMain = true;
    int32_t FlortPosLeft = 0;             // default L0 + 8
    int32_t FlortPosTop = 0;              // default T0 + 64
    int32_t FlortPosWidth = 640;
    int32_t FlortPosHeight = 400;
  } CompactWindow;
  struct {
    std::string FontName = "ＭＳ 明朝";
    bool UseESC = true;
    bool UseAnk2to1byte = true;
  } TitleText;
  struct {
    std::string drv;                      // default: base folder + separator
    // Last folder visited per drive, indexed like kDriveCharacters.
    std::array<std::string, 37> drvPerDrive;
  } CurrentPath;
  struct {
    std::string WaveLocalPath;            // default: base folder
    bool WaveLocalEqualMDXFolder = false;
    std::string WaveNetworkPath;          // default: base folder
    std::string DefPath;                  // default: base folder
  } ExtendConvert;
  struct {
    int32_t Left = 0;                     // default L0
    int32_t Top = 0;                      // default T0
    int32_t Width = 640;                  // default W0
    int32_t Height = 400;                 // default H0
  } DefaultLocation;
  struct {
    bool Enabled = true;
    bool RegInit = false;
  } WinAMPDSPPlugin;
  struct {
    int32_t PosLeft = 0;                  // default Left + 8
    int32_t PosTop = 0;                   // default Top + 64
    int32_t PosWidth = 640;
    int32_t PosHeight = 400;
    std::string File;
    std::string Title1;
    std::string Title2;
    bool PlayStop = true;
    int32_t AutoFind = 1;
    bool EnableHomeEndKey = false;
  } NetFind;
  struct {
    int32_t PosLeft = 0;                  // default Left + 8
    int32_t PosTop = 0;                   // default Top - 100
    int32_t PosWidth = 640;
    int32_t PosHeight = 400;
    std::string LastMPPFilename;          // default: base folder + "/notitle.mpp"
  } WavesOut;
};

// ---- ListFont
struct TListFontINI {
  std::string Name = "ＭＳ ゴシック";
  int32_t Size = 10;
};

// ---- VisGlobal, VisKeyboard, VisSpeana, VisSonar
struct TVisINI {
  struct {
    int32_t SetupLastPage = 0;
    bool EffectUse = true;
    bool GradEnabled = true;
    bool AlreadyRefresh = false;
    int32_t VisualMode = 0;
    int32_t SpeanaMode = 3;
    int32_t AnalyzeFrame = 30;
    int32_t AnalyzeFFT = 1;
  } VisGlobal;
  struct {
    bool UseFadeout = true;
    bool Draw9to16trk = true;
    bool RealKeys = true;
  } VisKeyboard;
  struct {
    bool WaveAntialias = true;
    bool WaveZeroAjust = true;
    bool BarDoubleSide = true;
    bool LineAntialias = true;
  } VisSpeana;
  struct {
    bool Antialias = true;
    int32_t BaseColor = 12632319;         // 0x00BBGGRR: red 255, green 192, blue 192
    int32_t BaseColorMorph = 64;          // 0..255
  } VisSonar;
};

// ---- Kagura
struct TKaguraINI {
  std::string PDXFilePath;                // default: data folder + "MXDRV_PDX"
  int32_t MarcuryVolume = 1024;
  int32_t ADPCMSRCMode = 2;
};

// ---- MXDRVg
struct TMXDRVgINI {
  bool Enabled = false;
  int32_t MDXBufMax = 524288;
  int32_t PDXBufMax = 2097152;
  bool usePCM8 = true;
};

// ---- FMPPMD
struct TFMPMDINI {
  std::string PCMYM2608Path;              // default: data folder + "YM2608_Rhythm"
  std::array<std::string, 16> PCMFMPPMDPath;  // number 0 defaults to data folder + "FMPPMD_PCM"
  bool DLLProgressLoad = true;
  bool FMCalc55k = true;
  bool Interpolation = true;
  bool LoadInitADPCM = false;
  bool PPSUse = true;
  bool RhythmWithSSGEffect = false;
  bool ADPCMPPZ8Emulate = false;
  bool PMD86PCMMode = false;
  int32_t VolFM = 0;
  int32_t VolSSG = 0;
  int32_t VolRhythm = 0;
  int32_t VolADPCM = 0;
  int32_t VolPPZ = 0;
};

// ---- SPC
struct TSPCINI {
  int32_t IntMode = 3;                    // 0 none, 1 linear, 2 cubic, 3 Gaussian
  bool DSPOpt_Analog = false;
  bool DSPOpt_NoEcho = false;
  bool DSPOpt_OldADPCMDecompress = false;
  bool DSPOpt_SurroundSound = false;
  bool DSPOpt_ReverseStereo = false;
  int32_t DSPPitch = 0;
  bool EnabledID666Length = true;
  int32_t DefaultSongLenSec = 90;
  int32_t DefaultFadeoutLenSec = 5;
};

// ---- OutAsio
struct TOutAsioINI {
  int32_t DriverIndex = 0;
  int32_t LeftCh = 0;
  int32_t RightCh = 1;
  int32_t LatencyBuffer = 1024;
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
// An old or foreign settings file is moved aside to this name instead of being lost.
inline constexpr const char* kSettingsOldFileSuffix = ".old";
// Shown (through the simple dialogs) when a file of another version is set aside.
inline constexpr const char* kOldSettingsMessage =
    "古いバージョン用のHibiki.iniを削除しました。\n環境設定が初期化されています。\n再設定してください。";

// The main window's centred position and design size, used by the position
// defaults; start-up sets them before the file is read (defaults 0, 0, 640, 400).
void SetMainWindowDefaults(int32_t left, int32_t top, int32_t width, int32_t height);

// Reads fileName into the records; a missing file gives all defaults. A file with
// another ID or version is set aside (renamed with kSettingsOldFileSuffix) and every
// key takes its default; a version mismatch shows kOldSettingsMessage.
// Returns true when the file existed and was accepted.
bool LoadSettings(const std::string& fileName);
// Writes every key to fileName: a temporary file beside it is written in full and
// renamed over it, so a failed save leaves the previous file as it was.
// Returns false (and keeps the old file) when the file cannot be written.
bool SaveSettings(const std::string& fileName);

// The full path of the settings file: data folder + "Hibiki.ini".
std::string SettingsFilePath();

// Reads an integer the way the settings file stores it: decimal or "$" + hexadecimal,
// with optional sign and surrounding blanks. False when the text is not such a number.
bool ParseSettingsInt(const std::string& text, int32_t& value);

}  // namespace hibiki
