// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The core wired up for the command line: a plain UI host acting as the UI
// thread, the player-window flags and the player session both front ends share,
// started as far as a command that renders songs itself needs (play starts the
// output engine on top).

#include <cstdlib>

#include "CliOptions.h"
#include "engine/output/PlayerWindow.h"
#include "play/PlayerSession.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"
#include "util/Texts.h"

namespace hibiki::cli {

// A damaged catalog as the command line tells it (the core's message names the
// window's menu); %1 is the catalog folder.
inline constexpr const char* kCatalogDamagedText = TrNoop(
    "カタログが壊れています（%1）。曲名はカタログを使わずに曲から読みます。"
    "ウィンドウの「カタログファイルの最適化」で「削除」を選ぶか、"
    "このフォルダの catalog.idx と catalog.dat を削除すると、新しいカタログが作られます。");

class CliSession {
 public:
  // The command-line tool never writes the settings file, so it never moves one aside.
  CliSession() : session_(host_, window_, TSettingsAccess::ReadOnly) {
    host_.SetProgramName("hibiki-cli");
    host_.SetCatalogDamagedText(kCatalogDamagedText);
    session_.StartPlayer();
    // --service names the online service for this run.
    if (const char* url = std::getenv(kServiceEnvironmentVariable); url != nullptr && *url != 0)
      MainINI.SystemConfig.SoundlakeServiceURL = url;
  }

  // The title catalog, where the songs' measured gains are kept (render, play).
  void OpenCatalog() {
    session_.InitCatalog();
    session_.LoadCatalogIndex();
  }

  PlainUiHost& Host() { return host_; }
  TPlayerWindowFlags& Window() { return window_; }
  TPlayerSession& Session() { return session_; }
  TPlayControl& Control() { return session_.Control(); }
  TNetwork& Network() { return session_.Network(); }

 private:
  PlainUiHost host_;
  TPlayerWindowFlags window_;
  TPlayerSession session_;
};

}  // namespace hibiki::cli
