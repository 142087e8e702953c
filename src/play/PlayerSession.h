#pragma once
// The core of a running player without its window: the settings loaded from the
// data folder, the driver layer wired to a UI host and a player window, and play
// control. A front end (the window program, hibiki-cli, a test) creates one at
// start and destroys it at shut-down, which stops the driver and the output.

#include <string>

#include "play/PlayControl.h"
#include "util/Settings.h"

namespace hibiki {

class IUiHost;
class IPlayerWindow;

class TPlayerSession {
 public:
  // Reads the settings (a missing file gives the defaults) and wires the driver
  // layer. A front end that never writes the settings file reads it ReadOnly.
  TPlayerSession(IUiHost& host, TPlayerWindowFlags& window, TSettingsAccess access);
  ~TPlayerSession();
  TPlayerSession(const TPlayerSession&) = delete;
  TPlayerSession& operator=(const TPlayerSession&) = delete;

  TPlayControl& Control() { return control_; }

 private:
  TPlayControl control_;
};

}  // namespace hibiki
