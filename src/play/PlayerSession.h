#pragma once
// The core of a running player without its window: the settings loaded from the
// data folder, the driver layer wired to a UI host and a player window, and play
// control. A front end (the window program, hibiki-cli, a test) creates one at
// start and destroys it at shut-down, which stops the driver and the output.

#include <string>

#include "play/PlayControl.h"

namespace hibiki {

class IUiHost;
class IPlayerWindow;

class TPlayerSession {
 public:
  // Loads the settings file when it exists and wires the driver layer.
  TPlayerSession(IUiHost& host, TPlayerWindowFlags& window);
  ~TPlayerSession();
  TPlayerSession(const TPlayerSession&) = delete;
  TPlayerSession& operator=(const TPlayerSession&) = delete;

  TPlayControl& Control() { return control_; }

 private:
  TPlayControl control_;
};

}  // namespace hibiki
