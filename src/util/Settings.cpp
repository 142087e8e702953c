// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/Settings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "util/FileUtil.h"
#include "util/IniText.h"
#include "util/Platform.h"
#include "util/ProgramFolders.h"
#include "util/SimpleDialog.h"
#include "util/Texts.h"

namespace hibiki {

// Loads, checks and saves the settings records, which are the globals defined here. VisitKeys is
// the one table of sections, keys, fields, defaults and ranges; small visitor structs passed to it
// read, reset or write the records, so a key added there is covered by all of them. LoadSettings
// fills the records through Reader and then lets ApplyReadingRules repair the paths. SaveSettings
// writes a temporary file and renames it over the target. FileKeptInPlace ties the two together: a
// refused file that could not be moved blocks later saves to that name.
TMainINI MainINI;
TListFontINI ListFontINI;
TVisINI VisINI;
TKaguraINI KaguraINI;
TMXDRVgINI MXDRVgINI;
TFMPMDINI FMPMDINI;
TSPCINI SPCINI;
TOutAsioINI OutAsioINI;

namespace {

constexpr int32_t kMinWidth = 640;
constexpr int32_t kMinHeight = 400;

struct WindowDefaults {
  int32_t left = 0, top = 0, width = 640, height = 400;
};
// Holds what SetMainWindowDefaults recorded, or 0, 0, 640, 400 until it is called.
WindowDefaults& MainWindowDefaults() {
  static WindowDefaults d;
  return d;
}

// Values the defaults are made of, fixed for one load.
struct Places {
  std::string dataFolder;     // E for the user data folders, trailing separator
  std::string cacheFolder;    // the title catalog's folder lives here, trailing separator
  std::string installFolder;  // E for the shipped skin, trailing separator
  std::string base;           // K, without trailing separator
  WindowDefaults window;      // L0, T0, W0, H0
};

// Taken once per pass, so that all keys and the path rules after them work with the same folders.
// The data and cache lookups create missing folders, so this touches the disk.
Places CurrentPlaces() {
  Places p;
  p.dataFolder = DataFolder();
  p.cacheFolder = CacheFolder();
  p.installFolder = InstallFolder();
  p.base = GetDesktopPath();
  p.window = MainWindowDefaults();
  return p;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool FolderExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}
bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The values a number key may take. A value read from the file outside them takes
// the key's default, as an unreadable one does, or, for the keys that are sizes,
// levels and lengths, the nearest value inside them.
struct TIntRule {
  int32_t lo = INT32_MIN;
  int32_t hi = INT32_MAX;
  bool nearest = false;
  std::span<const int32_t> only{};  // when set, the only values allowed

  // A list, when set, decides alone and lo and hi are ignored. Otherwise Nearest(1, 99) turns 150
  // into 99, while Within(0, 5) turns 7 into the key's default. The default itself is returned
  // without a check.
  int32_t Hold(int32_t value, int32_t def) const {
    if (!only.empty())
      return std::find(only.begin(), only.end(), value) != only.end() ? value : def;
    if (value >= lo && value <= hi) return value;
    return nearest ? std::clamp(value, lo, hi) : def;
  }
};
constexpr TIntRule kAnyInt{};
constexpr TIntRule Within(int32_t lo, int32_t hi) { return {lo, hi, false, {}}; }
constexpr TIntRule Nearest(int32_t lo, int32_t hi) { return {lo, hi, true, {}}; }
constexpr TIntRule kNotNegative = Within(0, INT32_MAX);
// A rule keeps just a span over such an array, so the array has to outlive it, as these constants
// do.
constexpr std::array<int32_t, 3> kDeviceKinds = {0, 2, 3};  // null, streaming, professional
constexpr std::array<int32_t, 2> kVisualModes = {0, 7};     // keyboard, sonar
constexpr TIntRule kWidth = Nearest(kMinWidth, INT32_MAX);
constexpr TIntRule kHeight = Nearest(kMinHeight, INT32_MAX);

// Walks every key in the order it is written. The visitor gets the section, the key,
// the field and the field's default.
template <class V>
void VisitKeys(V& v, const Places& p) {
  // The sequence of Str calls must be the same in every pass, because PlaceFreeDefaultSetter
  // matches texts by their position. A Str call that depends on a field's value or on a folder
  // would shift all the later ones.
  TMainINI& m = MainINI;
  const std::string& k = p.base;
  // Writer starts a new section header whenever this name changes, so the keys of one section have
  // to stay together.
  const char* s = "SystemConfig";
  v.Int(s, "SetupLastPage", m.SystemConfig.SetupLastPage, 0, Within(0, 5));
  v.Str(s, "CatalogFilePath", m.SystemConfig.CatalogFilePath, p.cacheFolder + "Catalog");
  v.Bool(s, "SplashScreen", m.SystemConfig.SplashScreen, true);
  v.Int(s, "MainPriorityLevel", m.SystemConfig.MainPriorityLevel, 4, kAnyInt);
  v.Int(s, "PlayMode", m.SystemConfig.PlayMode, 1, Within(0, 4));
  v.Int(s, "ToolTipTransparentLevel", m.SystemConfig.ToolTipTransparentLevel, 255, Nearest(0, 255));
  // The empty default is not the final value after a load: it names no file, so ApplyReadingRules
  // puts the shipped skin in its place.
  v.Str(s, "SKIFilename", m.SystemConfig.SKIFilename, "");
  v.Int(s, "TotalVolume", m.SystemConfig.TotalVolume, 1024, Nearest(0, 8192));
  v.Int(s, "LoopMax", m.SystemConfig.LoopMax, 2, Nearest(1, 99));
  // The two zeros are not used, since the list decides. A stored 1 is not in it and becomes the
  // default 2.
  v.Int(s, "UseDSound", m.SystemConfig.UseDSound, 2, TIntRule{0, 0, false, kDeviceKinds});
  v.Int(s, "UseSRCMode", m.SystemConfig.UseSRCMode, 2, Within(0, 2));
  v.Bool(s, "LoudnessNormalize", m.SystemConfig.LoudnessNormalize, false);
  v.Int(s, "DSoundSafeTime", m.SystemConfig.DSoundSafeTime, 200, Nearest(100, 1000));
  v.Int(s, "DSoundRate", m.SystemConfig.DSoundRate, 48000, Within(kOutputRateMin, kOutputRateMax));
  v.Str(s, "DSoundDevice", m.SystemConfig.DSoundDevice, "");
  v.Int(s, "SoundlakeTimeoutSec", m.SystemConfig.SoundlakeTimeoutSec, 5, Within(1, 600));
  v.Int(s, "SoundlakeBufferSize", m.SystemConfig.SoundlakeBufferSize, 8192, Within(64, 1 << 20));
  v.Str(s, "SoundlakeServiceURL", m.SystemConfig.SoundlakeServiceURL, "");
  v.Int(s, "SoundlakeMaxFileSizeMB", m.SystemConfig.SoundlakeMaxFileSizeMB, 64, Within(1, 4096));
  v.Str(s, "Language", m.SystemConfig.Language, kLanguageAuto);

  s = "CompactWindow";
  v.Bool(s, "Enabled", m.CompactWindow.Enabled, false);
  v.Bool(s, "FlortEnabled", m.CompactWindow.FlortEnabled, true);
  v.Bool(s, "FlortDockMain", m.CompactWindow.FlortDockMain, true);
  v.Int(s, "FlortPosLeft", m.CompactWindow.FlortPosLeft, p.window.left + 8, kAnyInt);
  v.Int(s, "FlortPosTop", m.CompactWindow.FlortPosTop, p.window.top + 64, kAnyInt);
  v.Int(s, "FlortPosWidth", m.CompactWindow.FlortPosWidth, 640, kWidth);
  v.Int(s, "FlortPosHeight", m.CompactWindow.FlortPosHeight, 400, kHeight);

  s = "TitleText";
  v.Str(s, "FontName", m.TitleText.FontName, "ＭＳ 明朝");
  v.Bool(s, "UseESC", m.TitleText.UseESC, true);
  v.Bool(s, "UseAnk2to1byte", m.TitleText.UseAnk2to1byte, true);

  s = "CurrentPath";
  // The base folder comes without a trailing separator, so one is added here.
  v.Str(s, "drv", m.CurrentPath.drv, k + kPathSeparator);
  // The same index picks the field and the character that ends its key, so kDriveCharacters needs
  // a character for every element of drvPerDrive.
  for (size_t i = 0; i < m.CurrentPath.drvPerDrive.size(); ++i)
    v.Str(s, std::string("drv") + kDriveCharacters[i], m.CurrentPath.drvPerDrive[i], "");

  s = "ExtendConvert";
  v.Str(s, "WaveLocalPath", m.ExtendConvert.WaveLocalPath, k);
  v.Bool(s, "WaveLocalEqualMDXFolder", m.ExtendConvert.WaveLocalEqualMDXFolder, false);
  v.Str(s, "WaveNetworkPath", m.ExtendConvert.WaveNetworkPath, k);
  v.Str(s, "DefPath", m.ExtendConvert.DefPath, k);

  s = "DefaultLocation";
  // These keys have to be visited before NetFind and WavesOut, whose defaults are built from the
  // Left and Top fields filled here.
  v.Int(s, "Left", m.DefaultLocation.Left, p.window.left, kAnyInt);
  v.Int(s, "Top", m.DefaultLocation.Top, p.window.top, kAnyInt);
  v.Int(s, "Width", m.DefaultLocation.Width, p.window.width, kWidth);
  v.Int(s, "Height", m.DefaultLocation.Height, p.window.height, kHeight);

  s = "WinAMPDSPPlugin";
  v.Bool(s, "Enabled", m.WinAMPDSPPlugin.Enabled, true);
  v.Bool(s, "RegInit", m.WinAMPDSPPlugin.RegInit, false);
  v.Str(s, "Plugin", m.WinAMPDSPPlugin.Plugin, "enhancer");

  // The search and conversion windows default beside the stored main window.
  const int32_t left = m.DefaultLocation.Left, top = m.DefaultLocation.Top;
  s = "NetFind";
  // With Reader the two values are those just loaded, not the built-in ones: a stored Left of 100
  // makes 108 the default here.
  v.Int(s, "PosLeft", m.NetFind.PosLeft, left + 8, kAnyInt);
  v.Int(s, "PosTop", m.NetFind.PosTop, top + 64, kAnyInt);
  v.Int(s, "PosWidth", m.NetFind.PosWidth, 640, kWidth);
  v.Int(s, "PosHeight", m.NetFind.PosHeight, 400, kHeight);
  v.Str(s, "File", m.NetFind.File, "");
  v.Str(s, "Title1", m.NetFind.Title1, "");
  v.Str(s, "Title2", m.NetFind.Title2, "");
  v.Bool(s, "PlayStop", m.NetFind.PlayStop, true);
  v.Int(s, "AutoFind", m.NetFind.AutoFind, 1, Within(0, 5));
  v.Bool(s, "EnableHomeEndKey", m.NetFind.EnableHomeEndKey, false);

  s = "WavesOut";
  v.Int(s, "PosLeft", m.WavesOut.PosLeft, left + 8, kAnyInt);
  // The default lies above the main window and can be negative, which kAnyInt lets through.
  v.Int(s, "PosTop", m.WavesOut.PosTop, top - 100, kAnyInt);
  v.Int(s, "PosWidth", m.WavesOut.PosWidth, 640, kWidth);
  v.Int(s, "PosHeight", m.WavesOut.PosHeight, 200, kHeight);
  v.Str(s, "LastMPPFilename", m.WavesOut.LastMPPFilename, k + kPathSeparator + "notitle.mpp");

  s = "ListFont";
  v.Str(s, "Name", ListFontINI.Name, "ＭＳ ゴシック");
  v.Int(s, "Size", ListFontINI.Size, 10, Within(4, 72));

  TVisINI& d = VisINI;
  s = "VisGlobal";
  v.Int(s, "SetupLastPage", d.VisGlobal.SetupLastPage, 0, Within(0, 3));
  v.Bool(s, "EffectUse", d.VisGlobal.EffectUse, true);
  v.Bool(s, "GradEnabled", d.VisGlobal.GradEnabled, true);
  v.Bool(s, "AlreadyRefresh", d.VisGlobal.AlreadyRefresh, false);
  v.Int(s, "VisualMode", d.VisGlobal.VisualMode, 0, TIntRule{0, 0, false, kVisualModes});
  v.Int(s, "SpeanaMode", d.VisGlobal.SpeanaMode, 3, Within(0, 3));
  v.Int(s, "AnalyzeFrame", d.VisGlobal.AnalyzeFrame, 30, Within(10, 100));
  v.Int(s, "AnalyzeFFT", d.VisGlobal.AnalyzeFFT, 1, Within(1, 8));
  s = "VisKeyboard";
  v.Bool(s, "UseFadeout", d.VisKeyboard.UseFadeout, true);
  v.Bool(s, "Draw9to16trk", d.VisKeyboard.Draw9to16trk, true);
  v.Bool(s, "RealKeys", d.VisKeyboard.RealKeys, true);
  s = "VisSpeana";
  v.Bool(s, "WaveAntialias", d.VisSpeana.WaveAntialias, true);
  v.Bool(s, "WaveZeroAjust", d.VisSpeana.WaveZeroAjust, true);
  v.Bool(s, "BarDoubleSide", d.VisSpeana.BarDoubleSide, true);
  v.Bool(s, "LineAntialias", d.VisSpeana.LineAntialias, true);
  s = "VisSonar";
  v.Bool(s, "Antialias", d.VisSonar.Antialias, true);
  v.Int(s, "BaseColor", d.VisSonar.BaseColor, 12632319, Within(0, 0xFFFFFF));
  v.Int(s, "BaseColorMorph", d.VisSonar.BaseColorMorph, 64, Nearest(0, 255));

  s = "Kagura";
  v.Str(s, "PDXFilePath", KaguraINI.PDXFilePath, p.dataFolder + "MXDRV_PDX");
  v.Int(s, "MarcuryVolume", KaguraINI.MarcuryVolume, 1024, Nearest(0, 8192));
  v.Int(s, "ADPCMSRCMode", KaguraINI.ADPCMSRCMode, 2, Within(0, 2));

  s = "MXDRVg";
  v.Bool(s, "Enabled", MXDRVgINI.Enabled, false);
  v.Int(s, "MDXBufMax", MXDRVgINI.MDXBufMax, 524288, Within(1024, 16 << 20));
  v.Int(s, "PDXBufMax", MXDRVgINI.PDXBufMax, 2097152, Within(1024, 16 << 20));
  v.Bool(s, "usePCM8", MXDRVgINI.usePCM8, true);

  TFMPMDINI& f = FMPMDINI;
  s = "FMPPMD";
  v.Str(s, "PCMYM2608Path", f.PCMYM2608Path, p.dataFolder + "YM2608_Rhythm");
  // The elements default to empty. After a load ApplyReadingRules gives element 0 a folder,
  // because an empty name is no existing folder; the others may stay empty.
  for (size_t i = 0; i < f.PCMFMPPMDPath.size(); ++i)
    v.Str(s, "PCMFMPPMDPath" + std::to_string(i), f.PCMFMPPMDPath[i], "");
  v.Bool(s, "DLLProgressLoad", f.DLLProgressLoad, true);
  v.Bool(s, "FMCalc55k", f.FMCalc55k, true);
  v.Bool(s, "Interpolation", f.Interpolation, true);
  v.Bool(s, "LoadInitADPCM", f.LoadInitADPCM, false);
  v.Bool(s, "PPSUse", f.PPSUse, true);
  v.Bool(s, "RhythmWithSSGEffect", f.RhythmWithSSGEffect, false);
  v.Bool(s, "ADPCMPPZ8Emulate", f.ADPCMPPZ8Emulate, false);
  v.Bool(s, "PMD86PCMMode", f.PMD86PCMMode, false);
  v.Int(s, "VolFM", f.VolFM, 0, Nearest(0, 255));
  v.Int(s, "VolSSG", f.VolSSG, 0, Nearest(0, 255));
  v.Int(s, "VolRhythm", f.VolRhythm, 0, Nearest(0, 255));
  v.Int(s, "VolADPCM", f.VolADPCM, 0, Nearest(0, 255));
  v.Int(s, "VolPPZ", f.VolPPZ, 0, Nearest(0, 255));

  s = "SPC";
  v.Int(s, "IntMode", SPCINI.IntMode, 3, Within(0, 3));
  v.Bool(s, "DSPOpt_Analog", SPCINI.DSPOpt_Analog, false);
  v.Bool(s, "DSPOpt_NoEcho", SPCINI.DSPOpt_NoEcho, false);
  v.Bool(s, "DSPOpt_OldADPCMDecompress", SPCINI.DSPOpt_OldADPCMDecompress, false);
  v.Bool(s, "DSPOpt_SurroundSound", SPCINI.DSPOpt_SurroundSound, false);
  v.Bool(s, "DSPOpt_ReverseStereo", SPCINI.DSPOpt_ReverseStereo, false);
  v.Int(s, "DSPPitch", SPCINI.DSPPitch, 0, kNotNegative);
  v.Bool(s, "EnabledID666Length", SPCINI.EnabledID666Length, true);
  v.Int(s, "DefaultSongLenSec", SPCINI.DefaultSongLenSec, 90, Nearest(0, 86400));
  v.Int(s, "DefaultFadeoutLenSec", SPCINI.DefaultFadeoutLenSec, 5, Nearest(0, 3600));

  s = "OutAsio";
  v.Int(s, "DriverIndex", OutAsioINI.DriverIndex, 0, kNotNegative);
  v.Int(s, "LeftCh", OutAsioINI.LeftCh, 0, Within(-1, 1023));
  v.Int(s, "RightCh", OutAsioINI.RightCh, 1, Within(-1, 1023));
  v.Int(s, "LatencyBuffer", OutAsioINI.LatencyBuffer, 1024, Within(1, 65536));
}

struct Reader {
  // Held by reference, so the parsed text must outlive the visitor.
  const TIniText& ini;
  void Int(const char* s, const std::string& key, int32_t& field, int32_t def,
           const TIntRule& rule) {
    // The default goes in twice: ReadInt returns it when it has no number to give, and Hold
    // returns it when the number breaks a rule that does not clamp.
    field = rule.Hold(ini.ReadInt(s, key, def), def);
  }
  void Bool(const char* s, const std::string& key, bool& field, bool def) {
    // Any number other than 0 counts as true, so 2 or -1 switch a key on as well.
    field = ini.ReadInt(s, key, def ? 1 : 0) != 0;
  }
  void Str(const char* s, const std::string& key, std::string& field, const std::string& def) {
    field = ini.ReadString(s, key, def);
  }
};

// Sets every field to its default.
struct DefaultSetter {
  void Int(const char*, const std::string&, int32_t& field, int32_t def, const TIntRule&) {
    field = def;
  }
  void Bool(const char*, const std::string&, bool& field, bool def) { field = def; }
  void Str(const char*, const std::string&, std::string& field, const std::string& def) {
    field = def;
  }
};

// The defaults that need no folder (every number and switch, and the texts that
// name no place), for the records before the settings file is read: a place is
// only known once the program folders are.
struct PlaceFreeDefaultSetter {
  // The texts StringDefaultCollector gathered, in the order of the keys; next is the position of
  // the coming Str call and moves on for every text, set or not.
  const std::vector<std::string>* otherPlaceDefaults;
  size_t next = 0;
  void Int(const char*, const std::string&, int32_t& field, int32_t def, const TIntRule&) {
    field = def;
  }
  void Bool(const char*, const std::string&, bool& field, bool def) { field = def; }
  void Str(const char*, const std::string&, std::string& field, const std::string& def) {
    // A text that is the same for two different sets of folders names no place. The default of drv
    // is "\x01/" in the collected list and "/" here, so the field is left alone; "enhancer" is
    // equal in both and is set.
    if ((*otherPlaceDefaults)[next++] == def) field = def;
  }
};
struct StringDefaultCollector {
  std::vector<std::string> defaults;
  void Int(const char*, const std::string&, int32_t&, int32_t, const TIntRule&) {}
  void Bool(const char*, const std::string&, bool&, bool) {}
  void Str(const char*, const std::string&, std::string&, const std::string& def) {
    defaults.push_back(def);
  }
};

bool ApplyPlaceFreeDefaults() {
  Places elsewhere;
  // The marker only has to differ from the empty folders of the Places{} used in the second pass.
  elsewhere.dataFolder = elsewhere.cacheFolder = elsewhere.installFolder = elsewhere.base = "\x01";
  StringDefaultCollector collector;
  VisitKeys(collector, elsewhere);
  PlaceFreeDefaultSetter setter{&collector.defaults};
  // Empty places are used instead of CurrentPlaces, so that nothing looks up or creates folders
  // while the globals are still being initialised.
  VisitKeys(setter, Places{});
  // The result exists so that a constant can be initialised with this call. Globals of one source
  // file are initialised in the order of their definitions, so the records at the top are already
  // constructed when it runs.
  return true;
}

// The records hold their defaults from the start of the program.
const bool kRecordsHoldDefaults = ApplyPlaceFreeDefaults();

struct Writer {
  std::string out;
  std::string section;
  void Line(const char* s, const std::string& key, const std::string& value) {
    // section starts empty, so the first line always brings a header. The lines of Head and the
    // first keys of VisitKeys share SystemConfig and therefore one header.
    if (section != s) {
      section = s;
      out += '[';
      out += s;
      out += "]\n";
    }
    out += key;
    out += '=';
    // A line break inside a value would end the line and let the rest read as keys
    // of their own; such a value is written empty and reads back as its default.
    if (value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos) out += value;
    out += '\n';
  }
  void Int(const char* s, const std::string& key, int32_t& field, int32_t, const TIntRule&) {
    Line(s, key, std::to_string(field));
  }
  void Bool(const char* s, const std::string& key, bool& field, bool) {
    Line(s, key, field ? "1" : "0");
  }
  void Str(const char* s, const std::string& key, std::string& field, const std::string&) {
    Line(s, key, field);
  }
};

// Writes ID, Version and Current at the head of SystemConfig, then every key.
struct HeadedWriter : Writer {
  // Has to run before VisitKeys to stand at the head. LoadSettings accepts a file only when ID and
  // Version match the values written here.
  void Head() {
    Line("SystemConfig", "ID", kSettingsID);
    Line("SystemConfig", "Version", kSettingsVersion);
    Line("SystemConfig", "Current", kSettingsCurrent);
  }
};

// An empty name, a missing folder and a path to a plain file are all replaced. The default is not
// checked, so the result may name a folder that does not exist yet.
void FolderOr(std::string& folder, const std::string& def) {
  if (!FolderExists(folder)) folder = def;
}

// Whether a native path runs through an existing file: a folder inside an
// archive, or a playlist, both of which the file list shows as folders.
bool RunsThroughFile(const std::string& path) {
  // Starting at 1 skips the root. Each part before a later slash is tested: /a/b.zip/c tries /a
  // and then /a/b.zip. The whole path is not tested, so /a/b.zip alone gives false.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    if (FileExists(path.substr(0, slash))) return true;
  return false;
}

// The folder and file checks that follow reading (the ranges are held as each key is read).
void ApplyReadingRules(const Places& p) {
  TMainINI& m = MainINI;
  const std::string& k = p.base;
  // 15 lies inside the allowed range, so Hold lets it pass; this line is what replaces it with the
  // default.
  if (m.SystemConfig.SoundlakeTimeoutSec == 15) m.SystemConfig.SoundlakeTimeoutSec = 5;
  if (!FileExists(m.SystemConfig.SKIFilename))
    m.SystemConfig.SKIFilename = p.installFolder + "Hibiki.ski";

  std::string& drv = m.CurrentPath.drv;
  const std::string drvDefault = k + kPathSeparator;
  // A value that starts with "#" or a digit is not checked as a folder on disk. Nor is a path such
  // as /music/a.zip/sub, which is no real directory and would otherwise be reset at every load.
  if (drv.empty()) {
    drv = drvDefault;
  } else if (!(drv[0] == '#' || (drv[0] >= '0' && drv[0] <= '9')) && !RunsThroughFile(drv)) {
    FolderOr(drv, drvDefault);
  }

  FolderOr(m.ExtendConvert.WaveLocalPath, k);
  FolderOr(m.ExtendConvert.WaveNetworkPath, k);
  FolderOr(m.ExtendConvert.DefPath, k);

  FolderOr(m.SystemConfig.CatalogFilePath, p.cacheFolder + "Catalog");

  FolderOr(KaguraINI.PDXFilePath, p.dataFolder + "MXDRV_PDX");
  FolderOr(FMPMDINI.PCMYM2608Path, p.dataFolder + "YM2608_Rhythm");
  FolderOr(FMPMDINI.PCMFMPPMDPath[0], p.dataFolder + "FMPPMD_PCM");
}

// write may take fewer bytes than asked, so the loop goes on from done. A call interrupted by a
// signal before it wrote anything is repeated; other errors end the loop with errno still set for
// the caller.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// Takes an optional sign, then decimal digits or hexadecimal ones after $ or 0x. Blanks around the
// number are dropped, but any other character makes the whole text invalid. value is written only
// on success, so a caller may keep a default in it.
bool ParseSettingsInt(const std::string& text, int32_t& value) {
  std::string t = Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  int base = 10;
  if (i < t.size() && t[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Refuses texts with no digits left, such as "", "-", "$" and "0x".
  if (i >= t.size()) return false;
  uint64_t acc = 0;
  for (; i < t.size(); ++i) {
    char c = t[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    acc = acc * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    // Checking after every digit keeps acc below 2^32 before the next multiplication, so the
    // 64-bit sum cannot overflow however long the text is.
    if (acc > 0xFFFFFFFFull) return false;
  }
  int64_t v;
  if (base == 16) {
    // Hexadecimal covers all 32 bits: $FFFFFFFF is -1.
    v = static_cast<int32_t>(static_cast<uint32_t>(acc));
    if (negative) v = -v;
    // Only a negated value can get here too large: -$80000000 becomes 2147483648 and is refused,
    // while -$FFFFFFFF becomes 1.
    if (v > INT32_MAX) return false;
  } else {
    v = negative ? -static_cast<int64_t>(acc) : static_cast<int64_t>(acc);
    // Done in 64 bits so that -2147483648 is accepted and 2147483648 is refused.
    if (v < INT32_MIN || v > INT32_MAX) return false;
  }
  value = static_cast<int32_t>(v);
  return true;
}

// Sets the plain defaults from the table. ApplyReadingRules does not run, so SKIFilename ends up
// empty here, unlike after a load.
void ResetSettingsToDefaults() {
  DefaultSetter setter;
  VisitKeys(setter, CurrentPlaces());
}

// Changes no record by itself; the values count from the next load or reset, so the call has to
// come before it.
void SetMainWindowDefaults(int32_t left, int32_t top, int32_t width, int32_t height) {
  MainWindowDefaults() = WindowDefaults{left, top, width, height};
}

std::string SettingsFilePath() { return ConfigFolder() + kSettingsFileName; }

namespace {

// A settings file that was not accepted and could not be moved aside: it is kept
// as it is, so no save of this run may write over it.
std::string& FileKeptInPlace() {
  static std::string file;
  return file;
}

std::string WithDetail(const char* text, const std::string& detail) {
  return TrArgs(text, {detail});
}

}  // namespace

// Fills the records in every case. With a missing or refused file ini stays empty and the keys
// take their defaults; the result is true only when the file itself was accepted.
bool LoadSettings(const std::string& fileName, TSettingsAccess access) {
  // A new load for writing judges the file afresh, so an earlier block on the same name is lifted
  // first. A block on another name stays.
  if (access == TSettingsAccess::ReadWrite && FileKeptInPlace() == fileName)
    FileKeptInPlace().clear();
  TIniText ini;
  bool accepted = false;
  std::string text;
  if (FileExists(fileName)) {
    // A file that cannot be read (no permission, far too large) is kept like a
    // foreign one, so that the save at the end of the run does not replace it.
    const bool read = ReadRegularFile(fileName, text, kSettingsMaxBytes);
    // Parsed apart from ini, so that values of a refused file never reach the records.
    TIniText found;
    found.Parse(text);
    const std::string id = found.ReadString("SystemConfig", "ID", "null");
    const std::string version = found.ReadString("SystemConfig", "Version", "null");
    accepted = read && id == kSettingsID && version == kSettingsVersion;
    if (accepted) {
      ini = std::move(found);
    } else if (access == TSettingsAccess::ReadOnly) {
      // A read-only caller must not rename the user's file, so it is left where it is and only a
      // message is shown.
      SimpleMessage(kMessageCaption, kSettingsLeftAsIsMessage);
    } else {
      // Set the file aside rather than destroying what the user may still want.
      std::string why;
      const std::string kept = MoveAsideNumbered(fileName, kSettingsOldFileSuffix, why);
      if (kept.empty()) {
        // From here on SaveSettings refuses this name, which keeps the save at the end of the run
        // from replacing the file.
        FileKeptInPlace() = fileName;
        SimpleMessage(kMessageCaption, WithDetail(kSettingsNotMovedMessage, why));
      } else {
        const std::string name = std::filesystem::path(kept).filename().string();
        // The failed read is tested first, because the ID means nothing then. A matching ID leaves
        // the version as the reason for the refusal; any other ID is a foreign file.
        const char* text = !read               ? kUnreadableSettingsMessage
                           : id == kSettingsID ? kOldSettingsMessage
                                               : kForeignSettingsMessage;
        SimpleMessage(kMessageCaption, WithDetail(text, name));
      }
    }
  }
  const Places places = CurrentPlaces();
  Reader reader{ini};
  VisitKeys(reader, places);
  // Has to follow the visit, since it checks the paths just read, and uses the same places so that
  // replaced paths agree with the defaults.
  ApplyReadingRules(places);
  return accepted;
}

bool SaveSettingsTellingFailure(const std::string& fileName) {
  std::string why;
  if (SaveSettings(fileName, &why)) return true;
  SimpleMessage(kMessageCaption,
                WithDetail(kSettingsSaveFailedMessage, fileName + " (" + why + ")"));
  return false;
}

// Builds the whole text in memory, writes it to a temporary file and renames that over the target,
// so a failure on the way leaves the old settings as they were. reason may be null; when given, it
// is set only on failure.
bool SaveSettings(const std::string& fileName, std::string* reason) {
  std::string ignored;
  std::string& why = reason != nullptr ? *reason : ignored;
  // The names are compared as text, so loading and saving have to spell the path the same way.
  if (!FileKeptInPlace().empty() && FileKeptInPlace() == fileName) {
    why = "the unreadable settings file there is kept as it is";
    return false;
  }
  const Places places = CurrentPlaces();
  HeadedWriter w;
  w.Head();
  // Writer ignores the defaults it is handed; every key is written, whether or not it differs from
  // its default.
  VisitKeys(w, places);

  namespace fs = std::filesystem;
  fs::path target(fileName);
  fs::path folder = target.parent_path();
  // The temporary file lies in the target's own folder, because rename cannot cross file systems.
  // /c/Hibiki.ini gives /c/.Hibiki.ini.XXXXXX, and a bare name uses the current folder.
  std::string pattern = (folder.empty() ? fs::path(".") : folder).string() + "/." +
                        target.filename().string() + ".XXXXXX";
  std::string tmp = pattern;
  // mkstemp replaces the X characters inside tmp, so afterwards tmp holds the real name that
  // rename and unlink need.
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  ::fchmod(fd, 0644);  // mkstemp makes the file private; a settings file is not secret
  // The data is flushed to disk before the rename; otherwise a crash could leave the settings name
  // pointing at an incomplete file.
  bool ok = WriteAll(fd, w.out) && ::fsync(fd) == 0;
  // errno is read at once, before close can change it.
  if (!ok) why = std::strerror(errno);
  // close is the left operand, so it runs even after a failed write. Its own error is reported
  // only when nothing failed earlier, which keeps the first reason.
  if (::close(fd) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  // Replaces an existing file in one step, so a reader finds either the old settings or the new
  // ones.
  if (ok && ::rename(tmp.c_str(), fileName.c_str()) != 0) {
    why = std::strerror(errno);
    ok = false;
  }
  // Reached with the temporary file still present on any failure after mkstemp; after a successful
  // rename that name is gone and must not be removed.
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace hibiki
