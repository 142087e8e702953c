/*
 * Loads a driver library and resets rate and tempo under the write lock, which is released on
 * return; messages go out without locking, so lock holders may send them.
 */
#include "drivers/LibraryAdapter.h"

#include "drivers/PluginFolder.h"
#include "util/UiHost.h"

namespace hibiki {

bool TLibraryAdapter::LoadLibrary(const char* fileName, int32_t rate) {
  RWLock::WriteGuard guard(lock_);
  rate_ = rate;
  tempo_ = 0;
  return library_.Load(PluginPath(fileName));
}

void TLibraryAdapter::ShowMessage(const std::string& text, const std::string& caption) {
  if (IUiHost* host = Context().UiHost()) host->ShowMessage(text, caption);
}

}  // namespace hibiki
