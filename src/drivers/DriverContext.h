// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a driver adapter may reach outside itself: the UI host for messages, the
// shared play status, the settings it reads, the visual sink for note events and
// the file information of the song to play. The driver layer hands one context to
// every adapter it creates; tests hand their own.

#include <atomic>

#include "records/PlayStatus.h"
#include "records/VisualSink.h"
#include "util/Settings.h"

namespace hibiki {

class IUiHost;
class TgFileInfo;

// The settings records an adapter reads (on the UI thread: when it opens, applies
// settings or loads a song).
struct TSettingsView {
  const TMainINI& Main;
  const TKaguraINI& Kagura;
  const TMXDRVgINI& MXDRVg;
  const TFMPMDINI& FMPMD;
  const TSPCINI& SPC;
};

// The program's global records as a view.
const TSettingsView& GlobalSettingsView();

class IDriverContext {
 public:
  virtual ~IDriverContext() = default;
  // May be null: no messages are shown.
  virtual IUiHost* UiHost() const = 0;
  virtual TPlayStatus& Status() = 0;
  virtual const TSettingsView& Settings() const = 0;
  virtual IVisualSink& VisualSink() = 0;
  // May be null: no song chosen.
  virtual const TgFileInfo* FileInfo() const = 0;
};

// While one exists on a thread, the contexts give that thread no UI host, so
// nothing it does through the driver layer or an adapter reaches the user (title
// reading, which falls back to the file name silently). Other threads, such as
// the renderer, keep theirs.
class TQuietMessages {
 public:
  TQuietMessages();
  ~TQuietMessages();
  TQuietMessages(const TQuietMessages&) = delete;
  TQuietMessages& operator=(const TQuietMessages&) = delete;
  static bool Active();
};

// A context over plain fields, safe to change from any thread.
class TDriverContext final : public IDriverContext {
 public:
  explicit TDriverContext(TPlayStatus& status) : status_(status) {}

  void SetUiHost(IUiHost* host) { uiHost_ = host; }
  void SetFileInfo(const TgFileInfo* info) { fileInfo_ = info; }
  // null restores the sink that records nothing.
  void SetVisualSink(IVisualSink* sink) { sink_ = sink; }

  IUiHost* UiHost() const override { return TQuietMessages::Active() ? nullptr : uiHost_.load(); }
  TPlayStatus& Status() override { return status_; }
  const TSettingsView& Settings() const override { return GlobalSettingsView(); }
  IVisualSink& VisualSink() override {
    IVisualSink* sink = sink_;
    return sink != nullptr ? *sink : nullSink_;
  }
  const TgFileInfo* FileInfo() const override { return fileInfo_; }

 private:
  TPlayStatus& status_;
  std::atomic<IUiHost*> uiHost_{nullptr};
  std::atomic<const TgFileInfo*> fileInfo_{nullptr};
  std::atomic<IVisualSink*> sink_{nullptr};
  TNullVisualSink nullSink_;
};

}  // namespace hibiki
