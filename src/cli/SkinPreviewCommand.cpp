// SPDX-License-Identifier: GPL-3.0-or-later
// hibiki-cli skin-preview [SKIN.ski] -o OUT.png: the main window of a skin as a
// PNG picture, drawn without a window (the default skin when none is named).

#include <filesystem>

#include "CliOptions.h"
#include "CommandUsage.h"
#include "Commands.h"
#include "gfx/Images.h"
#include "gfx/PictureFile.h"
#include "gfx/SkinPreview.h"
#include "util/ProgramFolders.h"
#include "util/QDArc.h"
#include "util/Texts.h"

namespace hibiki::cli {

int SkinPreviewCommand(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  const TCommandUsage& usage = UsageOf("skin-preview");
  if (!ParseArgs(args, CommandOptions(usage), parsed) || !parsed.Has("-o") ||
      parsed.positional.size() > 1) {
    PrintUsageError(usage);
    return kExitUsage;
  }
  const std::string skinFile =
      parsed.positional.empty() ? InstallFolder() + "Hibiki.ski" : parsed.positional[0];
  std::error_code ec;
  if (!std::filesystem::is_regular_file(skinFile, ec)) {
    Error(TrArgs("スキンファイルがありません: %1", {skinFile}));
    return kExitSongFailed;
  }
  try {
    TImages images;
    images.LoadProgramPictures(InstallFolder() + "Hibiki.qda");
    TCSkin skin;
    skin.LoadSkin(skinFile);
    const TPicture preview = RenderSkinPreview(skin, images);
    if (!WritePng(parsed.Text("-o"), preview)) {
      Error(TrArgs("書き込めません: %1", {parsed.Text("-o")}));
      return kExitSongFailed;
    }
  } catch (const EQDAError& e) {
    Error(e.what());
    return kExitSongFailed;
  }
  return kExitOk;
}

}  // namespace hibiki::cli
