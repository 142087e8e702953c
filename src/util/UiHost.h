// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the core needs from the user-interface thread. The window program
// implements it over Qt; tests and hibiki-cli use PlainUiHost.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hibiki {

// A repeating or one-shot timer whose callback runs on the UI thread.
class IUiTimer {
 public:
  virtual ~IUiTimer() = default;
  virtual void SetInterval(uint32_t ms) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
};

// One control of a generic settings window: a number between minimum and
// maximum, whole when integer is set.
struct TUiParameter {
  std::string key;    // what the value is stored as
  std::string label;  // UTF-8 text beside the control
  double minimum = 0;
  double maximum = 1;
  double value = 0;
  bool integer = true;
};

// Answers of the confirmation box.
enum class Confirm { Yes, No, Cancel };

// Texts are UTF-8 at this boundary; callers holding code-page-932 bytes convert first.
class IUiHost {
 public:
  virtual ~IUiHost() = default;

  // Timers fire on the UI thread. oneShot timers disable themselves before the callback.
  virtual std::unique_ptr<IUiTimer> CreateTimer(uint32_t intervalMs, bool oneShot,
                                                std::function<void()> onTick) = 0;
  // Runs fn later on the UI thread; safe to call from any thread.
  virtual void RunOnUiThread(std::function<void()> fn) = 0;

  // Modal message boxes (the simple dialogs).
  virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
  virtual Confirm AskConfirmation(const std::string& text, const std::string& caption,
                                  bool withCancel) = 0;
  // Returns false when cancelled; value holds the default on entry.
  virtual bool InputBox(const std::string& caption, const std::string& prompt,
                        std::string& value) = 0;
  // A catalog file was found damaged: text is the core's message (naming the
  // window menu's remedy), catalogFolder the folder of the catalog files. The
  // files are left as they are and listings go on with titles read from the
  // songs. A host without that menu may say instead what fits it.
  virtual void ShowCatalogDamaged(const std::string& text, const std::string& caption,
                                  const std::string& catalogFolder) {
    (void)catalogFolder;
    ShowMessage(text, caption);
  }
  // Short message of the function bar's information line.
  virtual void ShowInformation(const std::string& text) = 0;

  virtual void SetClipboardText(const std::string& text, const std::string& html) = 0;
  virtual std::string ClipboardText() = 0;

  // The low-latency output settings window (driver, output channels, latency
  // buffer); returns once it has closed: true when its settings were taken (OK),
  // false after Cancel. A host without windows shows nothing and takes nothing.
  virtual bool ShowAsioSetup() = 0;

  // A modal window of the given controls (a plug-in's settings); true when the
  // user accepted, with the chosen values in params. A host without windows
  // shows nothing and returns false.
  virtual bool EditParameters(const std::string& title, std::vector<TUiParameter>& params) {
    (void)title;
    (void)params;
    return false;
  }

  // Monotonic milliseconds.
  virtual uint64_t NowMs() const = 0;
};

}  // namespace hibiki
