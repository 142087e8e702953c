// SPDX-License-Identifier: GPL-3.0-or-later
// The MDX driver settings dialog's logic: filled from the records, the checks
// in their order with their warnings, and all seven settings stored on OK.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "ui/core/MXDRVConfig.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

TEST(MXDRVConfig, ChecksInOrderAndWarnsAtTheFirstFailure) {
  struct Case {
    const char* volume;
    const char* mdx;
    const char* pdx;
    const char* warning;
  };
  // The volume may run from 0 to 8192, both ends included. Buffer sizes may have blanks around
  // them or be hexadecimal after a "$", so "$100" is 256, but an empty or partly numeric text is
  // refused. Where several fields are bad, as in the row with "8193", only the first check's
  // warning comes back.
  const Case cases[] = {
      {"1024", "524288", "2097152", ""},
      {"0", "1", "1", ""},
      {"8192", " 42 ", "$100", ""},
      {"abc", "1", "1", ""},  // an unreadable volume reads as 1024
      {"8193", "x", "x", TMXDRVConfig::kBadMarcuryVolume},
      {"-1", "1", "1", TMXDRVConfig::kBadMarcuryVolume},
      {"100", "", "x", TMXDRVConfig::kBadMdxBufMax},
      {"100", "12k", "1", TMXDRVConfig::kBadMdxBufMax},
      {"100", "1", "two", TMXDRVConfig::kBadPdxBufMax},
  };
  for (const Case& c : cases) {
    TMXDRVConfigFields f;
    f.marcuryVolume = c.volume;
    f.mdxBufMax = c.mdx;
    f.pdxBufMax = c.pdx;
    EXPECT_EQ(TMXDRVConfig::Validate(f), c.warning) << c.volume << " " << c.mdx << " " << c.pdx;
  }
}

TEST(MXDRVConfig, OkStoresAllSevenSettingsAndAFailureNone) {
  // The settings are global records shared by the whole test program, so they are reset before use
  // and again at the end.
  ResetSettingsToDefaults();
  TMXDRVConfigFields f = TMXDRVConfig::Fill(KaguraINI, MXDRVgINI);
  EXPECT_EQ(f.marcuryVolume, "1024");
  EXPECT_EQ(f.mdxBufMax, "524288");
  EXPECT_EQ(f.pdxBufMax, "2097152");
  EXPECT_FALSE(f.mxdrvgEnabled);
  f.marcuryVolume = "abc";
  f.adpcmSrcMode = 1;
  f.mxdrvgEnabled = true;
  f.mxdrvgUsePCM8 = false;
  f.mdxBufMax = "65536";
  // Hexadecimal, so the stored size is 1,048,576.
  f.pdxBufMax = "$100000";
  f.pdxPath = "/music/pdx";
  EXPECT_EQ(TMXDRVConfig::Accept(f), "");
  EXPECT_EQ(KaguraINI.MarcuryVolume, 1024);
  EXPECT_EQ(KaguraINI.ADPCMSRCMode, 1);
  EXPECT_EQ(KaguraINI.PDXFilePath, "/music/pdx");
  EXPECT_TRUE(MXDRVgINI.Enabled);
  EXPECT_FALSE(MXDRVgINI.usePCM8);
  EXPECT_EQ(MXDRVgINI.MDXBufMax, 65536);
  EXPECT_EQ(MXDRVgINI.PDXBufMax, 0x100000);

  // Only the last check fails now, and the enabled flag differs from the stored one. If values
  // were stored as each check passed, or before the checks ended, the flag could already have
  // changed.
  f.pdxBufMax = "none";
  f.mxdrvgEnabled = false;
  EXPECT_EQ(TMXDRVConfig::Accept(f), TMXDRVConfig::kBadPdxBufMax);
  EXPECT_TRUE(MXDRVgINI.Enabled) << "nothing stored while a check fails";
  ResetSettingsToDefaults();
}

TEST(MXDRVConfig, OpeningSavesTheSettingsFileFirst) {
  ResetSettingsToDefaults();
  const auto file = std::filesystem::temp_directory_path() /
                    ("mxdrvconfig-" + std::to_string(::getpid()) + ".ini");
  // Differs from the default of 1024, so the value has to come from the record.
  KaguraINI.MarcuryVolume = 2000;
  const TMXDRVConfigFields f = TMXDRVConfig::Open(file.string());
  EXPECT_EQ(f.marcuryVolume, "2000");
  // Overwrites the value in memory, so that the 2000 read after loading can only come from the
  // file that Open wrote.
  KaguraINI.MarcuryVolume = 5;
  ASSERT_TRUE(LoadSettings(file.string()));
  EXPECT_EQ(KaguraINI.MarcuryVolume, 2000);
  std::filesystem::remove(file);
  ResetSettingsToDefaults();
}

}  // namespace
}  // namespace hibiki
