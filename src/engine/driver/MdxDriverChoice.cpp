// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/driver/MdxDriverChoice.h"

#include "engine/driver/SndDrv.h"
#include "records/DriverMode.h"
#include "util/Settings.h"

namespace hibiki {

void sdChooseMdxDriver(TMdxDriverChoice choice) {
  // A playing MDX song stops before its driver goes away.
  if (SameDriverGroup(sdGetDriverMode(), dmKagura)) sdStop();
  // Both MDX drivers share one slot: unloading one mode's group closes either.
  sdUnloadDriver(dmKagura);
  if (choice != TMdxDriverChoice::Keep) MXDRVgINI.Enabled = choice == TMdxDriverChoice::MXDRVg;
}

TMdxDriverChoice sdChosenMdxDriver() {
  return MXDRVgINI.Enabled ? TMdxDriverChoice::MXDRVg : TMdxDriverChoice::Kagura;
}

}  // namespace hibiki
