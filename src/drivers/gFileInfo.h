#pragma once
// The classified song file: driver mode, the local file to open and its title.

#include <string>

#include "engine/DriverMode.h"

namespace hibiki {

class TgFileInfo {
 public:
  static constexpr const char* kNotLoadedText =
      "ファイルが読み込まれていません。構造的エラーを示唆します。";

  void Clear() { SetFile(std::string()); }
  // Stores the path and classifies it by its extension; reads nothing from disk.
  void SetFile(const std::string& virtualPath);
  // Reads the title from the file.
  void ReadTitles();

  DriverMode GetDriverMode() const { return driverMode_; }
  const std::string& VirtualPath() const { return virtualPath_; }
  bool IsOnline() const { return isOnline_; }
  bool Loaded() const { return loaded_; }
  std::string Title() const { return loaded_ ? title_ : kNotLoadedText; }
  std::string Comment() const { return loaded_ ? comment_ : kNotLoadedText; }
  std::string DisplayTitle() const { return loaded_ ? title_ : kNotLoadedText; }
  // The local file to open.
  std::string RealPath() const { return virtualPath_; }

  // Driver mode of a file name by its extension (-1 for anything not a song).
  static DriverMode ClassifyExtension(const std::string& path);

 private:
  std::string virtualPath_;
  std::string title_;
  std::string comment_;
  bool loaded_ = false;
  bool isOnline_ = false;
  DriverMode driverMode_ = dmUnknown;
};

}  // namespace hibiki
