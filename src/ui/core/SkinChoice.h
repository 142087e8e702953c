// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Choosing another skin file (command 215): the chooser's texts, where it starts,
// and what choosing a file does to the settings. The window shows the chooser
// and its preview, then reloads its image set when the choice was taken.

#include <string>

namespace hibiki {

struct TSkinFileDialogTexts {
  static constexpr const char* kTitle = "変更するスキンファイルの設定ファイルを指定してください。";
  static constexpr const char* kFilter = "RuvuraVide Setting (*.ski)";
  static constexpr const char* kDefaultExtension = "ski";
  static constexpr const char* kPreviewTitle = "RuvuraVide PreviewWindow.";
};

// The chooser starts in the folder of the current skin file with it preselected.
std::string SkinDialogStartFile();

// Makes an existing skin file the current one (SKIFilename). False, with the
// setting left as it was, when the path does not name an existing regular file.
bool ChooseSkinFile(const std::string& path);

}  // namespace hibiki
