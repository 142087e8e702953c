// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the file list asks of the parts above and beside it: playing a file,
// listing an online folder, and the conversion window. Each owner implements
// its interface; until the online client and the conversion window exist their
// stand-ins say that they are not available.

#include <string>
#include <vector>

#include "files/FilesItem.h"

namespace hibiki {

class IUiHost;

class IFilePlayer {
 public:
  virtual ~IFilePlayer() = default;
  // The play request of a (virtual) file path.
  virtual void PlayFile(const std::string& path) = 0;
  // The path of the song being played; "" when none.
  virtual std::string PlayingPath() const = 0;
};

class IOnlineFolders {
 public:
  virtual ~IOnlineFolders() = default;
  // The folder and file rows of an online folder ("" for the root, else the path
  // below "#:\" without a trailing "\"), titles normalised. False, having told the
  // user why, when the online catalog is not available.
  virtual bool ListFolder(const std::string& folder, std::vector<TFilesItem>& rows) = 0;
};

// The online client before it is built: every listing reports it unavailable.
class TUnavailableOnlineFolders final : public IOnlineFolders {
 public:
  static constexpr const char* kCaption = "Soundlake";
  static constexpr const char* kUnavailableText =
      "ネットワーク基本設定ファイルのダウンロードに失敗しました。";
  explicit TUnavailableOnlineFolders(IUiHost& host) : host_(host) {}
  bool ListFolder(const std::string& folder, std::vector<TFilesItem>& rows) override;

 private:
  IUiHost& host_;
};

// One file handed to the conversion window.
struct TConvertEntry {
  std::string Path;   // virtual path
  std::string Title;  // display title, code page 932
};

class IConverterSink {
 public:
  virtual ~IConverterSink() = default;
  // Whether the conversion window is open.
  virtual bool IsOpen() const = 0;
  virtual void Add(const TConvertEntry& entry) = 0;
};

}  // namespace hibiki
