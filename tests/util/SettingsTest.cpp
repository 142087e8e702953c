// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>

#include "TempDataFolder.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"
#include "util/SimpleDialog.h"

namespace hibiki {
namespace {

// LoadSettings fills global records, so each test starts with them emptied, in a data folder of
// its own. The host collects the messages for checking, and the fixed main window of 100, 50, 800,
// 600 makes the default positions predictable.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_.SetQuiet(true);
    SetShowMessageHandle(&ui_);
    SetMainWindowDefaults(100, 50, 800, 600);
    ResetRecords();
  }
  // The host is a member of the fixture, so the global pointer to it has to go before the fixture
  // is destroyed.
  void TearDown() override { SetShowMessageHandle(nullptr); }

  // Tests also call this between a save and a load, to show that the values come from the file and
  // not from memory.
  static void ResetRecords() {
    MainINI = {};
    ListFontINI = {};
    VisINI = {};
    KaguraINI = {};
    MXDRVgINI = {};
    FMPMDINI = {};
    SPCINI = {};
    OutAsioINI = {};
  }
  std::string Ini() const { return home_.File("Hibiki.ini"); }
  // A current file with the given extra lines (each "Section" line opens a section).
  std::string WriteIni(const std::string& body, const std::string& version = "1.10",
                       const std::string& id = "Hibiki", const char* eol = "\n") {
    // The head ends inside [SystemConfig], so body lines before the first section line of their
    // own, such as "LoopMax=3", are keys of that section.
    std::string text =
        std::string("[SystemConfig]") + eol + "ID=" + id + eol + "Version=" + version + eol;
    // Only the line ends are exchanged, which lets the same body be written with LF or CR LF.
    for (char c : body) {
      if (c == '\n')
        text += eol;
      else
        text += c;
    }
    return home_.Write("Hibiki.ini", text);
  }

  testing::TempDataFolder home_;
  PlainUiHost ui_;
};

TEST_F(SettingsTest, MissingFileGivesDefaultsBuiltFromTheFolders) {
  // False means that no file was used; the records are filled with defaults all the same.
  EXPECT_FALSE(LoadSettings(Ini()));
  const std::string k = home_.Path();
  EXPECT_EQ(MainINI.SystemConfig.MainPriorityLevel, 4);
  EXPECT_EQ(MainINI.SystemConfig.DSoundRate, 48000);
  EXPECT_EQ(MainINI.SystemConfig.CatalogFilePath, k + "/Catalog");
  EXPECT_EQ(MainINI.SystemConfig.SKIFilename, InstallFolder() + "Hibiki.ski");
  EXPECT_EQ(MainINI.CurrentPath.drv, k + "/");
  EXPECT_EQ(MainINI.ExtendConvert.DefPath, k);
  EXPECT_EQ(MainINI.WavesOut.LastMPPFilename, k + "/notitle.mpp");
  EXPECT_EQ(MainINI.TitleText.FontName, "ＭＳ 明朝");
  EXPECT_EQ(ListFontINI.Name, "ＭＳ ゴシック");
  EXPECT_EQ(KaguraINI.PDXFilePath, k + "/MXDRV_PDX");
  EXPECT_EQ(FMPMDINI.PCMFMPPMDPath[0], k + "/FMPPMD_PCM");
  EXPECT_EQ(FMPMDINI.PCMFMPPMDPath[1], "");
  EXPECT_EQ(VisINI.VisSonar.BaseColor, 12632319);
  // Window positions: floating window from the centred position, the others from
  // the (here default) stored main window position.
  EXPECT_EQ(MainINI.CompactWindow.FlortPosLeft, 108);
  EXPECT_EQ(MainINI.CompactWindow.FlortPosTop, 114);
  EXPECT_EQ(MainINI.DefaultLocation.Width, 800);
  EXPECT_EQ(MainINI.NetFind.PosTop, 114);
  // 100 above the main window: 50 - 100 = -50. A negative position is valid.
  EXPECT_EQ(MainINI.WavesOut.PosTop, -50);
  // A missing file is the normal first start and is not reported.
  EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(SettingsTest, OldVersionIsSetAsideWithTheMessage) {
  WriteIni("TotalVolume=77\n", "1.00");
  EXPECT_FALSE(LoadSettings(Ini()));
  // The default 1024, not the 77 of the file: nothing is taken over from an old version.
  EXPECT_EQ(MainINI.SystemConfig.TotalVolume, 1024);
  EXPECT_FALSE(std::filesystem::exists(Ini()));
  EXPECT_TRUE(std::filesystem::exists(Ini() + ".old"));
  ASSERT_EQ(ui_.Messages().size(), 1u);
  // It says where the file is now, not that it was deleted.
  EXPECT_NE(ui_.Messages()[0].find("「Hibiki.ini.old」として残しました"), std::string::npos)
      << ui_.Messages()[0];
  EXPECT_EQ(ui_.Messages()[0].find("削除"), std::string::npos);
}

TEST_F(SettingsTest, ForeignIdIsSetAsideWithItsOwnMessage) {
  // The same length as the right ID and different in its last character, so the whole ID has to be
  // compared.
  WriteIni("TotalVolume=77\n", "1.10", "Hibik\x01");
  EXPECT_FALSE(LoadSettings(Ini()));
  EXPECT_EQ(MainINI.SystemConfig.TotalVolume, 1024);
  EXPECT_FALSE(std::filesystem::exists(Ini()));
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_NE(ui_.Messages()[0].find("ID行"), std::string::npos);
  EXPECT_NE(ui_.Messages()[0].find("Hibiki.ini.old"), std::string::npos);
}

// Each set-aside keeps the earlier ones; a folder in the way is passed over, never
// a reason to delete the file.
TEST_F(SettingsTest, SetAsideFilesAreNumberedAndNeverReplaced) {
  // With .old.2 taken by a folder, the first file becomes .old, the second skips 2 and becomes
  // .old.3, and the third .old.4. The LoopMax values 3, 4 and 5 tell them apart.
  std::filesystem::create_directories(Ini() + ".old.2");
  const std::string texts[] = {"LoopMax=3\n", "LoopMax=4\n", "LoopMax=5\n"};
  for (const std::string& text : texts) {
    WriteIni(text, "1.00");
    EXPECT_FALSE(LoadSettings(Ini()));
  }
  EXPECT_NE(home_.Read("Hibiki.ini.old").find("LoopMax=3"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(Ini() + ".old.2"));
  EXPECT_NE(home_.Read("Hibiki.ini.old.3").find("LoopMax=4"), std::string::npos);
  EXPECT_NE(home_.Read("Hibiki.ini.old.4").find("LoopMax=5"), std::string::npos);
  // The message must give the name really used, not the plain .old.
  EXPECT_NE(ui_.Messages().back().find("Hibiki.ini.old.4"), std::string::npos);
}

TEST_F(SettingsTest, AFileThatCannotBeSetAsideStaysAndIsNotWrittenOver) {
  WriteIni("LoopMax=3\n", "1.00");
  const std::string before = home_.Read("Hibiki.ini");
  // Every name it could be kept as is taken.
  std::filesystem::create_directories(Ini() + ".old");
  // Together with .old this blocks the numbers 2 to 99, after which no further name is tried.
  for (int n = 2; n <= 99; ++n)
    std::filesystem::create_directories(Ini() + ".old." + std::to_string(n));
  EXPECT_FALSE(LoadSettings(Ini()));
  EXPECT_EQ(home_.Read("Hibiki.ini"), before);
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_NE(ui_.Messages()[0].find("そのまま残し"), std::string::npos);
  // The run's settings are not written over the kept file, and the user hears why.
  EXPECT_FALSE(SaveSettingsTellingFailure(Ini()));
  EXPECT_EQ(home_.Read("Hibiki.ini"), before);
  EXPECT_EQ(ui_.Messages().size(), 2u);
}

// A file that cannot be read is kept too: the save at the end of the run would
// otherwise replace it.
TEST_F(SettingsTest, AnUnreadableFileIsSetAsideNotReplaced) {
  // The head is valid and current, so the size alone makes this unreadable: 38 bytes of head on
  // top of kSettingsMaxBytes.
  const std::string huge =
      "[SystemConfig]\nID=Hibiki\nVersion=1.10\n" + std::string(kSettingsMaxBytes, 'x');
  home_.Write("Hibiki.ini", huge);
  EXPECT_FALSE(LoadSettings(Ini()));
  EXPECT_EQ(home_.Read("Hibiki.ini.old"), huge);
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_NE(ui_.Messages()[0].find("読めなかった"), std::string::npos);
  // The name is free again after the set-aside, so this save succeeds and leaves the .old file as
  // it was.
  EXPECT_TRUE(SaveSettings(Ini()));
  EXPECT_EQ(home_.Read("Hibiki.ini.old"), huge);
}

// hibiki-cli never writes the settings file, so it leaves a foreign one alone.
TEST_F(SettingsTest, ReadOnlyUseLeavesAForeignFileWhereItIs) {
  WriteIni("LoopMax=3\n", "1.00");
  // The file is still refused, as the default LoopMax of 2 below shows; just the renaming is left
  // out.
  EXPECT_FALSE(LoadSettings(Ini(), TSettingsAccess::ReadOnly));
  EXPECT_TRUE(std::filesystem::exists(Ini()));
  EXPECT_FALSE(std::filesystem::exists(Ini() + ".old"));
  EXPECT_EQ(MainINI.SystemConfig.LoopMax, 2);
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0], kSettingsLeftAsIsMessage);
}

TEST_F(SettingsTest, AFailedSaveIsToldToTheUser) {
  LoadSettings(Ini());
  const std::string unwritable = home_.File("folder-as-file");
  // A folder with something in it cannot be replaced by a file, which makes the save fail whatever
  // rights the test runs with. The inner folder shows afterwards that nothing was removed to make
  // room.
  std::filesystem::create_directories(unwritable + "/inside");
  EXPECT_FALSE(SaveSettingsTellingFailure(unwritable));
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_NE(ui_.Messages()[0].find("環境設定を保存できませんでした"), std::string::npos);
  EXPECT_NE(ui_.Messages()[0].find(unwritable), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(unwritable + "/inside"));
}

TEST_F(SettingsTest, ReadingRules) {
  std::filesystem::create_directories(home_.File("pcm3"));
  // The first five keys fall into [SystemConfig], which the head written by WriteIni leaves open.
  WriteIni(
      "SoundlakeTimeoutSec=15\n"
      "DSoundRate=-1\n"
      "TotalVolume=$200\n"
      "LoopMax=zwei\n"
      "SplashScreen=7\n"
      "[CurrentPath]\n"
      "drv=#:\\MDX\\\n"
      "drva=/somewhere\n"
      "[DefaultLocation]\n"
      "Left=10\nTop=20\nWidth=300\nHeight=500\n"
      "[WavesOut]\n"
      "PosWidth=700\n"
      "[FMPPMD]\n"
      "PCMFMPPMDPath0=" +
      home_.File("nothing") +
      "\n"
      "PCMFMPPMDPath3=" +
      home_.File("missing3") +
      "\n"
      "VolFM=-20\n"
      "[VisSonar]\n"
      "BaseColorMorph=999\n");
  EXPECT_TRUE(LoadSettings(Ini()));
  EXPECT_EQ(MainINI.SystemConfig.SoundlakeTimeoutSec, 5);
  EXPECT_EQ(MainINI.SystemConfig.DSoundRate, 48000);
  // $ marks hexadecimal: 0x200 is 512.
  EXPECT_EQ(MainINI.SystemConfig.TotalVolume, 512);
  // Text that is not a number gives the default instead of 0.
  EXPECT_EQ(MainINI.SystemConfig.LoopMax, 2);
  // For a switch any number but 0 counts as on, here 7.
  EXPECT_TRUE(MainINI.SystemConfig.SplashScreen);
  EXPECT_EQ(MainINI.CurrentPath.drv, "#:\\MDX\\");
  // The letters a to z take the indexes 0 to 25, so drva is index 0.
  EXPECT_EQ(MainINI.CurrentPath.drvPerDrive[0], "/somewhere");
  // A width of 300 is raised to 640, while the height of 500 is kept.
  EXPECT_EQ(MainINI.DefaultLocation.Width, 640);
  EXPECT_EQ(MainINI.DefaultLocation.Height, 500);
  // These follow the main window position in the file, not the one given in SetUp: 10 + 8 = 18, 20
  // + 64 = 84, and 20 - 100 = -80.
  EXPECT_EQ(MainINI.NetFind.PosLeft, 18);
  EXPECT_EQ(MainINI.NetFind.PosTop, 84);
  EXPECT_EQ(MainINI.WavesOut.PosTop, -80);
  EXPECT_EQ(MainINI.WavesOut.PosWidth, 700);
  // Keys missing from a section get their own default; PosWidth beside it keeps the 700 of the
  // file.
  EXPECT_EQ(MainINI.WavesOut.PosHeight, 400);
  // Neither folder exists, but the two entries differ: path 0 falls back to its default folder,
  // while path 3 is kept as written.
  EXPECT_EQ(FMPMDINI.PCMFMPPMDPath[0], home_.Path() + "/FMPPMD_PCM");
  EXPECT_EQ(FMPMDINI.PCMFMPPMDPath[3], home_.File("missing3"));
  EXPECT_EQ(FMPMDINI.VolFM, 0);  // held to 0..255 like every number
  EXPECT_EQ(VisINI.VisSonar.BaseColorMorph, 255);
}

// Every number read is held to the values the program works with: out-of-range
// values froze (AnalyzeFrame 0..4, DSoundRate 0), crashed (DSoundRate 1000) or
// played at the wrong speed (DSoundRate 300000) before.
TEST_F(SettingsTest, NumbersOutsideTheirRangeAreHeldToIt) {
  // The rows show two ways of holding a value. Some go to the nearest limit, such as TotalVolume
  // 9000 to 8192 and -5 to 0; others fall back to the default, such as AnalyzeFrame 4 to 30.
  // DSoundRate does both: 2400 gives the minimum, but 1000 gives 48000.
  struct Case {
    const char* section;
    const char* key;
    const char* stored;
    const int32_t* field;
    int32_t read;
  } cases[] = {
      {"VisGlobal", "AnalyzeFrame", "0", &VisINI.VisGlobal.AnalyzeFrame, 30},
      {"VisGlobal", "AnalyzeFrame", "4", &VisINI.VisGlobal.AnalyzeFrame, 30},
      {"VisGlobal", "AnalyzeFrame", "60", &VisINI.VisGlobal.AnalyzeFrame, 60},
      {"VisGlobal", "AnalyzeFFT", "0", &VisINI.VisGlobal.AnalyzeFFT, 1},
      {"VisGlobal", "SpeanaMode", "9", &VisINI.VisGlobal.SpeanaMode, 3},
      {"VisGlobal", "VisualMode", "3", &VisINI.VisGlobal.VisualMode, 0},
      {"VisGlobal", "VisualMode", "7", &VisINI.VisGlobal.VisualMode, 7},
      {"SystemConfig", "DSoundRate", "0", &MainINI.SystemConfig.DSoundRate, 48000},
      {"SystemConfig", "DSoundRate", "1000", &MainINI.SystemConfig.DSoundRate, 48000},
      {"SystemConfig", "DSoundRate", "300000", &MainINI.SystemConfig.DSoundRate, 48000},
      {"SystemConfig", "DSoundRate", "2400", &MainINI.SystemConfig.DSoundRate, kOutputRateMin},
      {"SystemConfig", "DSoundRate", "256000", &MainINI.SystemConfig.DSoundRate, kOutputRateMax},
      {"SystemConfig", "UseDSound", "1", &MainINI.SystemConfig.UseDSound, 2},
      {"SystemConfig", "UseDSound", "3", &MainINI.SystemConfig.UseDSound, 3},
      {"SystemConfig", "UseSRCMode", "-1", &MainINI.SystemConfig.UseSRCMode, 2},
      {"SystemConfig", "PlayMode", "5", &MainINI.SystemConfig.PlayMode, 1},
      {"SystemConfig", "TotalVolume", "9000", &MainINI.SystemConfig.TotalVolume, 8192},
      {"SystemConfig", "TotalVolume", "-5", &MainINI.SystemConfig.TotalVolume, 0},
      {"SystemConfig", "LoopMax", "0", &MainINI.SystemConfig.LoopMax, 1},
      {"SystemConfig", "DSoundSafeTime", "0", &MainINI.SystemConfig.DSoundSafeTime, 100},
      {"SystemConfig", "SoundlakeTimeoutSec", "0", &MainINI.SystemConfig.SoundlakeTimeoutSec, 5},
      {"SystemConfig", "MainPriorityLevel", "-7", &MainINI.SystemConfig.MainPriorityLevel, -7},
      {"Kagura", "MarcuryVolume", "99999", &KaguraINI.MarcuryVolume, 8192},
      {"Kagura", "ADPCMSRCMode", "3", &KaguraINI.ADPCMSRCMode, 2},
      {"MXDRVg", "MDXBufMax", "-1", &MXDRVgINI.MDXBufMax, 524288},
      {"FMPPMD", "VolSSG", "300", &FMPMDINI.VolSSG, 255},
      {"SPC", "IntMode", "4", &SPCINI.IntMode, 3},
      {"SPC", "DefaultSongLenSec", "2147483647", &SPCINI.DefaultSongLenSec, 86400},
      {"SPC", "DefaultFadeoutLenSec", "-1", &SPCINI.DefaultFadeoutLenSec, 0},
      {"OutAsio", "LatencyBuffer", "0", &OutAsioINI.LatencyBuffer, 1024},
      {"VisSonar", "BaseColor", "$1000000", &VisINI.VisSonar.BaseColor, 12632319},
      {"ListFont", "Size", "0", &ListFontINI.Size, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
    // Each row replaces the file of the row before, so one key at a time is tested.
    WriteIni(std::string("[") + c.section + "]\n" + c.key + "=" + c.stored + "\n");
    ASSERT_TRUE(LoadSettings(Ini()));
    // The pointer leads into a global record, so it sees what this load has just put there.
    EXPECT_EQ(*c.field, c.read);
  }
}

TEST_F(SettingsTest, CurrentFolderRules) {
  // A folder that is gone falls back to the data folder. Paths with a drive mark such as #: or 3:
  // are kept although no such folder exists on disk.
  struct Case {
    std::string stored, expected;
  } cases[] = {
      {"#:\\MDX\\", "#:\\MDX\\"},
      {"3:\\x\\", "3:\\x\\"},
      {"", home_.Path() + "/"},
      {home_.File("gone") + "/", home_.Path() + "/"},
      {home_.Path() + "/", home_.Path() + "/"},
      // inside an archive, and a playlist: the list shows them as folders
      {home_.File("set.zip") + "/disk1/", home_.File("set.zip") + "/disk1/"},
      {home_.File("set.zip") + "/", home_.File("set.zip") + "/"},
      {home_.File("gone.zip") + "/disk1/", home_.Path() + "/"},
  };
  // Must exist before the first load, since the archive rows depend on finding it. Its two bytes
  // hold no disk1, yet set.zip/disk1/ is kept: the archive file has to exist, the path inside it
  // is not looked up.
  std::ofstream(home_.File("set.zip")) << "PK";
  for (const Case& c : cases) {
    WriteIni("[CurrentPath]\ndrv=" + c.stored + "\n");
    LoadSettings(Ini());
    EXPECT_EQ(MainINI.CurrentPath.drv, c.expected) << c.stored;
  }
}

TEST_F(SettingsTest, CrLfFilesReadLikeLfFiles) {
  WriteIni("LoopMax=9\n[ListFont]\nName=Sans\n", "1.10", "Hibiki", "\r\n");
  EXPECT_TRUE(LoadSettings(Ini()));
  EXPECT_EQ(MainINI.SystemConfig.LoopMax, 9);
  // A carriage return left on the line would show here as part of the name.
  EXPECT_EQ(ListFontINI.Name, "Sans");
}

TEST_F(SettingsTest, SaveWritesHeadSectionsAndBooleans) {
  // There is no file yet, so this fills the records with the defaults that the save then writes.
  LoadSettings(Ini());
  ASSERT_TRUE(SaveSettings(Ini()));
  const std::string text = home_.Read("Hibiki.ini");
  // rfind with position 0 can match only at the start, so this tests for a prefix: the ID and
  // version have to lead the file.
  EXPECT_EQ(text.rfind("[SystemConfig]\nID=Hibiki\nVersion=1.10\nCurrent=Hibiki Ver2.60-2017/05/19 "
                       "use X68Sound.DLL WinFMP/PMDWin.DLL\nSetupLastPage=0\n",
                       0),
            0u)
      << text.substr(0, 200);
  EXPECT_NE(text.find("\nSplashScreen=1\n"), std::string::npos);
  EXPECT_NE(text.find("[CompactWindow]\nEnabled=0\n"), std::string::npos);
  // Shows the order of the drive keys, z, #, 0, and that empty values are written too.
  EXPECT_NE(text.find("drvz=\ndrv#=\ndrv0="), std::string::npos);
  EXPECT_NE(text.find("PCMFMPPMDPath15="), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_NE(text.find("[OutAsio]\nDriverIndex=0\nLeftCh=0\nRightCh=1\nLatencyBuffer=1024\n"),
            std::string::npos);
  // Each section appears once.
  EXPECT_EQ(text.find("[SystemConfig]", 1), std::string::npos);
  // No temporary file is left behind.
  int files = 0;
  // Counts the regular files in the data folder; Hibiki.ini must be the single one.
  for (const auto& e : std::filesystem::directory_iterator(home_.Path()))
    files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(SettingsTest, RoundTripKeepsEveryChangedValue) {
  LoadSettings(Ini());
  MainINI.SystemConfig.TotalVolume = 2048;
  MainINI.SystemConfig.PlayMode = 3;
  // Index 26 is the key drv#, right after the 26 letters.
  MainINI.CurrentPath.drvPerDrive[26] = "#:\\Soundlake\\";
  MainINI.NetFind.Title1 = "ドラゴン";
  MainINI.DefaultLocation.Left = -30;
  VisINI.VisKeyboard.RealKeys = false;
  KaguraINI.MarcuryVolume = 4096;
  MXDRVgINI.Enabled = true;
  FMPMDINI.VolPPZ = 200;
  FMPMDINI.PCMFMPPMDPath[15] = "/pcm/15";
  SPCINI.DSPOpt_ReverseStereo = true;
  OutAsioINI.LatencyBuffer = 256;
  ASSERT_TRUE(SaveSettings(Ini()));
  // Copied before the records are emptied, for comparing values that the test did not set itself.
  const TMainINI savedMain = MainINI;
  // Without this the load could do nothing and the checks below would still pass.
  ResetRecords();
  ASSERT_TRUE(LoadSettings(Ini()));
  EXPECT_EQ(MainINI.SystemConfig.TotalVolume, 2048);
  EXPECT_EQ(MainINI.SystemConfig.PlayMode, 3);
  EXPECT_EQ(MainINI.CurrentPath.drvPerDrive, savedMain.CurrentPath.drvPerDrive);
  EXPECT_EQ(MainINI.NetFind.Title1, "ドラゴン");
  EXPECT_EQ(MainINI.DefaultLocation.Left, -30);
  // The default was worked out from the old window as 100 + 8 = 108 and then saved. Worked out
  // anew from the Left of -30 it would be -22, so this shows that a stored position wins over the
  // derived one.
  EXPECT_EQ(MainINI.NetFind.PosLeft, savedMain.NetFind.PosLeft);
  EXPECT_FALSE(VisINI.VisKeyboard.RealKeys);
  EXPECT_EQ(KaguraINI.MarcuryVolume, 4096);
  EXPECT_TRUE(MXDRVgINI.Enabled);
  EXPECT_EQ(FMPMDINI.VolPPZ, 200);
  EXPECT_EQ(FMPMDINI.PCMFMPPMDPath[15], "/pcm/15");
  EXPECT_TRUE(SPCINI.DSPOpt_ReverseStereo);
  EXPECT_EQ(OutAsioINI.LatencyBuffer, 256);
  // A second save writes the same text.
  const std::string first = home_.Read("Hibiki.ini");
  ASSERT_TRUE(SaveSettings(Ini()));
  // Loading and saving settle at once: a value changed by reading or written in another form would
  // show as a difference.
  EXPECT_EQ(home_.Read("Hibiki.ini"), first);
}

TEST_F(SettingsTest, LineBreakInAValueCannotAddKeys) {
  LoadSettings(Ini());
  // Written as it is, this value would open a second [SystemConfig] section and set the volume to
  // 1.
  MainINI.NetFind.File = "x\n[SystemConfig]\nTotalVolume=1";
  ASSERT_TRUE(SaveSettings(Ini()));
  ResetRecords();
  ASSERT_TRUE(LoadSettings(Ini()));
  // The whole value is given up, not cut down to "x".
  EXPECT_EQ(MainINI.NetFind.File, "");
  EXPECT_EQ(MainINI.SystemConfig.TotalVolume, 1024);
}

TEST_F(SettingsTest, FailedSaveKeepsTheOldFile) {
  WriteIni("LoopMax=9\n");
  const std::string before = home_.Read("Hibiki.ini");
  // The folders on the way do not exist, and saving does not create them.
  EXPECT_FALSE(SaveSettings(home_.File("no/such/folder/Hibiki.ini")));
  EXPECT_EQ(home_.Read("Hibiki.ini"), before);
}

TEST(SettingsIntTest, DecimalAndHexadecimal) {
  // Hexadecimal is read as a 32-bit pattern, so $FFFFFFFF is -1, whereas the decimal 2147483648 is
  // refused as too large. A sign goes before the $, blanks around the number are allowed, and
  // anything left over, as in "12a", makes the text invalid.
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"-17", true, -17},
      {" 42 ", true, 42},
      {"$FF", true, 255},
      {"$ff", true, 255},
      {"$FFFFFFFF", true, -1},
      {"-$10", true, -16},
      {"0x10", true, 16},
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"$100000000", false, 0},
      {"", false, 0},
      {"$", false, 0},
      {"12a", false, 0},
      {"1.5", false, 0},
      {"-", false, 0},
  };
  for (const Case& c : cases) {
    int32_t v = 12345;
    EXPECT_EQ(ParseSettingsInt(c.text, v), c.ok) << c.text;
    // After a failure the content of v is left open; callers should go by the return value.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace hibiki
