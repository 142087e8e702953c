// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A loaded DSP plug-in as the driver layer holds it: the effect hook of the
// output engine plus loading, unloading and the plug-in's settings window.

#include <string>

#include "engine/output/DspHost.h"

namespace hibiki {

class TDspPlugin : public IDspHost {
 public:
  // False when the plug-in cannot run; LastError() then says why.
  virtual bool LoadPlugin() = 0;
  virtual void UnloadPlugin() = 0;
  // The plug-in's settings window (UI thread, without the output lock).
  virtual void ConfigPlugin() = 0;
  const std::string& LastError() const { return error_; }

 protected:
  std::string error_;
};

}  // namespace hibiki
