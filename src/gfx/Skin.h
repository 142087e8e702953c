// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The skin: every colour and translucency of the program's windows, read from a
// ".ski" file (INI text), and the skin's pictures, taken from the picture folder
// beside the skin file or else from its ".skq" archive.
//
// Colours are 0x00BBGGRR integers (use BlueOf/GreenOf/RedOf for pixel bytes);
// alphas are 0..255, the weight of a colour laid over a picture.

#include <cstdint>
#include <string>

#include "gfx/Picture.h"

namespace hibiki {

class TCSkin {
 public:
  struct TID {
    std::string Format, Version, SkinName, Creator, LastDate;
  };
  struct TTitleBar {
    uint32_t BG, Icon, Text, Nega;
    uint8_t BGAlpha, SysBtnAlpha, NegaAlpha;
  };
  struct TGeneral {
    uint32_t Bright, Mask, Text, BG, White;
    uint8_t BGAlpha, TitleBGAlpha, ScrollBarGripAlpha;
  };
  struct TFrame {
    uint32_t Bright, Mask, Grip;
  };
  struct TTitle {
    uint32_t BG, Text;
  };
  struct TGrid {
    uint32_t BG, Line, SelectBG, PlayBG, Drive, Dir, File;
  };
  struct TFunc {
    uint32_t BG, EnabledBG, EnabledText, DisabledBG, DisabledText, LoopBG, Loop, TextBG, Text;
    uint8_t BGAlpha, BGEnabledAlpha, BGDisabledAlpha, LoopAlpha, TextAlpha;
  };
  struct TVis {
    uint32_t SpeScr, Line0, Line1, Bar0, Bar1, ParaText;
  };
  struct TVisKey {
    uint32_t BG, TrackText, InfoText, Flat, Sharp, C1to8, C9to16;  // keys "1to8", "9to16"
    uint8_t BGAlpha, BGLineAlpha, NoteAlpha;
  };
  struct TNetPrg {
    uint32_t BG, Text, FrameBright, FrameMask;
    uint8_t BGAlpha, NegaAlpha, PosiAlpha;
  };
  struct TPlayCnt {
    uint32_t VolumeText, TempoText;
    uint8_t SeekBarNegaAlpha, SeekBarPosiAlpha, VolumeBarNegaAlpha, VolumeBarPosiAlpha,
        TempoBarNegaAlpha, TempoBarPosiAlpha;
  };
  struct TWin {
    uint32_t SpeFrameBG, SpeBG, VelBG, ParamBG;
    uint8_t SpeFrameAlpha, SpeAlpha, VelAlpha, ParamAlpha;
  };
  struct TCompact {
    uint32_t FrameBright, FrameMask, BG, ButtonBG, TitleBG, Title, TimeBG, Time;
    uint8_t BGAlpha;
  };
  struct TEtcGeneral {
    uint32_t BG, Bright, Mask, Text;
  };
  struct TEtcGrid {
    uint32_t BG, Line, FixedBG, SelectBG, Text;
  };

  TCSkin() { SetDefaults(); }

  // Every value to its built-in default.
  void SetDefaults();
  // With a non-empty path, takes it as the skin file and derives the archive and
  // picture folder from it; then reads the skin file (an empty path reads the
  // current one again). A missing file reads as empty: the identification texts
  // keep their values, colours get their built-in defaults and alphas 0.
  void LoadSkin(const std::string& path);

  const std::string& SkinFile() const { return skinFile_; }
  const std::string& ArchiveFile() const { return archiveFile_; }
  const std::string& PictureFolder() const { return pictureFolder_; }

  // The skin's picture of that name: the picture folder's file when there is one
  // (the name's letter case ignored), else the archive entry. A width or height of
  // -1 keeps that side as loaded, 0 makes it 1, any other value cuts or extends
  // the picture to it (extended parts black). Raises EQDAError (naming the entry)
  // when the picture is in neither place or cannot be decoded.
  TPicture LoadSkinPicture(const std::string& name, int width, int height) const;
  // The same as an 8-bit picture (masks and glyph sheets).
  TGreyPicture LoadSkinGreyPicture(const std::string& name, int width, int height) const;

  TID ID;
  TTitleBar TitleBar;
  TGeneral General;
  TFrame Frame;
  TTitle Title;
  TGrid Grid;
  TFunc Func;
  TVis Vis;
  TVisKey VisKey;
  TNetPrg NetPrg;
  TPlayCnt PlayCnt;
  TWin Win;
  TCompact Compact;
  TEtcGeneral EtcGeneral;
  TFrame EtcFrame;
  TEtcGrid EtcGrid;

 private:
  std::string LoadPictureBytesOf(const std::string& name, std::vector<uint8_t>& bytes) const;

  std::string skinFile_;
  std::string archiveFile_;
  std::string pictureFolder_;
};

// The three paths of a skin file S: S itself, S with the extension ".skq", and S
// without its extension followed by a separator.
struct TSkinPaths {
  std::string SkinFile, ArchiveFile, PictureFolder;
};
TSkinPaths DeriveSkinPaths(const std::string& skinFile);

}  // namespace hibiki
