// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/OldFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "util/ProgramFolders.h"
#include "util/SimpleDialog.h"
#include "util/Texts.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Moves the files of an old program folder into the configuration, cache and data folders and
// tells the user. OldProgramFolders finds the candidates, MoveOldProgramFiles takes the first and
// passes each name of kMovedNames to MoveEntry, and RewriteMovedFolders then corrects the paths in
// the moved settings. The result travels in a TOldFolderMove, which OldFolderMoveMessage turns
// into text. The settings file serves as the marker: in an old folder it makes that folder a
// candidate, in the new one it stops the move.
constexpr const char* kSettingsName = "Hibiki.ini";

enum class Destination { Config, Cache, Data };

// Entries with folder set are the ones whose old path is looked for in the settings text after the
// move.
struct MovedName {
  const char* name;
  Destination to;
  bool folder;
};

// What earlier versions wrote into their one folder.
constexpr MovedName kMovedNames[] = {
    {"Hibiki.key", Destination::Config, false},
    {"NetworkOverride.ini", Destination::Config, false},
    {"NetworkOverrideProxy.ini", Destination::Config, false},
    {"Catalog", Destination::Cache, true},
    {"FontCache", Destination::Cache, true},
    {"MXDRV_PDX", Destination::Data, true},
    {"YM2608_Rhythm", Destination::Data, true},
    {"FMPPMD_PCM", Destination::Data, true},
    // The settings file last: while it is still in the old folder a failed run
    // finds everything there again.
    {kSettingsName, Destination::Config, false},
};

std::string FolderFor(Destination d) {
  switch (d) {
    case Destination::Config: return ConfigFolder();
    case Destination::Cache: return CacheFolder();
    case Destination::Data: return DataFolder();
  }
  return {};
}

// Looks at the entry itself without following a link, so a link to nowhere exists too and is not
// overwritten.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Renames, or copies and then removes the original when the two folders are on
// different file systems. The original stays unless the copy is complete.
bool MoveEntry(const std::string& from, const std::string& to, std::string& why) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return true;
  // Only a rename across file systems is worth a copy; any other error is reported and nothing has
  // changed.
  if (ec != std::errc::cross_device_link) {
    why = ec.message();
    return false;
  }
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) {
    why = ec.message();
    std::error_code ignore;
    // The caller made sure that nothing existed at the target, so this removes only the partial
    // copy.
    fs::remove_all(to, ignore);
    return false;
  }
  fs::remove_all(from, ec);
  return true;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points the settings file's folder values at the folders they moved to.
void RewriteMovedFolders(const std::string& settingsPath, const std::string& oldFolder,
                         const std::vector<std::pair<std::string, std::string>>& folders) {
  std::string text = ReadAll(settingsPath);
  if (text.empty()) return;
  bool changed = false;
  for (const auto& [name, newPath] : folders) {
    // oldFolder ends with a separator: "/opt/h/" and "Catalog" make "/opt/h/Catalog".
    const std::string oldPath = oldFolder + name;
    for (size_t at = text.find(oldPath); at != std::string::npos; at = text.find(oldPath, at)) {
      // "/opt/h/CatalogOld" is left alone, since "O" follows the match; "/opt/h/Catalog/x" is
      // rewritten.
      const size_t end = at + oldPath.size();
      // Only whole folder names: the value ends there or goes on into the folder.
      if (end < text.size() && text[end] != '\r' && text[end] != '\n' &&
          text[end] != kPathSeparator) {
        at = end;
        continue;
      }
      text.replace(at, oldPath.size(), newPath);
      // Going on behind the inserted path keeps it from being searched; a new path that contains
      // the old one would otherwise be replaced without end.
      at += newPath.size();
      changed = true;
    }
  }
  if (!changed) return;
  // The text goes to a file beside the settings and is renamed over them, so a failed write leaves
  // the settings as they were.
  const std::string temp = settingsPath + ".moving";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return;
  }
  std::error_code ec;
  fs::rename(temp, settingsPath, ec);
  if (ec) fs::remove(temp, ec);
}

}  // namespace

std::vector<std::string> OldProgramFolders() {
  std::vector<std::string> folders;
  if (const char* home = std::getenv(kHomeEnvironmentVariable); home && *home) return folders;
  if (PortableMode()) return folders;
  const std::string exe = ExecutableFolder();
  if (!exe.empty() && Exists(exe + kSettingsName)) folders.push_back(exe);
  std::string base;
  // A relative XDG_DATA_HOME is ignored and HOME is used: "/home/u" leads to
  // "/home/u/.local/share/Hibiki/".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* userHome = std::getenv("HOME"); userHome && userHome[0] == '/') {
    base = WithTrailingSeparator(userHome) + ".local/share";
  }
  if (!base.empty()) {
    const std::string old = WithTrailingSeparator(base) + "Hibiki/";
    if (Exists(old + kSettingsName)) folders.push_back(old);
  }
  return folders;
}

// A failing entry does not stop the others. Once the settings file has moved, a later run returns
// at the check of the configuration folder, so entries that failed are not tried again.
TOldFolderMove MoveOldProgramFiles() {
  TOldFolderMove move;
  const std::vector<std::string> old = OldProgramFolders();
  if (old.empty()) return move;
  const std::string config = ConfigFolder();
  // from is still empty here, which makes OldFolderMoveMessage return "".
  if (config.empty() || Exists(config + kSettingsName)) return move;
  move.from = old.front();
  std::vector<std::pair<std::string, std::string>> movedFolders;
  for (const MovedName& entry : kMovedNames) {
    const std::string from = move.from + entry.name;
    if (!Exists(from)) continue;
    const std::string folder = FolderFor(entry.to);
    if (folder.empty()) {
      move.failed.push_back(std::string(entry.name) + " (no folder to move it to)");
      continue;
    }
    const std::string to = folder + entry.name;
    // A target that is already there is kept, and the old entry stays in place and is listed as
    // failed.
    if (Exists(to)) {
      move.failed.push_back(std::string(entry.name) + " (" + to + " exists)");
      continue;
    }
    std::string why;
    if (!MoveEntry(from, to, why)) {
      move.failed.push_back(std::string(entry.name) + " (" + why + ")");
      continue;
    }
    move.moved.push_back(entry.name);
    // Only folders that really moved are noted, so settings that name a folder left behind stay
    // valid.
    if (entry.folder) movedFolders.emplace_back(entry.name, to);
  }
  if (Exists(config + kSettingsName))
    RewriteMovedFolders(config + kSettingsName, move.from, movedFolders);
  return move;
}

std::string OldFolderMoveMessage(const TOldFolderMove& move) {
  // A run in which every entry failed still gives a text, because failed is then not empty.
  if (move.from.empty() || (move.moved.empty() && move.failed.empty())) return {};
  std::ostringstream text;
  text << TrArgs(
      "以前のフォルダ %1 にあったファイルを移動しました。\n"
      "設定: %2\n"
      "カタログとキャッシュ: %3\n"
      "PCM/PDX フォルダ: %4",
      {move.from, ConfigFolder(), CacheFolder(), DataFolder()});
  if (!move.failed.empty()) {
    text << "\n\n" << Tr("移動できなかったもの (元の場所に残っています):");
    for (const std::string& f : move.failed) text << "\n  " << f;
  }
  return text.str();
}

void MoveOldProgramFilesAndTell() {
  const std::string text = OldFolderMoveMessage(MoveOldProgramFiles());
  if (!text.empty()) SimpleMessage(kMessageCaption, text);
}

}  // namespace hibiki
