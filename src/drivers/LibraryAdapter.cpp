#include "drivers/LibraryAdapter.h"

#include "drivers/PluginFolder.h"

namespace hibiki {

bool TLibraryAdapter::LoadLibrary(const char* fileName, int32_t rate) {
  RWLock::WriteGuard guard(lock_);
  rate_ = rate;
  tempo_ = 0;
  return library_.Load(PluginPath(fileName));
}

}  // namespace hibiki
