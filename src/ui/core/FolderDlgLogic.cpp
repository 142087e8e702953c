// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/FolderDlgLogic.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/driver/SndDrv.h"
#include "util/Texts.h"
#include "util/UiHost.h"

namespace hibiki {

namespace fs = std::filesystem;

// Holds the folder chooser's decisions on plain path strings with '/' as separator.
// CreateSubFolder checks the typed name, then the target path, and tells the user the outcome
// through host. FolderDlgPlaces and FolderDlgPlaceOf trim trailing separators the same way, so
// their results compare equal as text.
std::string FolderDlgStartFolder(const std::string& path, const std::string& fallback) {
  std::error_code ec;
  if (!path.empty() && fs::is_directory(path, ec)) return path;
  return fallback;
}

bool FolderNameAllowed(const std::string& name) {
  // Refusing every dot also rules out "." and "..", so the name can't lead out of the selected
  // folder.
  return !name.empty() && name.size() <= TFolderDlgTexts::kMaxNameLength &&
         name.find_first_of("\\/.") == std::string::npos;
}

std::string CreateSubFolder(IUiHost& host, const std::string& selected) {
  using T = TFolderDlgTexts;
  std::string name;
  // Cancelling and confirming an empty name both end quietly, without a message.
  if (!host.InputBox(T::kCreateTitle, T::kCreatePrompt, name) || name.empty()) return {};
  if (!FolderNameAllowed(name)) {
    host.ShowMessage(T::kBadName, kProgramCaption);
    return {};
  }
  std::string path = selected;
  // The root already ends in '/' and gets no second one; an empty selection also becomes the root.
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  std::error_code ec;
  // symlink_status doesn't follow links, so a link whose target is gone still counts as an
  // existing name.
  if (fs::exists(fs::symlink_status(path, ec))) {
    host.ShowMessage(T::kExists, kProgramCaption);
    return {};
  }
  // create_directory returns false without an error when the folder has meanwhile appeared, so
  // both results are tested.
  if (!fs::create_directory(path, ec) || ec) {
    host.ShowMessage(T::kCreateFailed, kProgramCaption);
    return {};
  }
  host.ShowMessage(TrArgs(T::kCreated, {path}), kProgramCaption);
  return path;
}

namespace {

std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::vector<std::string> FolderDlgPlaces(const std::string& home,
                                         const std::vector<std::string>& mountPoints) {
  std::vector<std::string> places;
  auto add = [&](const std::string& place) {
    const std::string p = WithoutTrailingSeparator(place);
    // Relative and empty paths are dropped. Repeats are looked for after trimming, so "/mnt/a/"
    // and "/mnt/a" give one place.
    if (!p.empty() && p.front() == '/' &&
        std::find(places.begin(), places.end(), p) == places.end())
      places.push_back(p);
  };
  add(home);
  add("/");
  for (const std::string& mount : mountPoints) add(mount);
  return places;
}

std::string FolderDlgPlaceOf(const std::string& folder, const std::vector<std::string>& places) {
  const std::string path = WithoutTrailingSeparator(folder);
  std::string best = "/";
  for (const std::string& place : places) {
    // The character after the place must be a separator: "/mnt/usb" holds "/mnt/usb/x" but not
    // "/mnt/usb2".
    const bool holds =
        path == place || (place == "/" ? path.starts_with('/')
                                       : path.starts_with(place) && path.size() > place.size() &&
                                             path[place.size()] == '/');
    if (holds && place.size() > best.size()) best = place;
  }
  return best;
}

}  // namespace hibiki
