#pragma once
// The core wired up for the command line: a plain UI host acting as the UI
// thread, the player-window flags and the current song's file information.
// Starting a song follows the play request of the window program.

#include <string>

#include "drivers/gFileInfo.h"
#include "engine/PlayerWindow.h"
#include "util/PlainUiHost.h"

namespace hibiki::cli {

class CliSession {
 public:
  CliSession();
  ~CliSession();
  CliSession(const CliSession&) = delete;
  CliSession& operator=(const CliSession&) = delete;

  PlainUiHost& Host() { return host_; }
  TPlayerWindowFlags& Window() { return window_; }
  TgFileInfo& FileInfo() { return fileInfo_; }

  // Stops the current song and starts the file; false with the reason otherwise.
  bool StartSong(const std::string& path, std::string& reason);
  // The song's title for the terminal (UTF-8).
  std::string TitleUtf8() const;

 private:
  PlainUiHost host_;
  TPlayerWindowFlags window_;
  TgFileInfo fileInfo_;
};

// Name of a driver mode for people.
const char* DriverModeName(int mode);

}  // namespace hibiki::cli
