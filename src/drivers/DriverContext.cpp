#include "drivers/DriverContext.h"

namespace hibiki {

const TSettingsView& GlobalSettingsView() {
  static const TSettingsView view{MainINI, KaguraINI, MXDRVgINI, FMPMDINI, SPCINI};
  return view;
}

}  // namespace hibiki
