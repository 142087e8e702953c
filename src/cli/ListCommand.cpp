// SPDX-License-Identifier: GPL-3.0-or-later
// hibiki-cli list FOLDER|ARCHIVE|PLAYLIST: the rows of the file list for a folder
// (an archive is one), as the window draws them, with the titles read through the
// title catalog, or the songs of a playlist in its order; with --json one song
// record per song row.

#include <cstdio>
#include <filesystem>

#include "CliOptions.h"
#include "CliSession.h"
#include "CommandUsage.h"
#include "Commands.h"
#include "drivers/gFileInfo.h"
#include "files/FileBrowser.h"
#include "files/Playlist.h"
#include "play/SongRecord.h"
#include "util/Cp932Text.h"
#include "util/Texts.h"

namespace hibiki::cli {
namespace {

// Opening a file row plays it through the session's play control.
class SessionPlayer final : public IFilePlayer {
 public:
  explicit SessionPlayer(TPlayControl& control) : control_(control) {}
  void PlayFile(const std::string& path) override {
    std::string reason;
    if (!control_.PlayFile(path, reason)) Error(reason);
  }
  std::string PlayingPath() const override { return control_.FileInfo().VirtualPath(); }

 private:
  TPlayControl& control_;
};

// The rows as the window draws them, or the song rows as JSON records.
void PrintRows(TFileBrowser& browser, const std::string& folder, bool json) {
  if (!json) {
    for (const std::string& line : browser.RowTexts()) PrintLine(line);
    return;
  }
  const TCurrentFiles& files = browser.Files();
  const bool cp932 = files.NamesCp932();
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\')
    prefix += cp932 ? '\\' : '/';
  for (const TFilesItem& row : files.Rows()) {
    if (row.Kind != fkFile) continue;
    const std::string path = prefix + row.Name;
    TSongRecord record = UnopenedSongRecord(path, Cp932ToUtf8(row.Title));
    if (cp932) record.Path = Cp932ToUtf8(path);
    std::printf("%s\n", SongRecordJson(record).c_str());
  }
}

// The songs of a playlist in its order with their titles (the song's own, else
// the playlist's); entries left out are told on standard error.
int ListPlaylist(const std::string& path, bool json) {
  TPlaylist playlist;
  std::string error;
  if (!ReadPlaylist(path, playlist, error)) {
    Error(error);
    return kExitSongFailed;
  }
  CliSession session;
  for (const std::string& skipped : playlist.Skipped) Error(TrArgs("飛ばしました: %1", {skipped}));
  for (const TPlaylistEntry& entry : playlist.Entries) {
    TgFileInfo info;
    info.SetFile(entry.Path);
    session.Session().Archives().ReadTitles(info);
    std::string title = info.Loaded() ? Cp932ToUtf8(info.DisplayTitle()) : std::string();
    if (title.empty()) title = entry.Title;
    if (json) {
      std::printf("%s\n", SongRecordJson(UnopenedSongRecord(entry.Path, title)).c_str());
    } else {
      PrintLine(title.empty() ? entry.Path : entry.Path + "  " + title);
    }
  }
  return kExitOk;
}

}  // namespace

int ListCommand(const std::vector<std::string>& args) {
  ParsedArgs a;
  const TCommandUsage& usage = UsageOf("list");
  if (!ParseArgs(args, CommandOptions(usage), a) || a.positional.size() != 1 ||
      a.positional[0].empty()) {
    PrintUsageError(usage);
    return kExitUsage;
  }
  const std::string& folder = a.positional[0];
  const bool json = a.Has("--json");
  if (IsOnlineArgument(folder)) {
    CliSession session;
    session.Host().SetQuiet(false);
    SessionPlayer player(session.Control());
    TFileBrowser browser(session.Host(), player, CatalogFolderSetting(), {}, &session.Network());
    browser.ListOnlineFolder(SongPathArgument(folder));
    if (!session.Network().Ready()) {
      Error(Tr("オンラインカタログを利用できません"));
      return kExitSongFailed;
    }
    PrintRows(browser, SongPathArgument(folder), json);
    return kExitOk;
  }
  std::error_code ec;
  if (IsPlaylistFile(folder) && !std::filesystem::is_directory(folder, ec))
    return ListPlaylist(folder, json);
  // FOLDER may be an archive or a folder inside one ("set.zip/disk1").
  CliSession session;
  session.Host().SetQuiet(false);
  SessionPlayer player(session.Control());
  TFileBrowser browser(session.Host(), player, CatalogFolderSetting(), {}, nullptr,
                       &session.Session().Archives());
  std::string error;
  if (!browser.ListFolder(folder, error)) {
    Error(error);
    return kExitSongFailed;
  }
  PrintRows(browser, folder, json);
  return kExitOk;
}

}  // namespace hibiki::cli
