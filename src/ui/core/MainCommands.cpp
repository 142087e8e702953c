#include "ui/core/MainCommands.h"

#include <filesystem>

#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"
#include "engine/output/PlayerWindow.h"
#include "files/CurrentFiles.h"
#include "files/MainFileCtl.h"
#include "ui/core/CommandTable.h"
#include "play/MainPlayer.h"
#include "util/Settings.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {

bool Exists(const std::string& path, bool folder) {
  std::error_code ec;
  return folder ? std::filesystem::is_directory(path, ec) : std::filesystem::is_regular_file(path, ec);
}

}  // namespace

TMainCommands::TMainCommands(IUiHost& host, TPlayerWindowFlags& window, TMainPlayer& player,
                             TMainFileCtl& list, TCurrentFiles& files, IMainWindowCommands& ui)
    : host_(host), window_(window), player_(player), list_(list), files_(files), ui_(ui) {}

bool TMainCommands::Accepting() const {
  return !closing_ && !window_.ModalDialogOpen() && !window_.PlayStarting() &&
         window_.WindowVisible();
}

template <typename F>
void TMainCommands::Modal(F&& body) {
  window_.modalDialogOpen = true;
  body();
  window_.modalDialogOpen = false;
}

bool TMainCommands::ExecuteEntry(const TKeyDef& table, int32_t index) {
  if (index < 0 || index >= table.Count()) return false;
  return Execute(table.NumberAt(index));
}

void TMainCommands::ChooseMxdrvDriver(bool useMxdrvg) {
  // A playing MDX song stops before its driver goes away.
  if (sdGetDriverMode() == dmKagura || sdGetDriverMode() == dmMXDRVg) sdStop();
  sdSetDriverMode(dmUnknown);
  if (sdIsDriverLoaded(dmKagura) || sdIsDriverLoaded(dmMXDRVg)) sdUnloadDriver(dmKagura);
  MXDRVgINI.Enabled = useMxdrvg;
}

bool TMainCommands::Execute(int32_t number) {
  if (!Accepting()) return false;
  switch (number) {
    case 100: player_.Fadeout(); break;
    case 101: player_.FadeoutStop(); break;
    case 102: player_.TogglePlay(); break;
    case 103: player_.Stop(); break;
    case 104: player_.Pause(); break;
    case 105: player_.SeekTop(); break;
    case 200: ui_.OpenKeySetup(); break;
    case 201:
      sdSetDisplayDisabled(!sdGetDisplayDisabled());
      ui_.DisplayDisabledChanged();
      ui_.ResetVisual();
      break;
    case 202:
      Modal([&] {
        for (DriverMode mode : {dmKagura, dmFMP, dmPMD, dmSPC}) sdLoadDriver(mode);
        ui_.ShowAbout();
      });
      break;
    case 203:
      MainINI.CompactWindow.Enabled = !MainINI.CompactWindow.Enabled;
      sdPublishSettings();
      ui_.ApplyCompactMode();
      break;
    case 205: ShowHelp(); break;
    case 206: case 208: case 209: case 212: case 213: case 500: case 804:
      ui_.ShowPopupMenu(number);
      break;
    case 210: ui_.OpenConverterWindow(); break;
    case 211: Modal([&] { ui_.ShowCatalogCompress(); }); break;
    case 214: ui_.ReloadSkin(); break;
    case 215: Modal([&] { ui_.SelectSkin(); }); break;
    case 250: player_.VolumeStep(+1); break;
    case 251: player_.VolumeStep(-1); break;
    case 252: player_.TempoKey(+1); break;
    case 253: player_.TempoKey(-1); break;
    case 254: player_.ChangeLoopMax(+1); break;
    case 255: player_.ChangeLoopMax(-1); break;
    case 300: return Execute(205);
    case 301: return Execute(102);
    case 302: return Execute(103);
    case 303: return Execute(209);
    case 304: return Execute(213);
    case 305: return Execute(201);
    case 306: return Execute(208);
    case 307: return Execute(210);
    case 308: return Execute(800);
    case 309: return Execute(212);
    case 310: return Execute(804);
    case 311: break;
    case 400: ExecuteCursorRow(); break;
    case 401: list_.GoParentFolder(); break;
    case 402: ui_.CloseMainWindow(); break;
    case 403: SendToConverter(false, false); break;
    case 404: SendToConverter(false, true); break;
    case 405: SendToConverter(true, true); break;
    case 406: player_.NextPlay(+1); break;
    case 407: player_.NextPlay(-1); break;
    case 408: player_.NextPlay(0); break;
    case 409: files_.MoveCursorPage(-1, 0); break;
    case 410: files_.MoveCursorPage(+1, 0); break;
    case 411: files_.SelectRow(0); break;
    case 412: files_.SelectRow(files_.RowCount() - 1); break;
    case 413: MoveDefaultPath(); break;
    case 414: Modal([&] { list_.OpenByName(std::nullopt); }); break;
    case 415: Modal([&] { list_.OpenByName(host_.ClipboardText()); }); break;
    case 501: player_.ToggleMuteAll(); break;
    case 502: player_.SetMuteAll(true); break;
    case 503: player_.SetMuteAll(false); break;
    case 700: RateDialog(); break;
    case 701: SetRate(22050); break;
    case 702: SetRate(44100); break;
    case 703: SetRate(48000); break;
    case 704: SetRate(96000); break;
    case 705: SetRate(192000); break;
    case 707:
      MainINI.WinAMPDSPPlugin.Enabled = true;
      ui_.DspPluginChanged();
      break;
    case 708:
      MainINI.WinAMPDSPPlugin.Enabled = false;
      ui_.DspPluginChanged();
      break;
    case 709:
      MainINI.WinAMPDSPPlugin.RegInit = true;
      if (MainINI.WinAMPDSPPlugin.Enabled) ui_.DspPluginChanged();
      break;
    case 710: ChooseMxdrvDriver(false); ui_.OutputChanged(); break;
    case 711: ChooseMxdrvDriver(true); ui_.OutputChanged(); break;
    case 712:
      ChooseMxdrvDriver(MXDRVgINI.Enabled);
      Modal([&] { ui_.ShowMXDRVConfig(); });
      break;
    case 720: SetDevice(kDeviceNull); break;
    case 724: SetDevice(kDeviceStream); break;
    case 726: SetDevice(kDevicePro); break;
    case 727:
      player_.Stop();
      Modal([&] { sdShowAsioSetup(); });
      SetDevice(kDevicePro);
      break;
    case 740: case 741: case 742:
      MainINI.SystemConfig.UseSRCMode = number - 740;
      sdPublishSettings();
      ui_.OutputChanged();
      break;
    case 800:
      player_.Stop();
      ui_.ResetVisual();
      ui_.HideSearchWindow();
      sdSetDriverMode(dmUnknown);
      Modal([&] { ui_.ShowSetup(); });
      ui_.ApplyMainSettings();
      break;
    case 803: SetupDspPlugin(); break;
    case 805: Modal([&] { ui_.ShowVisualSetup(); }); break;
    case 806:
      MainINI.CompactWindow.FlortEnabled = !MainINI.CompactWindow.FlortEnabled;
      ui_.ApplyCompactMode();
      break;
    case 807:
      MainINI.CompactWindow.FlortDockMain = !MainINI.CompactWindow.FlortDockMain;
      ui_.ApplyCompactMode();
      break;
    case 1000: VisINI.VisGlobal.VisualMode = 0; ui_.ResetVisual(); break;
    case 1001: VisINI.VisGlobal.VisualMode = 7; ui_.ResetVisual(); break;
    case 1305: ui_.OpenSearchWindow(); break;
    default:
      if (number >= 510 && number <= 525) {
        player_.ToggleMute(number - 510);
      } else if (number >= 600 && number <= 617 && (number <= 607 || number >= 610)) {
        const int k = number % 10;  // 0 name, 1 name+title, 2 title, 3 link, 4 link+title,
                                    // 5 HTML link, 6 HTML link+title, 7 HTML title
        const bool withName = k <= 1 || (k >= 3 && k <= 6);
        const bool withTitle = k == 1 || k == 2 || k == 4 || k == 6 || k == 7;
        const bool asLink = k >= 3 && k <= 6;
        const bool asHtml = k >= 5;
        list_.CopyFileText(number < 610 ? TCopySource::Playing : TCopySource::Cursor, withName,
                           withTitle, asHtml, asLink);
      } else if (number >= 1100 && number <= 1104) {
        player_.SetPlayMode(number - 1100);
      } else {
        return false;
      }
  }
  return true;
}

void TMainCommands::ExecuteCursorRow() {
  if (files_.RowCount() == 0) return;
  const int32_t row = files_.CursorRow();
  const TFilesItem item = files_.GetRow(row);
  switch (item.Kind) {
    case fkDrive: list_.ChangeDrive(item.Name); break;
    case fkFolder: list_.EnterFolder(item.Name); break;
    case fkFile: list_.OpenPath(list_.CurrentPath() + item.Name, false); break;
    default: break;
  }
}

void TMainCommands::SendToConverter(bool all, bool next) { list_.SendToConverter(all, next); }

void TMainCommands::MoveDefaultPath() {
  std::string path = MainINI.ExtendConvert.DefPath;
  if (path.empty() || path.back() != '/') path += '/';
  if (!Exists(path, true)) {
    host_.ShowMessage(path + kPathMissingSuffix, kProgramCaption);
    return;
  }
  list_.OpenPath(path, true);
}

void TMainCommands::SetRate(int32_t rate) {
  if (MainINI.SystemConfig.UseDSound == kDeviceStream && rate > 96000) {
    host_.ShowMessage(kRateAbove96kText, kProgramCaption);
    return;
  }
  sdSetOutput(rate, -1);
  ui_.OutputChanged();
}

void TMainCommands::RateDialog() {
  std::string text = std::to_string(MainINI.SystemConfig.DSoundRate);
  bool ok = false;
  Modal([&] { ok = host_.InputBox(kRateCaption, kRatePrompt, text); });
  if (!ok) return;
  int32_t rate = 0;
  if (!ParseSettingsInt(text, rate)) rate = 0;
  if (rate < 2400) {
    host_.ShowMessage(kRateTooLowText, kProgramCaption);
    return;
  }
  // The engine's block holds one second at its highest rate.
  sdSetOutput(std::min(rate, TPCMOut::kMaxRate), -1);
  ui_.OutputChanged();
}

void TMainCommands::SetDevice(int32_t kind) {
  if (kind == kDeviceStream && MainINI.SystemConfig.DSoundRate > 96000) {
    host_.ShowMessage(kRateAbove96kText, kProgramCaption);
    return;
  }
  sdSetOutput(0, kind);
  ui_.OutputChanged();
}

void TMainCommands::ShowHelp() {
  const std::string path = helpFolder_ + kHelpFileName;
  if (!Exists(path, false)) {
    host_.ShowMessage(kHelpMissingText, kProgramCaption);
    return;
  }
  player_.Stop();
  ui_.OpenHelp(path);
}

void TMainCommands::SetupDspPlugin() {
  if (!MainINI.WinAMPDSPPlugin.Enabled) {
    host_.ShowMessage(kDspNotEnabledText, kProgramCaption);
  } else if (ui_.DspPluginLoaded()) {
    ui_.ConfigureDspPlugin();
  } else {
    host_.ShowMessage(kDspNotInstalledText, kProgramCaption);
  }
}

}  // namespace hibiki
