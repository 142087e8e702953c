// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of the streaming device's output over a stand-in list of outputs:
// stored by name, so a changed order keeps it; a gone output plays on the
// default and stays offered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/devices/StreamOutputs.h"

namespace hibiki {
namespace {

// Exercises ChooseStreamOutput and StreamOutputMenu on fixed lists, so the results don't depend on
// the machine's sound setup. The first turns a wanted name into a device number, the second turns
// the same list and name into menu entries plus a selected index. In kOutputs the device numbers
// differ from the list positions, so returning an index by mistake would fail.
const std::vector<TStreamOutput> kOutputs = {
    {"ALSA: default", 7, true}, {"ALSA: pulse", 3, false}, {"OSS: /dev/dsp", 9, false}};
// The same outputs after the system listed them in another order.
const std::vector<TStreamOutput> kReordered = {
    {"ALSA: default", 0, true}, {"OSS: /dev/dsp", 1, false}, {"ALSA: pulse", 2, false}};
// With no entry flagged as default, a missing name has nothing to land on: device -1 and an empty
// name.
const std::vector<TStreamOutput> kNoDefault = {{"ALSA: pulse", 4, false}};

struct ChoiceCase {
  const char* what;
  const std::vector<TStreamOutput>* outputs;
  const char* wanted;
  int device;
  const char* name;
  // True only when a non-empty name was not found; an empty choice is no fallback, even without a
  // default.
  bool fellBack;
};

TEST(StreamOutputChoice, NamedOutputElseTheDefault) {
  const ChoiceCase cases[] = {
      {"empty choice", &kOutputs, "", 7, "ALSA: default", false},
      {"named output", &kOutputs, "ALSA: pulse", 3, "ALSA: pulse", false},
      {"same name, new order", &kReordered, "ALSA: pulse", 2, "ALSA: pulse", false},
      {"the default by name", &kOutputs, "ALSA: default", 7, "ALSA: default", false},
      {"gone output", &kOutputs, "ALSA: USB Headset", 7, "ALSA: default", true},
      {"name differs in case", &kOutputs, "alsa: pulse", 7, "ALSA: default", true},
      {"no default, named output", &kNoDefault, "ALSA: pulse", 4, "ALSA: pulse", false},
      {"no default, gone output", &kNoDefault, "ALSA: gone", -1, "", true},
      {"no default, empty choice", &kNoDefault, "", -1, "", false},
  };
  for (const ChoiceCase& c : cases) {
    const TStreamOutputChoice got = ChooseStreamOutput(*c.outputs, c.wanted);
    EXPECT_EQ(got.Device, c.device) << c.what;
    EXPECT_EQ(got.Name, c.name) << c.what;
    EXPECT_EQ(got.FellBack, c.fellBack) << c.what;
  }
  // An empty list must give -1 too, whatever name is wanted.
  EXPECT_EQ(ChooseStreamOutput({}, "ALSA: pulse").Device, -1);
}

std::vector<std::string> Texts(const TStreamOutputMenu& menu) {
  std::vector<std::string> texts;
  for (const auto& e : menu.Entries) texts.push_back(e.Text);
  return texts;
}

TEST(StreamOutputChoice, MenuOffersTheDefaultFirstAndKeepsAGoneChoice) {
  const TStreamOutputMenu plain = StreamOutputMenu(kOutputs, "");
  EXPECT_EQ(Texts(plain), (std::vector<std::string>{"既定の出力 (ALSA: default)", "ALSA: default",
                                                    "ALSA: pulse", "OSS: /dev/dsp"}));
  // The empty value means "follow the default", a separate choice from entry 1, which names that
  // output explicitly.
  EXPECT_EQ(plain.Entries[0].Value, "");
  EXPECT_EQ(plain.Entries[2].Value, "ALSA: pulse");
  EXPECT_EQ(plain.Selected, 0);

  // Index 2 in kReordered, plus one for the leading default entry.
  EXPECT_EQ(StreamOutputMenu(kReordered, "ALSA: pulse").Selected, 3);

  // One default entry, three outputs and the gone one make five. Only its text gets the suffix;
  // the value stays the bare name, which can match again later.
  const TStreamOutputMenu gone = StreamOutputMenu(kOutputs, "ALSA: USB Headset");
  ASSERT_EQ(gone.Entries.size(), 5u);
  EXPECT_EQ(gone.Entries[4].Text, "ALSA: USB Headset（見つかりません）");
  EXPECT_EQ(gone.Entries[4].Value, "ALSA: USB Headset");
  EXPECT_EQ(gone.Selected, 4);

  // Without any output the default entry alone is offered.
  const TStreamOutputMenu none = StreamOutputMenu({}, "");
  // Without a default output, the label has no name in parentheses.
  EXPECT_EQ(Texts(none), std::vector<std::string>{"既定の出力"});
}

}  // namespace
}  // namespace hibiki
