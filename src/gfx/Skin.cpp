// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/Skin.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gfx/PictureFile.h"
#include "util/FileUtil.h"
#include "util/IniText.h"
#include "util/QDArc.h"
#include "util/Texts.h"

namespace hibiki {
namespace {

// Walks every value of the skin in the order the file lists them: the section,
// the key, the field and the built-in default (colours as 0xBBGGRR).
template <class V>
void VisitSkinValues(TCSkin& s, V& v) {
  // Both visitors run over this one list, so a field's key and default stand in a single place. A
  // field added to TCSkin needs a line here too, or neither SetDefaults nor LoadSkin will set it.
  // n is the section for the calls after it, until it is assigned again.
  const char* n = "TitleBar";
  v.Colour(n, "BG", s.TitleBar.BG, 0x000000);
  v.Colour(n, "Icon", s.TitleBar.Icon, 0xFFFFFF);
  // Read as blue E0, green D0, red D0: the lowest byte is red, the reverse of the usual web order.
  v.Colour(n, "Text", s.TitleBar.Text, 0xE0D0D0);
  v.Colour(n, "Nega", s.TitleBar.Nega, 0x404040);
  // The last argument of an Alpha line takes effect through DefaultSetter only; FileReader ignores
  // it.
  v.Alpha(n, "BGAlpha", s.TitleBar.BGAlpha, 64);
  v.Alpha(n, "SysBtnAlpha", s.TitleBar.SysBtnAlpha, 224);
  v.Alpha(n, "NegaAlpha", s.TitleBar.NegaAlpha, 128);
  n = "General";
  v.Colour(n, "Bright", s.General.Bright, 0xFFC0C0);
  v.Colour(n, "Mask", s.General.Mask, 0xD08080);
  v.Colour(n, "Text", s.General.Text, 0xFFFFFF);
  v.Colour(n, "BG", s.General.BG, 0x000000);
  v.Colour(n, "White", s.General.White, 0xFFFFFF);
  v.Alpha(n, "BGAlpha", s.General.BGAlpha, 0);
  v.Alpha(n, "TitleBGAlpha", s.General.TitleBGAlpha, 64);
  v.Alpha(n, "ScrollBarGripAlpha", s.General.ScrollBarGripAlpha, 255);
  n = "Frame";
  v.Colour(n, "Bright", s.Frame.Bright, 0xF0B0B0);
  v.Colour(n, "Mask", s.Frame.Mask, 0xC08080);
  v.Colour(n, "Grip", s.Frame.Grip, 0xFFC0C0);
  n = "Title";
  v.Colour(n, "BG", s.Title.BG, 0x000000);
  v.Colour(n, "Text", s.Title.Text, 0xFFF0F0);
  n = "Grid";
  v.Colour(n, "BG", s.Grid.BG, 0x261E15);
  v.Colour(n, "Line", s.Grid.Line, 0xD08080);
  v.Colour(n, "SelectBG", s.Grid.SelectBG, 0xD08080);
  v.Colour(n, "PlayBG", s.Grid.PlayBG, 0xB06060);
  v.Colour(n, "Drive", s.Grid.Drive, 0xFFC0C0);
  v.Colour(n, "Dir", s.Grid.Dir, 0xFFC0C0);
  v.Colour(n, "File", s.Grid.File, 0xFFE0E0);
  n = "Func";
  v.Colour(n, "BG", s.Func.BG, 0x000000);
  v.Colour(n, "EnabledBG", s.Func.EnabledBG, 0xC08080);
  v.Colour(n, "EnabledText", s.Func.EnabledText, 0xFFF0F0);
  v.Colour(n, "DisabledBG", s.Func.DisabledBG, 0x804040);
  v.Colour(n, "DisabledText", s.Func.DisabledText, 0xFFC0C0);
  v.Colour(n, "LoopBG", s.Func.LoopBG, 0x000000);
  v.Colour(n, "Loop", s.Func.Loop, 0xF0B0B0);
  v.Colour(n, "TextBG", s.Func.TextBG, 0x000000);
  v.Colour(n, "Text", s.Func.Text, 0xFFFFFF);
  v.Alpha(n, "BGAlpha", s.Func.BGAlpha, 0);
  v.Alpha(n, "BGEnabledAlpha", s.Func.BGEnabledAlpha, 128);
  v.Alpha(n, "BGDisabledAlpha", s.Func.BGDisabledAlpha, 128);
  v.Alpha(n, "LoopAlpha", s.Func.LoopAlpha, 128);
  v.Alpha(n, "TextAlpha", s.Func.TextAlpha, 160);
  n = "Vis";
  v.Colour(n, "SpeScr", s.Vis.SpeScr, 0xFFB0B0);
  v.Colour(n, "Line0", s.Vis.Line0, 0xF0A0A0);
  v.Colour(n, "Line1", s.Vis.Line1, 0x905050);
  v.Colour(n, "Bar0", s.Vis.Bar0, 0xF0A0A0);
  v.Colour(n, "Bar1", s.Vis.Bar1, 0x905050);
  v.Colour(n, "ParaText", s.Vis.ParaText, 0xFFF0F0);
  n = "VisKey";
  v.Colour(n, "BG", s.VisKey.BG, 0x000000);
  v.Colour(n, "TrackText", s.VisKey.TrackText, 0xF0B0B0);
  v.Colour(n, "InfoText", s.VisKey.InfoText, 0xC07070);
  v.Colour(n, "Flat", s.VisKey.Flat, 0xFFFFFF);
  v.Colour(n, "Sharp", s.VisKey.Sharp, 0x404040);
  // The key starts with a digit, which a C++ name cannot, so the field has a C in front. The same
  // holds for the next line.
  v.Colour(n, "1to8", s.VisKey.C1to8, 0x60F060);
  v.Colour(n, "9to16", s.VisKey.C9to16, 0xFF7070);
  v.Alpha(n, "BGAlpha", s.VisKey.BGAlpha, 96);
  v.Alpha(n, "BGLineAlpha", s.VisKey.BGLineAlpha, 128);
  v.Alpha(n, "NoteAlpha", s.VisKey.NoteAlpha, 160);
  n = "NetPrg";
  v.Colour(n, "BG", s.NetPrg.BG, 0x000000);
  v.Colour(n, "Text", s.NetPrg.Text, 0xF0C0C0);
  v.Colour(n, "FrameBright", s.NetPrg.FrameBright, 0xC09090);
  v.Colour(n, "FrameMask", s.NetPrg.FrameMask, 0x806060);
  v.Alpha(n, "BGAlpha", s.NetPrg.BGAlpha, 128);
  v.Alpha(n, "NegaAlpha", s.NetPrg.NegaAlpha, 32);
  v.Alpha(n, "PosiAlpha", s.NetPrg.PosiAlpha, 128);
  n = "PlayCnt";
  v.Colour(n, "VolumeText", s.PlayCnt.VolumeText, 0xFFC0C0);
  v.Colour(n, "TempoText", s.PlayCnt.TempoText, 0xFFC0C0);
  v.Alpha(n, "SeekBarNegaAlpha", s.PlayCnt.SeekBarNegaAlpha, 64);
  v.Alpha(n, "SeekBarPosiAlpha", s.PlayCnt.SeekBarPosiAlpha, 128);
  v.Alpha(n, "VolumeBarNegaAlpha", s.PlayCnt.VolumeBarNegaAlpha, 96);
  v.Alpha(n, "VolumeBarPosiAlpha", s.PlayCnt.VolumeBarPosiAlpha, 224);
  v.Alpha(n, "TempoBarNegaAlpha", s.PlayCnt.TempoBarNegaAlpha, 96);
  v.Alpha(n, "TempoBarPosiAlpha", s.PlayCnt.TempoBarPosiAlpha, 224);
  n = "Win";
  v.Colour(n, "SpeFrameBG", s.Win.SpeFrameBG, 0x000000);
  v.Colour(n, "SpeBG", s.Win.SpeBG, 0x000000);
  v.Colour(n, "VelBG", s.Win.VelBG, 0x000000);
  v.Colour(n, "ParamBG", s.Win.ParamBG, 0x000000);
  v.Alpha(n, "SpeFrameAlpha", s.Win.SpeFrameAlpha, 128);
  v.Alpha(n, "SpeAlpha", s.Win.SpeAlpha, 128);
  v.Alpha(n, "VelAlpha", s.Win.VelAlpha, 64);
  v.Alpha(n, "ParamAlpha", s.Win.ParamAlpha, 64);
  n = "Compact";
  v.Colour(n, "FrameBright", s.Compact.FrameBright, 0xF0B0B0);
  v.Colour(n, "FrameMask", s.Compact.FrameMask, 0xC08080);
  v.Colour(n, "BG", s.Compact.BG, 0x202020);
  v.Colour(n, "ButtonBG", s.Compact.ButtonBG, 0x00FF00);
  v.Colour(n, "TitleBG", s.Compact.TitleBG, 0x000000);
  v.Colour(n, "Title", s.Compact.Title, 0xFFFFFF);
  v.Colour(n, "TimeBG", s.Compact.TimeBG, 0x000000);
  v.Colour(n, "Time", s.Compact.Time, 0xF0D0D0);
  v.Alpha(n, "BGAlpha", s.Compact.BGAlpha, 160);
  n = "EtcGeneral";
  v.Colour(n, "BG", s.EtcGeneral.BG, 0x261E15);
  v.Colour(n, "Bright", s.EtcGeneral.Bright, 0xFFC0C0);
  v.Colour(n, "Mask", s.EtcGeneral.Mask, 0xD08080);
  v.Colour(n, "Text", s.EtcGeneral.Text, 0xFFFFFF);
  // Shares the type TFrame with the section Frame but is a separate field with its own keys, so a
  // skin can set the two apart.
  n = "EtcFrame";
  v.Colour(n, "Bright", s.EtcFrame.Bright, 0xF0B0B0);
  v.Colour(n, "Mask", s.EtcFrame.Mask, 0xC08080);
  v.Colour(n, "Grip", s.EtcFrame.Grip, 0xFFC0C0);
  n = "EtcGrid";
  v.Colour(n, "BG", s.EtcGrid.BG, 0x261E15);
  v.Colour(n, "Line", s.EtcGrid.Line, 0xD08080);
  v.Colour(n, "FixedBG", s.EtcGrid.FixedBG, 0x804040);
  v.Colour(n, "SelectBG", s.EtcGrid.SelectBG, 0xD08080);
  v.Colour(n, "Text", s.EtcGrid.Text, 0xFFE0E0);
}

// Skin files write colours as 0xBBGGRR; the program keeps 0x00BBGGRR integers,
// which is the same number.
struct DefaultSetter {
  // Section and key play no part here. The colour and alpha fields have no initialisers of their
  // own, so this pass, run from the constructor, is what gives them their first values.
  void Colour(const char*, const char*, uint32_t& field, uint32_t def) { field = def; }
  void Alpha(const char*, const char*, uint8_t& field, uint8_t def) { field = def; }
};

struct FileReader {
  // Only a reference is held, so the parsed text must outlive the reader; LoadSkin declares it
  // first for that.
  const TIniText& ini;
  // A colour outside 0..$FFFFFF keeps the built-in colour; an alpha outside 0..255
  // is held to that range.
  void Colour(const char* section, const char* key, uint32_t& field, uint32_t def) {
    // The defaults in the list are all at most 0xFFFFFF, so the cast to a signed number loses
    // nothing. The read is signed, which is why both ends of the range are tested below.
    const int32_t v = ini.ReadInt(section, key, static_cast<int32_t>(def));
    field = v >= 0 && v <= 0xFFFFFF ? static_cast<uint32_t>(v) : def;
  }
  void Alpha(const char* section, const char* key, uint8_t& field, uint8_t) {
    // A missing key gives 0, not the listed default: the BGAlpha of TitleBar is 64 after
    // SetDefaults but 0 after loading a skin file that lacks the key. Of written values, 300
    // becomes 255 and -5 becomes 0.
    const int32_t v = ini.ReadInt(section, key, 0);
    field = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  }
};

// Uses the exception type of the archive code, so one catch for EQDAError, as in ReadSkinPreview,
// covers a missing entry and an undecodable picture alike. Being noreturn, it lets callers go
// straight on after the failed test.
[[noreturn]] void PictureError(const std::string& name, const std::string& reason) {
  throw EQDAError(TrArgs("スキン画像 '%1' を読み込めません (%2)", {name, reason}));
}

}  // namespace

// "skins/Blue.ski" gives "skins/Blue.skq" and "skins/Blue/". Only the last extension is replaced,
// so "Blue.v2.ski" looks for its pictures in "Blue.v2/".
TSkinPaths DeriveSkinPaths(const std::string& skinFile) {
  const std::filesystem::path p(skinFile);
  std::filesystem::path stem = p;
  stem.replace_extension();
  std::filesystem::path archive = p;
  archive.replace_extension(".skq");
  return {skinFile, archive.string(), stem.string() + "/"};
}

void TCSkin::SetDefaults() {
  // The identification texts are set by hand because the visitors handle only colours and alphas.
  ID = {"RuvuraVide", "1.0", "noname", "noregist", "0000/00/00"};
  DefaultSetter setter;
  VisitSkinValues(*this, setter);
}

void TCSkin::LoadSkin(const std::string& path) {
  // The three paths change together, so pictures are looked for beside the skin file last named.
  // They are stored before the file is read and stay changed even if it turns out to be missing.
  if (!path.empty()) {
    const TSkinPaths paths = DeriveSkinPaths(path);
    skinFile_ = paths.SkinFile;
    archiveFile_ = paths.ArchiveFile;
    pictureFolder_ = paths.PictureFolder;
  }
  TIniText ini;
  if (!skinFile_.empty()) ini.ParseFile(skinFile_);
  // Each text passes its own present value as the default, so a key the file lacks leaves what the
  // constructor or an earlier loaded skin put there. Colours differ: they fall back to the
  // built-in value.
  ID.Format = ini.ReadString("ID", "Format", ID.Format);
  ID.Version = ini.ReadString("ID", "Version", ID.Version);
  ID.SkinName = ini.ReadString("ID", "SkinName", ID.SkinName);
  ID.Creator = ini.ReadString("ID", "Creator", ID.Creator);
  ID.LastDate = ini.ReadString("ID", "LastDate", ID.LastDate);
  FileReader reader{ini};
  VisitSkinValues(*this, reader);
}

// Fills bytes and returns the path they came from, which the callers put into their error
// messages. A file in the picture folder wins over the archive entry of the same name.
std::string TCSkin::LoadPictureBytesOf(const std::string& name, std::vector<uint8_t>& bytes) const {
  if (!pictureFolder_.empty()) {
    const std::string loose = FindFileIgnoringCase(pictureFolder_ + name);
    std::error_code ec;
    // The form with an error code does not throw; a failed query counts as no file and the search
    // goes on in the archive.
    if (!loose.empty() && std::filesystem::is_regular_file(loose, ec)) {
      std::ifstream in(loose, std::ios::binary);
      // A file that is there but cannot be opened is an error; the archive is not tried in its
      // place.
      if (!in) PictureError(name, "cannot open " + loose);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      return loose;
    }
  }
  if (archiveFile_.empty()) PictureError(name, "no skin loaded");
  bytes = LoadArchiveEntry(archiveFile_, name);  // the archive's own error when missing
  return archiveFile_;
}

TPicture TCSkin::LoadSkinPicture(const std::string& name, int width, int height) const {
  std::vector<uint8_t> bytes;
  const std::string from = LoadPictureBytesOf(name, bytes);
  TPicture picture;
  std::string reason;
  if (!DecodePicture(bytes, picture, reason)) PictureError(name, from + ": " + reason);
  // The size is forced after decoding, so the caller gets the sides it asked for whatever the file
  // holds. Asked for 256 x 128, a 300 x 100 picture loses 44 columns on the right and gains 28
  // black rows at the bottom.
  ForceSize(picture, width, height);
  return picture;
}

TGreyPicture TCSkin::LoadSkinGreyPicture(const std::string& name, int width, int height) const {
  std::vector<uint8_t> bytes;
  const std::string from = LoadPictureBytesOf(name, bytes);
  TGreyPicture picture;
  std::string reason;
  // Follows the same path as LoadSkinPicture, but decodes to one byte a pixel; the type of picture
  // also selects the one-byte ForceSize below.
  if (!DecodeGreyPicture(bytes, picture, reason)) PictureError(name, from + ": " + reason);
  ForceSize(picture, width, height);
  return picture;
}

}  // namespace hibiki
