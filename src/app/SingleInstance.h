#pragma once
// One running player per user and data folder. A second start hands its file to
// the first over a local socket that only the same user can reach, and ends.

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;

namespace hibiki::app {

// The socket name for this user and data folder.
QString SingleInstanceName(const std::string& dataFolder);

// Sends text to a running instance; false when none answers.
bool HandOverToRunningInstance(const QString& name, const std::string& text);

class TSingleInstanceServer final : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kMaxTextBytes = 4096;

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
