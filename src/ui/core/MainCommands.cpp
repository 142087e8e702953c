// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/MainCommands.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/driver/MdxDriverChoice.h"
#include "engine/driver/SndDrv.h"
#include "engine/dsp/DspLayer.h"
#include "engine/output/PCMOut.h"
#include "engine/output/PlayerWindow.h"
#include "files/CurrentFiles.h"
#include "files/FilePaths.h"
#include "files/MainFileCtl.h"
#include "play/MainPlayer.h"
#include "ui/core/CommandAvailability.h"
#include "ui/core/CommandTable.h"
#include "ui/core/HelpFile.h"
#include "util/FileUtil.h"
#include "util/Settings.h"
#include "util/Texts.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {

// The command each function key runs (the function bar's buttons give them).
constexpr std::pair<Cmd, Cmd> kFunctionKeyTargets[] = {
    {Cmd::PressF1, Cmd::ShowHelp},       {Cmd::PressF2, Cmd::sdPlay},
    {Cmd::PressF3, Cmd::sdStop},         {Cmd::PressF4, Cmd::ShowPlayModeMenu},
    {Cmd::PressF5, Cmd::ShowPCMOutMenu}, {Cmd::PressF6, Cmd::DisableDisplay},
    {Cmd::PressF7, Cmd::ShowVisualMenu}, {Cmd::PressF8, Cmd::OpenFileOutputWindow},
    {Cmd::PressF9, Cmd::SetupMain},      {Cmd::PressF10, Cmd::ShowMainMenu},
    {Cmd::PressF11, Cmd::SetupNetwork}};

// Looks the key up in the pairs above; a key they don't list, such as F12, gives Cmd::nil instead
// of a target.
Cmd FunctionKeyTarget(Cmd key) {
  for (const auto& [k, target] : kFunctionKeyTargets)
    if (k == key) return target;
  return Cmd::nil;
}

// Listed one by one because their numbers don't form one run: CopyFileText reads the kind from the
// last digit, which starts again at 0 for the cursor commands. The order here doesn't matter,
// since Execute searches by number.
constexpr Cmd kCopyCommands[] = {Cmd::CopyPlayFilename,       Cmd::CopyPlayFilenameTitle,
                                 Cmd::CopyPlayTitle,          Cmd::CopyPlayURL,
                                 Cmd::CopyPlayURLTitle,       Cmd::CopyPlayHTMLURL,
                                 Cmd::CopyPlayHTMLURLTitle,   Cmd::CopyPlayHTMLTitle,
                                 Cmd::CopyCursorFilename,     Cmd::CopyCursorFilenameTitle,
                                 Cmd::CopyCursorTitle,        Cmd::CopyCursorURL,
                                 Cmd::CopyCursorURLTitle,     Cmd::CopyCursorHTMLURL,
                                 Cmd::CopyCursorHTMLURLTitle, Cmd::CopyCursorHTMLTitle};

// The error_code overloads make a path that can't be examined count as missing instead of
// throwing. The kind must match too: a regular file at the path is not found when folder is true.
bool Exists(const std::string& path, bool folder) {
  std::error_code ec;
  return folder ? std::filesystem::is_directory(path, ec)
                : std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// Keeps references and takes no ownership, so all six objects must outlive this one.
TMainCommands::TMainCommands(IUiHost& host, TPlayerWindowFlags& window, TMainPlayer& player,
                             TMainFileCtl& list, TCurrentFiles& files, IMainWindowCommands& ui)
    : host_(host), window_(window), player_(player), list_(list), files_(files), ui_(ui) {}

// Execute asks this at the start of every command, also when one command runs another. A command
// held off is dropped, not queued.
bool TMainCommands::Accepting() const {
  return !closing_ && !window_.ModalDialogOpen() && !window_.PlayStarting() &&
         window_.WindowVisible();
}

// Raises the flag that Accepting checks while body runs, so a key or menu command that arrives
// during the dialog is refused. Results leave body through captured variables. Calls must not be
// nested: the inner one would clear the flag while the outer dialog is still open.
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

// The work of every command, in the order of the command table. Commands of the
// table without a row here (F12, the undefined entries) do nothing.
const std::vector<TMainCommands::TAction>& TMainCommands::Actions() {
  using T = TMainCommands;
  // Built once, on the first call, and then shared. Run is a plain function pointer, so the
  // lambdas can't capture anything: they get the dispatcher and the command as arguments, which
  // lets one lambda serve a whole range of commands.
  static const std::vector<TAction> actions = [] {
    std::vector<TAction> a = {
        {Cmd::sdFadeout, [](T& c, Cmd) { c.player_.Fadeout(); }},
        {Cmd::sdFadeoutStop, [](T& c, Cmd) { c.player_.FadeoutStop(); }},
        {Cmd::sdPlay, [](T& c, Cmd) { c.player_.TogglePlay(); }},
        {Cmd::sdStop, [](T& c, Cmd) { c.player_.Stop(); }},
        {Cmd::sdPause, [](T& c, Cmd) { c.player_.Pause(); }},
        {Cmd::sdSeekTop, [](T& c, Cmd) { c.player_.SeekTop(); }},
        {Cmd::KeyCustomize, [](T& c, Cmd) { c.ui_.OpenKeySetup(); }},
        {Cmd::DisableDisplay,
         [](T& c, Cmd) {
           sdSetDisplayDisabled(!sdGetDisplayDisabled());
           c.ui_.DisplayDisabledChanged();
           c.ui_.ResetVisual();
         }},
        {Cmd::ShowTitle,
         [](T& c, Cmd) {
           c.Modal([&] {
             for (DriverMode mode : ChosenDriverModes(GlobalSettingsView())) sdLoadDriver(mode);
             c.ui_.ShowAbout();
           });
         }},
        {Cmd::ToggleCompactMode,
         [](T& c, Cmd) {
           MainINI.CompactWindow.Enabled = !MainINI.CompactWindow.Enabled;
           sdPublishSettings();
           c.ui_.ApplyCompactMode();
         }},
        {Cmd::ShowHelp, [](T& c, Cmd) { c.ShowHelp(); }},
        {Cmd::OpenFileOutputWindow, [](T& c, Cmd) { c.ui_.OpenConverterWindow(); }},
        {Cmd::OpenCatalogCompressWindow,
         [](T& c, Cmd) { c.Modal([&] { c.ui_.ShowCatalogCompress(); }); }},
        {Cmd::ReloadSKI, [](T& c, Cmd) { c.ui_.ReloadSkin(); }},
        {Cmd::SelectSKI, [](T& c, Cmd) { c.Modal([&] { c.ui_.SelectSkin(); }); }},
        {Cmd::SaveListAsPlaylist, [](T& c, Cmd) { c.Modal([&] { c.SaveListAsPlaylist(); }); }},
        {Cmd::VolumeUP, [](T& c, Cmd) { c.player_.VolumeStep(+1); }},
        {Cmd::VolumeDown, [](T& c, Cmd) { c.player_.VolumeStep(-1); }},
        {Cmd::TempoUP, [](T& c, Cmd) { c.player_.TempoKey(+1); }},
        {Cmd::TempoDown, [](T& c, Cmd) { c.player_.TempoKey(-1); }},
        {Cmd::LoopInc, [](T& c, Cmd) { c.player_.ChangeLoopMax(+1); }},
        {Cmd::LoopDec, [](T& c, Cmd) { c.player_.ChangeLoopMax(-1); }},
        {Cmd::Execute, [](T& c, Cmd) { c.ExecuteCursorRow(); }},
        {Cmd::MoveDirUpper, [](T& c, Cmd) { c.list_.GoParentFolder(); }},
        {Cmd::MainClose, [](T& c, Cmd) { c.ui_.CloseMainWindow(); }},
        {Cmd::ToWave, [](T& c, Cmd) { c.SendToConverter(false, false); }},
        {Cmd::ToWaveAndNext, [](T& c, Cmd) { c.SendToConverter(false, true); }},
        {Cmd::ToWaveAndAll, [](T& c, Cmd) { c.SendToConverter(true, true); }},
        {Cmd::NextPlayNext, [](T& c, Cmd) { c.player_.NextPlay(+1); }},
        {Cmd::NextPlayBack, [](T& c, Cmd) { c.player_.NextPlay(-1); }},
        {Cmd::NextPlayMode, [](T& c, Cmd) { c.player_.NextPlay(0); }},
        {Cmd::FilePageUP, [](T& c, Cmd) { c.files_.MoveCursorPage(-1, 0); }},
        {Cmd::FilePageDown, [](T& c, Cmd) { c.files_.MoveCursorPage(+1, 0); }},
        {Cmd::FilePageTop, [](T& c, Cmd) { c.files_.SelectRow(0); }},
        {Cmd::FilePageEnd, [](T& c, Cmd) { c.files_.SelectRow(c.files_.RowCount() - 1); }},
        {Cmd::MoveDefaultPath, [](T& c, Cmd) { c.MoveDefaultPath(); }},
        {Cmd::SetFileDialog, [](T& c, Cmd) { c.Modal([&] { c.list_.OpenByName(std::nullopt); }); }},
        {Cmd::SetFileClipboard,
         [](T& c, Cmd) { c.Modal([&] { c.list_.OpenByName(c.host_.ClipboardText()); }); }},
        {Cmd::MuteToggleAll, [](T& c, Cmd) { c.player_.ToggleMuteAll(); }},
        {Cmd::MuteSetAll, [](T& c, Cmd) { c.player_.SetMuteAll(true); }},
        {Cmd::MuteResetAll, [](T& c, Cmd) { c.player_.SetMuteAll(false); }},
        {Cmd::SoundRateDialog, [](T& c, Cmd) { c.RateDialog(); }},
        {Cmd::SoundRate22050Hz, [](T& c, Cmd) { c.SetRate(22050); }},
        {Cmd::SoundRate44100Hz, [](T& c, Cmd) { c.SetRate(44100); }},
        {Cmd::SoundRate48000Hz, [](T& c, Cmd) { c.SetRate(48000); }},
        {Cmd::SoundRate96000Hz, [](T& c, Cmd) { c.SetRate(96000); }},
        {Cmd::SoundRate192000Hz, [](T& c, Cmd) { c.SetRate(192000); }},
        {Cmd::SoundWADP_Enabled,
         [](T&, Cmd) {
           MainINI.WinAMPDSPPlugin.Enabled = true;
           sdApplyDspPluginSetting();
         }},
        {Cmd::SoundWADP_Disabled,
         [](T&, Cmd) {
           MainINI.WinAMPDSPPlugin.Enabled = false;
           sdApplyDspPluginSetting();
         }},
        {Cmd::SoundWADP_RegInit,
         [](T&, Cmd) {
           MainINI.WinAMPDSPPlugin.RegInit = true;
           if (MainINI.WinAMPDSPPlugin.Enabled) sdApplyDspPluginSetting();
         }},
        {Cmd::SoundMXDRV_SelectKirameki,
         [](T& c, Cmd) {
           sdChooseMdxDriver(TMdxDriverChoice::Kagura);
           c.ui_.OutputChanged();
         }},
        {Cmd::SoundMXDRV_SelectTsubaki,
         [](T& c, Cmd) {
           sdChooseMdxDriver(TMdxDriverChoice::MXDRVg);
           c.ui_.OutputChanged();
         }},
        {Cmd::SoundMXDRV_Config,
         [](T& c, Cmd) {
           sdChooseMdxDriver(TMdxDriverChoice::Keep);
           c.Modal([&] { c.ui_.ShowMXDRVConfig(); });
         }},
        {Cmd::SoundOutNull, [](T& c, Cmd) { c.SetDevice(kDeviceNull); }},
        {Cmd::SoundOutDS, [](T& c, Cmd) { c.SetDevice(kDeviceStream); }},
        {Cmd::SoundOutASIO2, [](T& c, Cmd) { c.SetDevice(kDevicePro); }},
        {Cmd::SoundOutASIO2Set,
         [](T& c, Cmd) {
           c.player_.Stop();
           // Cancel changes nothing: the device is switched only after OK.
           bool accepted = false;
           c.Modal([&] { accepted = sdShowAsioSetup(); });
           if (accepted) c.SetDevice(kDevicePro);
         }},
        {Cmd::SetupMain,
         [](T& c, Cmd) {
           // Playback is stopped, the visualiser reset, the search window hidden and the driver
           // mode set to dmUnknown before the dialog opens, so the settings aren't edited under a
           // playing song.
           c.player_.Stop();
           c.ui_.ResetVisual();
           c.ui_.HideSearchWindow();
           sdSetDriverMode(dmUnknown);
           c.Modal([&] { c.ui_.ShowSetup(); });
           // ShowSetup reports no result, so the settings are applied after a cancelled dialog as
           // well.
           c.ui_.ApplyMainSettings();
         }},
        {Cmd::SetupDSPPlugin, [](T& c, Cmd) { c.SetupDspPlugin(); }},
        {Cmd::SetupVisualEffect, [](T& c, Cmd) { c.Modal([&] { c.ui_.ShowVisualSetup(); }); }},
        {Cmd::SetupCompactShowFile,
         [](T& c, Cmd) {
           MainINI.CompactWindow.FlortEnabled = !MainINI.CompactWindow.FlortEnabled;
           c.ui_.ApplyCompactMode();
         }},
        {Cmd::SetupCompactWithMain,
         [](T& c, Cmd) {
           MainINI.CompactWindow.FlortDockMain = !MainINI.CompactWindow.FlortDockMain;
           c.ui_.ApplyCompactMode();
         }},
        {Cmd::SetVisMode_Keyboard,
         [](T& c, Cmd) {
           // The mode travels through the record: ResetVisual has no parameter for it, so the
           // assignment has to come first.
           VisINI.VisGlobal.VisualMode = 0;
           c.ui_.ResetVisual();
         }},
        {Cmd::SetVisMode_Sonar,
         [](T& c, Cmd) {
           VisINI.VisGlobal.VisualMode = 7;
           c.ui_.ResetVisual();
         }},
        {Cmd::Network_OpenDataFindWindow, [](T& c, Cmd) { c.ui_.OpenSearchWindow(); }},
    };
    // The popup menus.
    for (Cmd menu : {Cmd::ShowFileMenu, Cmd::ShowVisualMenu, Cmd::ShowPlayModeMenu,
                     Cmd::ShowMainMenu, Cmd::ShowPCMOutMenu, Cmd::MuteShowMenu, Cmd::SetupNetwork})
      a.push_back({menu, [](T& c, Cmd command) { c.ui_.ShowPopupMenu(CommandNumber(command)); }});
    // The function keys run the command their button names.
    for (const auto& [key, target] : kFunctionKeyTargets)
      a.push_back({key, [](T& c, Cmd command) { c.Execute(FunctionKeyTarget(command)); }});
    // Needs the sixteen channel commands to have consecutive numbers, since the channel is the
    // distance from MuteCh01: MuteCh01 toggles channel 0 and MuteCh16 channel 15.
    for (int32_t n = CommandNumber(Cmd::MuteCh01); n <= CommandNumber(Cmd::MuteCh16); ++n)
      a.push_back({static_cast<Cmd>(n), [](T& c, Cmd command) {
                     c.player_.ToggleMute(CommandNumber(command) - CommandNumber(Cmd::MuteCh01));
                   }});
    for (Cmd copy : kCopyCommands)
      a.push_back({copy, [](T& c, Cmd command) { c.CopyFileText(command); }});
    // The stored mode is the distance from SoundSRC_Nearest, which itself stores 0, so the order
    // of these command numbers fixes the meaning of UseSRCMode. Inserting or reordering one would
    // change what an existing setting selects.
    for (int32_t n = CommandNumber(Cmd::SoundSRC_Nearest); n <= CommandNumber(Cmd::SoundSRC_Spline);
         ++n)
      a.push_back({static_cast<Cmd>(n), [](T& c, Cmd command) {
                     MainINI.SystemConfig.UseSRCMode =
                         CommandNumber(command) - CommandNumber(Cmd::SoundSRC_Nearest);
                     sdPublishSettings();
                     c.ui_.OutputChanged();
                   }});
    // The play mode is passed the same way: SetPlayMode_Single gives 0, and each following number
    // one more.
    for (int32_t n = CommandNumber(Cmd::SetPlayMode_Single);
         n <= CommandNumber(Cmd::SetPlayMode_None); ++n)
      a.push_back({static_cast<Cmd>(n), [](T& c, Cmd command) {
                     c.player_.SetPlayMode(CommandNumber(command) -
                                           CommandNumber(Cmd::SetPlayMode_Single));
                   }});
    // An empty action still makes F12 a known command: Execute returns true for it, where a number
    // without a row returns false.
    a.push_back({Cmd::PressF12, [](T&, Cmd) {}});
    return a;
  }();
  return actions;
}

bool TMainCommands::Execute(Cmd command) { return Execute(CommandNumber(command)); }

// A linear search in which the first row with the number wins. A result of true means that a row
// was found, not that its work succeeded: a rate refused with a message also returns true.
bool TMainCommands::Execute(int32_t number) {
  if (!Accepting()) return false;
  for (const TAction& action : Actions()) {
    if (CommandNumber(action.Command) != number) continue;
    // Checked before the action runs. A function key comes through here twice, once with its own
    // number and once with its target's, because its action calls Execute again.
    if (const std::string reason = CommandUnavailableReason(number); !reason.empty()) {
      host_.ShowInformation(reason);
      return true;
    }
    action.Run(*this, action.Command);
    return true;
  }
  return false;
}

// Splits the command number into four switches and a source. Last digit 4 gives name, title and
// link without HTML; 7 gives title, link and HTML without the name.
void TMainCommands::CopyFileText(Cmd command) {
  const int k = CommandNumber(command) % 10;  // 0 name, 1 name+title, 2 title, 3 link,
                                              // 4 link+title, 5 HTML link, 6 HTML link+title,
                                              // 7 HTML title
  const bool withName = k <= 1 || (k >= 3 && k <= 6);
  const bool withTitle = k == 1 || k == 2 || k == 4 || k == 6 || k == 7;
  const bool asLink = k >= 3;  // an HTML title is a link too
  const bool asHtml = k >= 5;
  // Playing or cursor is decided by the number alone, so the CopyPlay commands must all be
  // numbered below CopyCursorFilename.
  const bool playing = CommandNumber(command) < CommandNumber(Cmd::CopyCursorFilename);
  list_.CopyFileText(playing ? TCopySource::Playing : TCopySource::Cursor, withName, withTitle,
                     asHtml, asLink);
}

void TMainCommands::SaveListAsPlaylist() {
  // The list's own name: a playlist is saved over itself, a folder as <folder>.m3u8 in it.
  std::string suggested = CatalogFolderOf(list_.CurrentPath());
  // Only an absolute local path can be offered as the place to save; an empty one or one without a
  // leading slash ends here, before the window is asked.
  if (suggested.empty() || suggested[0] != '/') {
    host_.ShowInformation(kNoLocalListText);
    return;
  }
  // For a folder /music/ym the proposal becomes /music/ym/ym.m3u8. Where the folder has no usable
  // name, as at the root, the file is called playlist.m3u8.
  if (!list_.ListingPlaylist()) {
    const std::string name = FileNameOf(suggested);
    suggested += "/" + (name.empty() || name == "/" ? std::string("playlist") : name) + ".m3u8";
  }
  const std::string chosen = ui_.ChoosePlaylistFile(suggested);
  if (chosen.empty()) return;
  std::string saved;
  if (list_.SaveListAsPlaylist(chosen, &saved))
    host_.ShowInformation(Tr(std::string(kPlaylistSavedText)) + saved);
}

void TMainCommands::ExecuteCursorRow() {
  if (files_.RowCount() == 0) return;
  const int32_t row = files_.CursorRow();
  const TFilesItem item = files_.GetRow(row);
  switch (item.Kind) {
    case fkDrive: list_.ChangeDrive(item.Name); break;
    case fkFolder: list_.EnterFolder(item.Name); break;
    // Joined without a separator, so CurrentPath has to end with one. Drives and folders hand over
    // just their name and leave the path to the list.
    case fkFile: list_.OpenPath(list_.CurrentPath() + item.Name, false); break;
    default: break;
  }
}

void TMainCommands::SendToConverter(bool all, bool next) { list_.SendToConverter(all, next); }

void TMainCommands::MoveDefaultPath() {
  std::string path = MainINI.ExtendConvert.DefPath;
  // The check and OpenPath both get the path with a trailing slash: /music becomes /music/. An
  // empty setting becomes / and opens the root folder.
  if (path.empty() || path.back() != '/') path += '/';
  if (!Exists(path, true)) {
    host_.ShowMessage(TrArgs(kPathMissingText, {path}), kMessageCaption);
    return;
  }
  list_.OpenPath(path, true);
}

void TMainCommands::SetRate(int32_t rate) {
  // For the stream device 96000 Hz is the highest rate accepted here, so 192000 is refused and the
  // output stays as it was. Other devices skip the check.
  if (MainINI.SystemConfig.UseDSound == kDeviceStream && rate > 96000) {
    host_.ShowMessage(kRateAbove96kText, kMessageCaption);
    return;
  }
  sdSetOutput(rate, -1);
  ui_.OutputChanged();
}

void TMainCommands::RateDialog() {
  std::string text = std::to_string(MainINI.SystemConfig.DSoundRate);
  bool ok = false;
  // InputBox edits text in place, so the current rate serves as the default. Only the input runs
  // inside Modal; the message about a bad value appears after the flag is cleared.
  Modal([&] { ok = host_.InputBox(kRateCaption, kRatePrompt, text); });
  if (!ok) return;
  int32_t rate = 0;
  // Text that isn't a number becomes 0 and so falls under the 2400 Hz limit: one message covers
  // both cases. 2400 itself is accepted.
  if (!ParseSettingsInt(text, rate)) rate = 0;
  if (rate < 2400) {
    host_.ShowMessage(kRateTooLowText, kMessageCaption);
    return;
  }
  // The engine's block holds one second at its highest rate.
  sdSetOutput(std::min(rate, TPCMOut::kMaxRate), -1);
  ui_.OutputChanged();
}

void TMainCommands::SetDevice(int32_t kind) {
  // The counterpart of the check in SetRate, with the roles exchanged: here the device is new and
  // the rate comes from the record. At 192000 Hz the stream device is refused, at 96000 Hz it is
  // accepted.
  if (kind == kDeviceStream && MainINI.SystemConfig.DSoundRate > 96000) {
    host_.ShowMessage(kRateAbove96kText, kMessageCaption);
    return;
  }
  sdSetOutput(0, kind);
  ui_.OutputChanged();
}

void TMainCommands::ShowHelp() {
  // The page is looked up before playback is stopped, so a missing page leaves the music running.
  const std::string path = FindHelpPage(helpFolder_, helpLocale_);
  if (path.empty()) {
    host_.ShowMessage(kHelpMissingText, kMessageCaption);
    return;
  }
  player_.Stop();
  ui_.OpenHelp(path);
}

void TMainCommands::SetupDspPlugin() {
  // The setting is tested first, so a user who has the plugin switched off is told that, and not
  // that it isn't installed.
  if (!MainINI.WinAMPDSPPlugin.Enabled) {
    host_.ShowMessage(kDspNotEnabledText, kMessageCaption);
  } else if (sdWADSPPluginLoaded()) {
    sdConfigWADSPPlugin();
  } else {
    host_.ShowMessage(kDspNotInstalledText, kMessageCaption);
  }
}

}  // namespace hibiki
