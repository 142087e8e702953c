// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One running player per user and data folder. A second start hands its file to
// the first over a local socket that only the same user can reach, and ends.

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <unistd.h>

#include "ui/core/StartupArgs.h"

class QLocalServer;

namespace hibiki::app {

// The socket for this user and data folder: a path in the user's private runtime
// folder (PrivateRuntimeFolder), never in the shared temporary folder; empty when
// there is no such folder (the program then runs without the hand-over).
QString SingleInstanceName(const std::string& dataFolder);

enum class THandOverResult { HandedOver, NoInstance, ForeignServer };
// Sends text to a running instance, after checking that the server runs as
// serverUser (this user): a socket of anyone else hears nothing.
THandOverResult HandOverToRunningInstance(const QString& name, const std::string& text,
                                          uid_t serverUser = getuid());

class TSingleInstanceServer final : public QObject {
  Q_OBJECT
 public:
  // The quoted path and its NUL.
  static constexpr qint64 kMaxTextBytes = kHandOverMaxChars + 3;

  // Every accepted text goes to onText on the UI thread.
  TSingleInstanceServer(const QString& name, std::function<void(const std::string&)> onText);
  ~TSingleInstanceServer() override;
  bool Listening() const;

 private:
  void Accept();

  std::unique_ptr<QLocalServer> server_;
  std::function<void(const std::string&)> onText_;
};

}  // namespace hibiki::app
