// Texts of the driver layer: channel names, the driver report and the credits.

#include <cstdio>
#include <filesystem>

#include "drivers/FMP.h"
#include "drivers/Kagura.h"
#include "drivers/MXDRVg.h"
#include "util/Tools.h"
#include "drivers/PMD.h"
#include "drivers/SPC.h"
#include "drivers/gFileInfo.h"
#include "engine/PCMOut.h"
#include "engine/SndDrv.h"
#include "engine/OutputLockGuard.h"
#include "engine/SndDrvState.h"

namespace hibiki {

using detail::State;

namespace {

constexpr const char* kCrLf = "\r\n";

// Uses the error_code form of file_size, which does not throw for a missing file or an empty path;
// both are reported as 0 bytes.
int64_t FileSize(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

// Cuts after the last slash of either kind, so a\b.mdx and a/b.mdx both give b.mdx. A path without
// a slash is returned whole.
std::string FileName(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SizeLine(const char* label, int64_t size) {
  char line[96];
  // The kilobyte figure is an integer division and rounds down: 1536 bytes print as
  // 1536byte.(1kbyte). snprintf cuts the line if it would not fit in the buffer.
  std::snprintf(line, sizeof line, "%sSize=%lldbyte.(%lldkbyte)", label,
                static_cast<long long>(size), static_cast<long long>(size / 1024));
  return line;
}

std::string WithPdxExtension(const std::string& name) {
  const auto dot = name.find_last_of('.');
  const auto slash = name.find_last_of("/\\");
  // A dot starts an extension just when it lies after the last slash: song.x becomes song.pdx,
  // while a.b/song has its dot in the folder and becomes a.b/song.pdx.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    return name.substr(0, dot) + ".pdx";
  return name + ".pdx";
}

struct Report {
  std::string text;
  void Line(const std::string& s = {}) { text += s + kCrLf; }
};

void FileLines(Report& r, const std::string& path) {
  r.Line("Filename=" + FileName(path) + " (" + path + ")");
  r.Line(SizeLine("File", FileSize(path)));
}

}  // namespace

TChannelName sdGetChannelName(int track) {
  // Takes a number counted from 0 and shows it counted from 1.
  auto named = [](const char* family, int value) { return TChannelName{family, value + 1}; };
  switch (sdGetDriverMode()) {
    case dmKagura:
    case dmMXDRVg:
      if (track >= 0 && track <= 7) return named("OPM", track);
      if (track >= 8 && track <= 15) return named("ADPCM", track - 8);
      break;
    case dmFMP:
      if (track >= 0 && track <= 2) return named("FM", track);
      if (track >= 3 && track <= 5) return named("SSG", track - 3);
      if (track == 6) return named("PPZ", 0);
      if (track == 7) return named("PCM", 0);
      // Tracks 8 to 10 carry on from the FM numbers of tracks 0 to 2: 8 - 5 = 3, shown as FM 4.
      if (track >= 8 && track <= 10) return named("FM", track - 5);
      // Track 6 is already PPZ 1 in this mode, so track 11 gives 11 - 10 = 1, shown as PPZ 2, and
      // track 15 is PPZ 6.
      if (track >= 11 && track <= 15) return named("PPZ", track - 10);
      break;
    case dmPMD:
      if (track >= 0 && track <= 2) return named("FM", track);
      if (track >= 3 && track <= 5) return named("SSG", track - 3);
      if (track == 6) return named("PCM", 0);
      if (track == 7) return named("RHY", 0);
      if (track >= 8 && track <= 10) return named("FM", track - 5);
      // No lower track is PPZ in this mode, so the numbers begin here: 11 - 11 = 0, shown as PPZ
      // 1.
      if (track >= 11 && track <= 15) return named("PPZ", track - 11);
      break;
    case dmSPC:
      if (track >= 0 && track <= 7) return named("PCM", track);
      if (track >= 8 && track <= 15) return named("nil", track - 8);
      break;
    default:
      break;
  }
  // Reached by a track outside 0 to 15 and by an unknown mode; track 16 gives nil 17.
  return named("nil", track);
}

std::string sdGetDriverInfoText() {
  // Held for the whole report, because the adapter slots change under this lock and the text is
  // read through them.
  OutputLockGuard lock;
  auto& s = State();
  const TgFileInfo* info = sdFileInfo();
  // Without file info the report is still built, with an empty path and, for the MDX modes, an
  // empty title.
  const std::string path = info != nullptr ? info->RealPath() : std::string();
  const DriverMode mode = s.mode;
  Report r;
  switch (mode) {
    case dmKagura:
    case dmMXDRVg: {
      r.Line();
      r.Line(mode == dmKagura ? "DriverMode:Kagura [Kagura.dll]" : "DriverMode:MXDRVg [mxdrv.dll]");
      r.Line();
      FileLines(r, path);
      const std::string pdxName = MdxPdxName(path);
      // Null in MXDRVg mode or when Kagura is not loaded. The PDX line then reads "not found."
      // with the name taken from the song, and the size stays 0.
      const TKagura* kagura = mode == dmKagura ? s.kagura.get() : nullptr;
      int64_t pdxSize = 0;
      if (!pdxName.empty()) {
        const std::string named = WithPdxExtension(pdxName);
        const bool loaded = kagura != nullptr && kagura->PdxLoaded();
        const std::string found =
            kagura != nullptr && !kagura->PdxFileName().empty() ? kagura->PdxFileName() : named;
        if (kagura != nullptr) pdxSize = kagura->PdxFileSize();
        r.Line("PDXFilename=" + named + " " + (loaded ? "loaded." : "not found.") + " (" +
               found + ")");
      } else {
        r.Line("PDXFilename=no use.");
      }
      r.Line(SizeLine("PDXFile", pdxSize));
      r.Line();
      r.Line("Title...");
      r.Line(info != nullptr ? info->Title() : std::string());
      break;
    }
    case dmFMP:
    case dmPMD: {
      r.Line();
      r.Line(mode == dmFMP ? "DriverMode:FMP [WinFMP.DLL]" : "DriverMode:PMD [PMDWin.DLL]");
      r.Line();
      FileLines(r, path);
      r.Line();
      static const char* const kFmpSlots[] = {"PVI", "PPZ1", "PPZ2"};
      static const char* const kPmdSlots[] = {"PCM,PPC", "PPS", "PPZ"};
      for (int i = 0; i < 3; ++i)
        r.Line(std::string(mode == dmFMP ? kFmpSlots[i] : kPmdSlots[i]) + "_Filename=no use.");
      r.Line();
      if (mode == dmFMP) {
        r.Line("Comments...");
        for (int i = 0; i < 3; ++i) r.Line();
      } else {
        for (int i = 0; i < 6; ++i) r.Line();
      }
      break;
    }
    case dmSPC:
      r.Line();
      r.Line("DriverMode:SPC [SNESAPU.DLL]");
      r.Line();
      FileLines(r, path);
      r.Line();
      // The slot is tested first, as the mode can be dmSPC with no adapter loaded; that case
      // prints InvalidHeader as well.
      if (s.spc && s.spc->HeaderValid()) {
        const TSPCInfo& info = s.spc->Info();
        // Ends the id at its first NUL. If there is none, find returns npos and substr keeps the
        // whole string.
        r.Line("HeaderID  :" + info.HeaderId.substr(0, info.HeaderId.find('\0')));
        if (info.HasTag) {
          r.Line("SongTitle :" + info.Tag.SongTitle);
          r.Line("GameTitle :" + info.Tag.GameTitle);
          r.Line("DumperName:" + info.Tag.DumperName);
          r.Line("Comments  :" + info.Tag.Comments);
          r.Line("ArtistName:" + info.Tag.ArtistName);
        } else {
          r.Line("not exists ID666Tag");
        }
        r.Line();
        // Stands outside the HasTag test, so both lengths are printed for a file without a tag
        // too.
        r.Line("SongLength   :" + std::to_string(info.Tag.SongSeconds) + "sec.");
        r.Line("FadeoutLength:" + std::to_string(info.Tag.FadeMs) + "msec.");
      } else {
        r.Line("HeaderID  :InvalidHeader");
      }
      break;
    default:
      r.Line();
      r.Line("DriverMode:UnknownDriver [.dll]");
      r.Line();
      break;
  }
  return r.text;
}

// Answers for the mode passed in, not the current one, and succeeds just for a loaded SPC adapter.
// On false neither string is touched, so the caller must get the title elsewhere. Either pointer
// may be null.
bool sdGetAdapterTitle(DriverMode mode, const std::string& path, std::string* title,
                       std::string* comment) {
  OutputLockGuard lock;
  auto& s = State();
  if (mode == dmSPC && s.spc) {
    if (title) *title = s.spc->FileTitle(path);
    if (comment) comment->clear();
    return true;
  }
  return false;
}

// The mode need not be the current one. Credits come from the live adapter, which the lock keeps
// in its slot during the call; an empty slot gives a fixed text.
std::string sdGetDriverCredits(DriverMode mode) {
  OutputLockGuard lock;
  auto& s = State();
  switch (mode) {
    case dmKagura:
      return s.kagura ? s.kagura->GetCredits() : "no DriverDLL";
    case dmFMP:
      return s.fmp ? s.fmp->GetCredits() : "no DriverDLL";
    case dmPMD:
      return s.pmd ? s.pmd->GetCredits() : "no DriverDLL";
    case dmSPC:
      return s.spc ? s.spc->GetCredits() : "no DriverDLL";
    case dmMXDRVg:
      return s.mxdrvg ? s.mxdrvg->GetCredits() : "no DriverDLL";
    default:
      return std::string("Unknown") + kCrLf;
  }
}

}  // namespace hibiki
