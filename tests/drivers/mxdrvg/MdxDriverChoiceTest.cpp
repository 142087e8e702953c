// SPDX-License-Identifier: GPL-3.0-or-later
// Switching the MDX driver: the loaded MDX driver is closed, the choice is
// stored, and the next MDX song opens the chosen driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "drivers/DriverTable.h"
#include "engine/driver/MdxDriverChoice.h"
#include "engine/driver/SndDrv.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

TEST(MdxDriverChoice, ClosesTheOpenDriverAndStoresTheChoice) {
  setenv("HIBIKI_PLUGIN_DIR", HIBIKI_PLUGIN_DIR, 1);
  ResetSettingsToDefaults();
  PlainUiHost host;
  host.SetQuiet(true);
  sdResetForTests();
  sdSetUiHost(&host);

  sdLoadDriver(dmKagura);
  ASSERT_TRUE(sdIsDriverLoaded(dmKagura));
  sdSetDriverMode(dmKagura);

  sdChooseMdxDriver(TMdxDriverChoice::MXDRVg);
  EXPECT_FALSE(sdIsDriverLoaded(dmKagura));
  EXPECT_EQ(sdGetDriverMode(), dmUnknown);
  EXPECT_EQ(sdChosenMdxDriver(), TMdxDriverChoice::MXDRVg);
  EXPECT_EQ(DriverModeForFile("/songs/a.mdx", GlobalSettingsView()), dmMXDRVg);
  sdLoadDriver(dmMXDRVg);
  EXPECT_TRUE(sdIsDriverLoaded(dmMXDRVg));

  // Before the settings dialog: closed, the choice kept.
  sdChooseMdxDriver(TMdxDriverChoice::Keep);
  EXPECT_FALSE(sdIsDriverLoaded(dmMXDRVg));
  EXPECT_TRUE(MXDRVgINI.Enabled);

  sdChooseMdxDriver(TMdxDriverChoice::Kagura);
  EXPECT_EQ(DriverModeForFile("/songs/a.mdx", GlobalSettingsView()), dmKagura);
  sdLoadDriver(dmMXDRVg);  // the group loads its chosen row
  EXPECT_TRUE(sdIsDriverLoaded(dmKagura));
  EXPECT_FALSE(sdIsDriverLoaded(dmMXDRVg));
  sdResetForTests();
  ResetSettingsToDefaults();
}

}  // namespace
}  // namespace hibiki
