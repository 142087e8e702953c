// hibiki-cli list FOLDER: the rows of the file list for a folder, as the window
// draws them, with the titles read through the title catalog.

#include <cstdio>
#include <filesystem>

#include "CliOptions.h"
#include "CliSession.h"
#include "Commands.h"
#include "files/FileBrowser.h"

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

}  // namespace

int ListCommand(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
    Error("usage: hibiki-cli list FOLDER");
    return kExitUsage;
  }
  if (IsOnlineArgument(args[0])) {
    CliSession session;
    session.Host().SetQuiet(false);
    SessionPlayer player(session.Control());
    TFileBrowser browser(session.Host(), player, CatalogFolderSetting(), {}, &session.Network());
    browser.ListOnlineFolder(SongPathArgument(args[0]));
    if (!session.Network().Ready()) {
      Error("the online catalog is not available");
      return kExitSongFailed;
    }
    for (const std::string& line : browser.RowTexts()) PrintLine(line);
    return kExitOk;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(args[0], ec)) {
    Error("no such folder: " + args[0]);
    return kExitSongFailed;
  }
  CliSession session;
  session.Host().SetQuiet(false);
  SessionPlayer player(session.Control());
  TFileBrowser browser(session.Host(), player, CatalogFolderSetting());
  if (!browser.ListFolder(args[0])) {
    Error("no such folder: " + args[0]);
    return kExitSongFailed;
  }
  for (const std::string& line : browser.RowTexts()) PrintLine(line);
  return kExitOk;
}

}  // namespace hibiki::cli
