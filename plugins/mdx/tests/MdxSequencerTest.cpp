// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "RecordingBus.h"
#include "SongBuilder.h"
#include "mdx/MdxSequencer.h"

namespace hibiki::mdx {
namespace {

using test::BuildMdx;
using test::RecordingBus;
using test::SongLayout;

// Plays hand-written track byte code through MdxSequencer and checks the chip writes, clocks and
// messages that come out. SongRun has BuildMdx turn a SongLayout into file bytes, parses them,
// starts the sequencer on a RecordingBus and ticks it until the song finishes or the limit is
// reached. The tests then filter the recorded writes by register or key event. In the byte code a
// value below 0x80 rests for that value plus one ticks, and 0x80 plus a note number plays a note
// whose next byte is its length minus one.
constexpr uint8_t kO4A = 0x80 + 54;

// Plays a song for `ticks` timer-B periods with every write recorded.
struct SongRun {
  // The sequencer gets pointers to the file, bank and bus, so the run owns all of them and keeps
  // them alive for tests that go on ticking or inspecting after the constructor.
  MdxFile file;
  PdxBank pdx;
  MdxSequencer seq;
  RecordingBus bus;
  explicit SongRun(SongLayout layout, int ticks = 400, const std::vector<uint8_t>& pdxBytes = {}) {
    // Tracks select voice 0 with FD 00, so a layout without voices gets a sine voice of that
    // number.
    if (layout.voices.empty()) layout.voices = {test::SineVoice(0)};
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(file.Parse(BuildMdx(layout), &error)) << error;
    if (!pdxBytes.empty()) pdx.Load(pdxBytes);
    seq.Start(&file, &pdx, &bus);
    for (int i = 0; i < ticks && !seq.Finished(); ++i) {
      // The clock is set before the tick, so writes made by the first tick carry clock 1 while
      // those made by Start carry 0.
      bus.clock = seq.Clock() + 1;
      seq.Tick();
    }
  }
};

SongLayout OneTrack(std::vector<uint8_t> track) {
  SongLayout s;
  s.data = {std::move(track)};
  return s;
}

TEST(MdxSequencer, NoteToKeyCodeOnTheFourMegahertzChip) {
  // o4a is note 54: KC 0x48 (octave 4, code 8) and KF 5/64 sounds 440 Hz at 4 MHz.
  SongRun r(OneTrack({0xFD, 0x00, kO4A, 47, 0xF1, 0x00}));
  // Note 54 is 4 * 12 + 6, and semitone 6 of an octave has key code 8 because the chip skips every
  // fourth code.
  EXPECT_EQ(r.bus.Values(0x28), std::vector<uint8_t>{0x48});
  // The key fraction sits in the upper six bits of its register, hence the shift by two.
  EXPECT_EQ(r.bus.Values(0x30), std::vector<uint8_t>{5 << 2});
  struct Case {
    int pitch;
    uint8_t kc;
  } cases[] = {{0, 0x00},  {64 * 11, 0x0E}, {64 * 12, 0x10}, {64 * 95 + 63, 0x7E},
               {-5, 0x00}, {99999, 0x7E}};
  // Pitch counts 1/64 semitones: 64 * 11 is the last note of octave 0 and 64 * 12 moves on to
  // 0x10. Values outside the range stop at the lowest or highest key code.
  for (const auto& c : cases) EXPECT_EQ(PitchToKeyCode(c.pitch), c.kc) << c.pitch;
}

TEST(MdxSequencer, NoteLengthsAndGateTimes) {
  struct Case {
    const char* name;
    // Values up to 8 are eighths of the length: 4 gives 48 * 4 / 8 = 24 ticks, so key-off comes at
    // 25. Larger bytes are negative tick counts: 0xFD is -3, giving 45 ticks and key-off at 46. A
    // cut longer than the note still leaves one tick of sound.
    uint8_t gate;
    int len;
    uint64_t keyOff;  // tick of the key-off after a key-on at tick 1
  } cases[] = {
      {"q8", 8, 48, 49},
      {"q4", 4, 48, 25},
      {"q1", 1, 48, 7},
      {"@q3", 0xFD, 48, 46},
      {"@q60 longer than the note", 0xC4, 48, 2},
  };
  for (const auto& c : cases) {
    // The 0x7F after the note is a rest of 128 ticks, which keeps the track running well past the
    // key-off under test.
    SongRun r(OneTrack(
        {0xFD, 0x00, 0xF8, c.gate, kO4A, static_cast<uint8_t>(c.len - 1), 0x7F, 0xF1, 0x00}));
    const auto on = r.bus.KeyEvents(0, true);
    const auto off = r.bus.KeyEvents(0, false);
    ASSERT_EQ(on.size(), 1u) << c.name;
    EXPECT_EQ(on[0], 1u) << c.name;
    ASSERT_FALSE(off.empty()) << c.name;
    // Key-offs up to tick 1 belong to the setup before the note sounds, so the search skips them.
    const auto it = std::find_if(off.begin(), off.end(), [](uint64_t t) { return t > 1; });
    ASSERT_NE(it, off.end()) << c.name;
    EXPECT_EQ(*it, c.keyOff) << c.name;
  }
}

TEST(MdxSequencer, RestsTieAndKeyOnDelay) {
  // rest 10, note 12 (tied) into note 12, then key-on delay 4 on a note of 12
  SongRun r(
      OneTrack({0xFD, 0x00, 0x09, 0xF7, kO4A, 11, kO4A + 2, 11, 0xF0, 4, kO4A, 11, 0xF1, 0x00}));
  const auto on = r.bus.KeyEvents(0, true);
  ASSERT_EQ(on.size(), 2u);
  EXPECT_EQ(on[0], 11u);      // after the rest of 10
  // The rest fills ticks 1 to 10 and the two tied notes 11 to 34, so the third note begins at 35
  // and its delay moves the key-on to 39.
  EXPECT_EQ(on[1], 35u + 4);  // the tied note sounds on without a new key-on
  auto kcs = r.bus.Values(0x28);
  EXPECT_EQ(kcs.size(), 3u) << "the tied note still changes pitch";
  EXPECT_EQ(kcs[1], 0x4A);
}

TEST(MdxSequencer, TempoCommandsAreGlobal) {
  // The one-tick rest between the two commands puts the register write in the second tick, so each
  // tempo can be checked by itself.
  SongRun r(OneTrack({0xFF, 0xF0, 0x00, 0xFE, 0x12, 0x20, 0x00, 0xF1, 0x00}), 1);
  EXPECT_EQ(r.seq.TimerB(), 0xF0);
  r.seq.Tick();
  EXPECT_EQ(r.seq.TimerB(), 0x20) << "a direct write to register 0x12 is a tempo too";
}

TEST(MdxSequencer, VolumeFormsAndSteps) {
  // v15, note; @v 0x10, note; F9 (louder) twice, note; FA (softer), note; v0 + FA stays 0
  SongRun r(OneTrack({0xFD, 0x00, 0xFB, 15, kO4A, 3,    0xFB, 0x90, kO4A, 3,
                      0xF9, 0xF9, kO4A, 3,  0xFA, kO4A, 3,    0xFB, 0x00, 0xFA,
                      kO4A, 3,    0xFB, 14, 0xF9, 0xF9, kO4A, 3,    0xF1, 0x00}));
  // M1 is the only audible carrier of the sine voice (TL 0): TL = attenuation.
  const auto tl = r.bus.Values(0x60);
  // Two silent writes come before the first note, then one TL follows for each of the six notes.
  // Steps lower or raise the attenuation by one: 0x10 goes to 0x0E after two louder steps and to
  // 0x0F after a softer one. In the v form they move through the volume numbers and stop at the
  // ends, so v14 raised twice gives the TL of v15, 0x02.
  std::vector<uint8_t> expected = {0x7F, 0x7F, 0x02, 0x10, 0x0E, 0x0F, 0x2A, 0x02};
  EXPECT_EQ(tl, expected);
}

TEST(MdxSequencer, PanVoiceDetuneAndNoise) {
  SongRun r(OneTrack({0xFD, 0x00, 0xFC, 0x01, 0xF3, 0x00, 0x40, kO4A, 3, 0xED, 0x85, 0xF1, 0x00}));
  const auto pan = r.bus.Values(0x20);
  ASSERT_FALSE(pan.empty());
  // The pan bits share this register with the voice's connection, so 0x07 from the sine voice must
  // survive the pan change.
  EXPECT_EQ(pan.back(), 0x40 | 0x07);
  EXPECT_EQ(r.bus.Values(0x28).back(), 0x49) << "detune +64 is one semitone";
  EXPECT_EQ(r.bus.Values(0x0F).back(), 0x85);
}

TEST(MdxSequencer, PortamentoSlidesThePitch) {
  // +1 semitone over 16 ticks: 1024/16384 semitone a tick
  SongRun r(OneTrack({0xFD, 0x00, 0xF2, 0x04, 0x00, kO4A, 16, kO4A, 3, 0xF1, 0x00}));
  const auto kc = r.bus.Values(0x28);
  ASSERT_GE(kc.size(), 2u);
  EXPECT_EQ(kc.front(), 0x48);
  // The slide adds 4/64 semitone a tick. Starting from a key fraction of 5, fifteen steps reach
  // 65/64 and cross into the next key code within the note's 17 ticks.
  EXPECT_TRUE(std::find(kc.begin(), kc.end(), 0x49) != kc.end());
  EXPECT_EQ(kc.back(), 0x48) << "the next note starts without portamento";
}

TEST(MdxSequencer, RepeatsWithEscape) {
  // F6 3 00 [note 2] F4 -> after F5 ; [rest] F5 back ; = 3 notes, 2 rests
  std::vector<uint8_t> t = {0xFD, 0x00, 0xF6, 0x03, 0x00, kO4A, 1,    0xF4,
                            0x00, 0x04, 0x01, 0xF5, 0xFF, 0xF7, 0xF1, 0x00};
  // F5 at index 11: after it = 14; body starts at 5 -> -9 = 0xFFF7.
  // F4 at index 7: after it = 10; points at the F5 word (12) -> +2.
  t[9] = 0x02;
  SongRun r(OneTrack(t));
  EXPECT_EQ(r.bus.KeyEvents(0, true).size(), 3u);
  // The last 1 is the tick that reads the end command after 6 ticks of notes and 4 of rests.
  EXPECT_EQ(r.seq.Clock(), 3u * 2 + 2u * 2 + 1) << "the last pass escapes before its rest";
}

TEST(MdxSequencer, LoopsCountAndEndlessLoopsStop) {
  {
    // note 4 ticks then loop back to the note
    SongRun r(OneTrack({0xFD, 0x00, kO4A, 3, 0xF1, 0xFF, 0xFB}), 41);
    EXPECT_TRUE(r.seq.Loops());
    EXPECT_EQ(r.seq.LoopCount(), 10);
    EXPECT_FALSE(r.seq.Finished());
  }
  {
    // a loop with no time in it and a repeat that never ends
    SongLayout s;
    // The first track jumps back onto its own loop command. The second nests two repeats of 255
    // passes, 65025 in all, without spending a tick. Each track is stopped with one message.
    s.data = {
        {0xFD, 0x00, 0xF1, 0xFF, 0xFD},
        {0xF6, 0xFF, 0x00, 0xF6, 0xFF, 0x00, 0xF5, 0xFF, 0xFD, 0xF5, 0xFF, 0xF7, 0x00, 0xF1, 0x00}};
    SongRun r(s, 10);
    EXPECT_TRUE(r.seq.Finished());
    const auto msgs = r.seq.TakeMessages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_NE(msgs[0].find("loop"), std::string::npos);
  }
}

TEST(MdxSequencer, LoopCountFollowsTheSlowestTrack) {
  SongLayout s;
  s.data = {{0xFD, 0x00, kO4A, 3, 0xF1, 0xFF, 0xFB}, {0xFD, 0x00, kO4A, 9, 0xF1, 0xFF, 0xFB}};
  SongRun r(s, 41);
  // The first track has looped ten times by tick 41, the second only at ticks 11, 21, 31 and 41.
  EXPECT_EQ(r.seq.LoopCount(), 4);
}

TEST(MdxSequencer, SyncWaitAndSend) {
  SongLayout s;
  s.data = {{0xFD, 0x00, 0xEE, kO4A, 3, 0xF1, 0x00}, {0x09, 0xEF, 0x00, 0x03, 0xF1, 0x00}};
  SongRun r(s);
  const auto on = r.bus.KeyEvents(0, true);
  ASSERT_EQ(on.size(), 1u);
  EXPECT_EQ(on[0], 12u);  // released by track 1 at tick 11, plays on the next tick
}

TEST(MdxSequencer, BadInputStopsOnlyTheTrack) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
    size_t track = 8;
  } cases[] = {
      {"unknown command", {0xE3, 0x00, 0xF1, 0x00}, "unknown command E3"},
      {"unknown extension", {0xE7, 0x05, 0x00, 0xF1, 0x00}, "unknown extension"},
      {"cut off", {0xFD}, "cut off"},
      {"runs off the end", {0x00}, "past the end"},
      {"repeat end without start", {0xF5, 0xFF, 0xF0}, "repeat end"},
      {"loop outside the file", {0xF1, 0x80, 0x00}, "outside"},
      {"undefined voice", {0xFD, 0x42, kO4A, 3, 0xF1, 0x00}, "voice 66", 0},
  };
  for (const auto& c : cases) {
    SongLayout s;
    s.data.resize(9);
    s.data[c.track] = c.bytes;  // track 8 is the last one and ends the file
    s.data[1] = {0xFD, 0x00, kO4A, 3, 0xF1, 0x00};
    s.voices = {test::SineVoice(0)};
    // With the voice table in front, no bytes follow track 8, so a command lacking its operand or
    // a track lacking an end really meets the end of the file.
    s.voicesFirst = true;
    SongRun r(s, 20);
    const auto msgs = r.seq.TakeMessages();
    ASSERT_FALSE(msgs.empty()) << c.name;
    EXPECT_NE(msgs[0].find(c.message), std::string::npos) << c.name << ": " << msgs[0];
    // Track 1 holds a valid note in each case, which shows that the error stays within its own
    // track.
    EXPECT_EQ(r.bus.KeyEvents(1, true).size(), 1u) << c.name << ": other tracks play on";
    EXPECT_TRUE(r.seq.Finished()) << c.name;
  }
}

TEST(MdxSequencer, AdpcmNotesPlaySamples) {
  SongLayout s;
  s.data.resize(9);
  s.data[8] = {0xED, 0x03, 0xFC, 0x02, 0xFB, 0x0C, 0x82, 3, 0x85, 3, 0xF1, 0x00};
  SongRun r(s, 50, test::BuildPdx(3, 8));
  // The bank holds samples 0 to 2, so note 2 plays and note 5 only leaves a message.
  ASSERT_EQ(r.bus.pcm.size(), 1u) << "sample 5 does not exist";
  EXPECT_EQ(r.bus.pcm[0].voice, 0);
  EXPECT_EQ(r.bus.pcm[0].firstByte, 0x17 + 2);
  EXPECT_EQ(r.bus.pcm[0].rate, 3);
  EXPECT_EQ(r.bus.pcm[0].pan, 2);
  EXPECT_EQ(r.bus.pcm[0].volume, 12);
  const auto msgs = r.seq.TakeMessages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_NE(msgs[0].find("sample 5"), std::string::npos);
}

TEST(MdxSequencer, Pcm8TracksUseTheirOwnVoices) {
  SongLayout s;
  s.tracks = 16;
  s.data.resize(16);
  s.data[0] = {0xE8, 0xF1, 0x00};
  s.data[12] = {0xFB, 0x90, 0x81, 3, 0xF1, 0x00};
  SongRun r(s, 50, test::BuildPdx(3, 8));
  ASSERT_EQ(r.bus.pcm.size(), 1u);
  // Track 8 is voice 0, so track 12 is voice 4. The E8 on track 0 switches the extra PCM tracks
  // on.
  EXPECT_EQ(r.bus.pcm[0].voice, 4);
  EXPECT_EQ(r.bus.pcm[0].volume, 10) << "attenuation 0x10 is nearest to v10";
}

TEST(MdxSequencer, LfosMoveThePitchAndLevel) {
  // triangle pitch LFO, quarter period 4, one semitone; amplitude LFO square
  SongRun r(OneTrack({0xFD, 0x00, 0xEC, 0x02, 0x00, 0x04, 0x40, 0x00, 0xEB, 0x01, 0x00, 0x02,
                      0x00, 0x08, kO4A, 31,   0xEC, 0x80, 0xEB, 0x80, kO4A, 3,    0xF1, 0x00}));
  const auto kc = r.bus.Values(0x28);
  EXPECT_TRUE(std::find(kc.begin(), kc.end(), 0x49) != kc.end());
  // One semitone below 0x48 is 0x46, since 0x47 is a code the chip does not use.
  EXPECT_TRUE(std::find(kc.begin(), kc.end(), 0x46) != kc.end()) << "down below the note too";
  const auto tl = r.bus.Values(0x60);
  EXPECT_TRUE(std::find(tl.begin(), tl.end(), 0x15 + 8) != tl.end());
  EXPECT_EQ(tl.back(), 0x15) << "LFO off restores the level";
}

TEST(MdxSequencer, HardwareLfoWritesTheOpm) {
  SongRun r(
      OneTrack({0xFD, 0x00, 0xEA, 0x42, 0x80, 0x10, 0x20, 0x56, kO4A, 3, 0xEA, 0x80, 0xF1, 0x00}));
  EXPECT_EQ(r.bus.Values(0x1B).back(), 0x02);
  EXPECT_EQ(r.bus.Values(0x18).back(), 0x80);
  const auto r19 = r.bus.Values(0x19);
  // Both depths go through register 0x19, where a set top bit marks the pitch depth: 0x10 is
  // written as 0x90, and the amplitude depth 0x20 as it is.
  EXPECT_TRUE(std::find(r19.begin(), r19.end(), 0x90) != r19.end());
  EXPECT_TRUE(std::find(r19.begin(), r19.end(), 0x20) != r19.end());
  const auto sens = r.bus.Values(0x38);
  ASSERT_GE(sens.size(), 2u);
  EXPECT_EQ(sens[sens.size() - 2], 0x56);
  EXPECT_EQ(sens.back(), 0x00);
  EXPECT_FALSE(r.bus.Values(0x01).empty()) << "sync flag resets the LFO at key-on";
}

TEST(MdxSequencer, FadeRequestAndMute) {
  SongRun r(OneTrack({0xE7, 0x01, 0x07, 0xFD, 0x00, kO4A, 3, 0xF1, 0x00}), 1);
  EXPECT_EQ(r.seq.TakeFadeRequest(), 7);
  // Taking the request clears it, so a fade is handed out once.
  EXPECT_FALSE(r.seq.TakeFadeRequest().has_value());
  MdxSequencer muted;
  RecordingBus bus;
  // The mute is set before Start and has to survive it.
  muted.SetMute(0, true);
  muted.Start(&r.file, nullptr, &bus);
  for (int i = 0; i < 10; ++i) muted.Tick();
  EXPECT_TRUE(bus.KeyEvents(0, true).empty());
  EXPECT_TRUE(muted.View(0).muted);
}

}  // namespace
}  // namespace hibiki::mdx
