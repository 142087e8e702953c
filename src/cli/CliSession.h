#pragma once
// The core wired up for the command line: a plain UI host acting as the UI
// thread, the player-window flags and the player session both front ends share,
// started as far as a command that renders songs itself needs (play starts the
// output engine on top).

#include "engine/output/PlayerWindow.h"
#include "play/PlayerSession.h"
#include "util/PlainUiHost.h"

namespace hibiki::cli {

class CliSession {
 public:
  // The command-line tool never writes the settings file, so it never moves one aside.
  CliSession() : session_(host_, window_, TSettingsAccess::ReadOnly) { session_.StartPlayer(); }

  PlainUiHost& Host() { return host_; }
  TPlayerWindowFlags& Window() { return window_; }
  TPlayerSession& Session() { return session_; }
  TPlayControl& Control() { return session_.Control(); }

 private:
  PlainUiHost host_;
  TPlayerWindowFlags window_;
  TPlayerSession session_;
};

}  // namespace hibiki::cli
