// SPDX-License-Identifier: GPL-3.0-or-later
// The setup dialog's output choice on Qt's offscreen platform, over ALSA outputs
// of the test's own: the system's outputs listed with the default first, the
// choice carried by name, a gone output kept.
#include <gtest/gtest.h>

#include <QComboBox>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/SetupDialog.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki::app {
namespace {

namespace fs = std::filesystem;

// Checks how the setup dialog lists sound outputs and keeps the chosen one. The fixture writes a
// small ALSA configuration and points the library at it through the environment, so the list does
// not depend on the machine's sound devices. Each test then puts a device name into MainINI, opens
// the dialog, which picks the matching item, and accepts it to see which name is written back.
class SetupOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hibiki_setup_output_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const std::string conf = (dir_ / "asound.conf").string();
    // Two outputs of ALSA's null type, which need no hardware. The temporary stream closes at the
    // end of the statement, so the file is complete before its time is changed and ALSA reads it.
    std::ofstream(conf) << "pcm.!default {\n  type null\n}\npcm.hibiki_second {\n  type null\n}\n";
    // ALSA rereads a configuration whose time has changed.
    fs::last_write_time(conf, fs::file_time_type::clock::now() + std::chrono::seconds(5));
    setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
    // Keeps JACK out of the list: no server is started, and the server name given matches none.
    // The test compares the whole list, so one more output would fail it.
    setenv("JACK_NO_START_SERVER", "1", 1);
    setenv("JACK_DEFAULT_SERVER", "hibiki-no-such-server", 1);
    host_.SetQuiet(true);
    // Accepting the dialog writes to the global settings, so TearDown puts this copy back.
    saved_ = MainINI;
  }
  void TearDown() override {
    MainINI = saved_;
    unsetenv("ALSA_CONFIG_PATH");
    fs::remove_all(dir_);
  }
  static QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
  }
  fs::path dir_;
  PlainUiHost host_;
  TMainINI saved_;
};

TEST_F(SetupOutputTest, ListsTheOutputsAndCarriesTheChoiceByName) {
  // Set before the dialog is built, which takes its selection from here.
  MainINI.SystemConfig.DSoundDevice = "ALSA: hibiki_second";
  TSetupDialog dialog(host_, "", nullptr);
  auto* output = dialog.findChild<QComboBox*>("output");
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(Items(*output), (QStringList{QString::fromUtf8("既定の出力 (ALSA: default)"),
                                         "ALSA: default", "ALSA: hibiki_second"}));
  // Index 2, because the entry for the default output comes first and "ALSA: default" second.
  EXPECT_EQ(output->currentIndex(), 2);
  EXPECT_EQ(dialog.Values().OutputName, "ALSA: hibiki_second");

  output->setCurrentIndex(0);
  EXPECT_EQ(dialog.Values().OutputName, "");
  dialog.accept();
  EXPECT_EQ(MainINI.SystemConfig.DSoundDevice, "");
}

TEST_F(SetupOutputTest, GoneOutputStaysChosenThroughOk) {
  // The configuration has no such output, so the dialog has to add an entry for it.
  MainINI.SystemConfig.DSoundDevice = "ALSA: USB Headset";
  TSetupDialog dialog(host_, "", nullptr);
  auto* output = dialog.findChild<QComboBox*>("output");
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->currentText(), QString::fromUtf8("ALSA: USB Headset（見つかりません）"));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The note that the output was not found belongs to the label only. The name is stored without
  // it, so the output is matched again once it is back.
  EXPECT_EQ(MainINI.SystemConfig.DSoundDevice, "ALSA: USB Headset");
}

}  // namespace
}  // namespace hibiki::app
