#pragma once
// The download panel of the main window: what it shows while the online
// service transfers a file. The transfer object reports through
// ITransferProgress (begin, progress, end); the window keeps a
// TDownloadPanelState and draws it over the information panel while visible.

#include <cstdint>
#include <string>

namespace hibiki {

class ITransferProgress {
 public:
  virtual ~ITransferProgress() = default;
  virtual void OnTransferStart(const std::string& caption) = 0;
  // setText: the status becomes text; setPosition: the bar shows position of
  // maximum.
  virtual void OnTransferProgress(bool setText, bool setPosition, int64_t position,
                                  int64_t maximum, const std::string& text) = 0;
  virtual void OnTransferEnd() = 0;
};

struct TDownloadPanelState {
  bool Visible = false;
  std::string Caption;
  std::string Status;
  int64_t Position = 0;
  int64_t Maximum = 1;

  void Start(const std::string& caption);
  void Progress(bool setText, bool setPosition, int64_t position, int64_t maximum,
                const std::string& text);
  void End() { Visible = false; }
};

}  // namespace hibiki
