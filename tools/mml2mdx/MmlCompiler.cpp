// SPDX-License-Identifier: GPL-3.0-or-later
#include "MmlCompiler.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace hibiki::mml {
namespace {

// Compiles MML text to the bytes of an MDX song in one pass over the lines. CompileMml strips
// comments, collects voice definitions and hands each track line to a Parser, once per track
// letter, which appends commands to that track's TrackState. The state outlives the Parser, so
// octave, default length and open repeats carry on to the track's next line. When the source ends,
// the track ends are added, the offset table is worked out and the parts are joined. Errors travel
// as exceptions and end up as text in the result.
constexpr int kWhole = 192;
constexpr const char* kTrackLetters = "ABCDEFGHPQRSTUVW";

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int TrackIndex(char c) {
  for (int i = 0; i < 16; ++i) {
    if (kTrackLetters[i] == c) return i;
  }
  return -1;
}

// Positions are offsets into the track's code, not pointers, because the vector may reallocate
// while the repeat is open.
struct RepeatFrame {
  size_t start;                  // offset of the F6 command
  std::optional<size_t> escape;  // offset of the F4 command
};

struct TrackState {
  std::vector<uint8_t> code;
  int octave = 4;
  int length = 48;
  bool used = false;
  std::vector<RepeatFrame> repeats;
  std::optional<size_t> loopPoint;
};

class Parser {
 public:
  Parser(const std::string& text, TrackState& t, int track, int line)
      : s_(text), t_(t), track_(track), line_(line) {}

  void Run() {
    while (true) {
      SkipSpace();
      if (i_ >= s_.size()) return;
      Command();
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw Error("line " + std::to_string(line_) + ": " + why);
  }
  void SkipSpace() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  bool Peek(char c) {
    SkipSpace();
    return i_ < s_.size() && s_[i_] == c;
  }
  bool Accept(char c) {
    if (Peek(c)) {
      ++i_;
      return true;
    }
    return false;
  }
  bool AcceptWord(const char* w) {
    SkipSpace();
    const size_t n = std::char_traits<char>::length(w);
    if (s_.compare(i_, n, w) == 0) {
      i_ += n;
      return true;
    }
    return false;
  }
  // Takes an optional sign and digits. Without a digit it leaves the cursor on the sign, so the
  // caller can try something else.
  std::optional<int> Number() {
    SkipSpace();
    size_t j = i_;
    bool neg = false;
    if (j < s_.size() && (s_[j] == '-' || s_[j] == '+')) {
      neg = s_[j] == '-';
      ++j;
    }
    if (j >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[j]))) return std::nullopt;
    long v = 0;
    while (j < s_.size() && std::isdigit(static_cast<unsigned char>(s_[j]))) {
      v = v * 10 + (s_[j] - '0');
      // Checked after each digit, so v stays far below overflow however many digits follow.
      if (v > 1000000) Fail("number too large");
      ++j;
    }
    i_ = j;
    return static_cast<int>(neg ? -v : v);
  }
  int Need(int lo, int hi, const char* what) {
    auto v = Number();
    if (!v) Fail(std::string("number expected after ") + what);
    if (*v < lo || *v > hi) Fail(std::string(what) + " out of range");
    return *v;
  }
  // An unsigned number directly at the cursor (no sign), as after a note letter.
  std::optional<int> Unsigned() {
    if (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) return Number();
    return std::nullopt;
  }
  // Looks directly at the cursor without skipping spaces: in "c 4" the note takes the default
  // length and the 4 is then read as a command, which is an error.
  int Length() {
    int ticks;
    if (i_ < s_.size() && s_[i_] == '%') {
      ++i_;
      ticks = Need(1, 256 * 64, "tick length");
    } else if (auto n = Unsigned()) {
      if (*n < 1 || *n > kWhole || kWhole % *n != 0) Fail("length must divide 192");
      ticks = kWhole / *n;
    } else {
      ticks = t_.length;
    }
    // Each dot adds half of the previous addition: 4. is 48 + 24 = 72 ticks, 4.. is 84. Halves
    // round down, so %3. is 3 + 1 = 4.
    int add = ticks;
    while (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      add /= 2;
      ticks += add;
    }
    return ticks;
  }
  void Emit(std::initializer_list<int> bytes) {
    for (int b : bytes) t_.code.push_back(static_cast<uint8_t>(b));
  }
  void Emit16(int v) { Emit({(v >> 8) & 0xFF, v & 0xFF}); }

  // Notes and rests longer than 256 ticks become chains (ties for notes).
  void EmitNote(int note, int ticks, bool tieAfter) {
    while (ticks > 0) {
      const int n = std::min(ticks, 256);
      ticks -= n;
      // The tie goes before the note it holds. 300 ticks give F7, note, 0xFF, then note, 0x2B,
      // with an F7 before the second note too when tieAfter is set.
      if (ticks > 0 || tieAfter) Emit({0xF7});
      Emit({0x80 + note, n - 1});
    }
  }
  void EmitRest(int ticks) {
    while (ticks > 0) {
      // Rest bytes are 0x00 to 0x7F, since notes start at 0x80, so one byte holds 128 ticks at
      // most: 200 ticks become 0x7F, 0x47.
      const int n = std::min(ticks, 128);
      Emit({n - 1});
      ticks -= n;
    }
  }
  int NoteNumber(char letter) {
    static const std::map<char, int> base = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5},
                                             {'g', 7}, {'a', 9}, {'b', 11}};
    int semis = base.at(letter);
    while (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '#' || s_[i_] == '-')) {
      semis += s_[i_] == '-' ? -1 : 1;
      ++i_;
    }
    const int note = t_.octave * 12 + semis - 3;  // byte 0x80 is o0 d+
    // The < and > commands move the octave without a check, so a bad octave is caught here. The
    // limit of 95 keeps note bytes at 0xDF or below, clear of the command bytes.
    if (note < 0 || note > 95) Fail("note out of range");
    return note;
  }

  void Command() {
    const char c = s_[i_];
    if (std::string_view("cdefgab").find(c) != std::string_view::npos) {
      ++i_;
      const int note = NoteNumber(c);
      const int ticks = Length();
      if (Accept('_')) {  // portamento to the following note
        SkipSpace();
        if (i_ >= s_.size() || std::string_view("cdefgab").find(s_[i_]) == std::string_view::npos)
          Fail("note expected after _");
        const char d = s_[i_++];
        const int target = NoteNumber(d);
        // Pitch change per tick, with 16384 to a semitone: c4_d gives 2 * 16384 / 48 = 682. The
        // target takes no length of its own; the slide lasts as long as the first note.
        const int delta = (target - note) * 16384 / std::max(1, ticks);
        Emit({0xF2});
        Emit16(std::clamp(delta, -32768, 32767));
      }
      const bool tie = Accept('&');
      EmitNote(note, ticks, tie);
      return;
    }
    ++i_;
    switch (c) {
      case 'r': EmitRest(Length()); return;
      case 'n': {
        const int sample = Need(0, 95, "sample number");
        int ticks = t_.length;
        if (Accept(',')) {
          auto save = i_;
          (void)save;
          ticks = Length();
        }
        EmitNote(sample, ticks, Accept('&'));
        return;
      }
      case 'l': t_.length = Length(); return;
      case 'o': t_.octave = Need(0, 8, "octave"); return;
      case '<': --t_.octave; return;
      case '>': ++t_.octave; return;
      case 't': {
        const int bpm = Need(1, 9999, "tempo");
        Emit({0xFF, TimerBForBpm(bpm)});
        return;
      }
      case '@':
        if (Accept('t')) {
          Emit({0xFF, Need(0, 255, "timer B")});
          return;
        }
        if (Accept('v')) {
          // Bit 7 marks the fine scale, which runs backwards: @v127 gives 0x80 and @v0 gives 0xFF,
          // while v sends 0 to 15 under the same command.
          Emit({0xFB, 0x80 | (127 - Need(0, 127, "volume"))});
          return;
        }
        if (Accept('q')) {
          Emit({0xF8, (256 - Need(1, 255, "gate ticks")) & 0xFF});
          return;
        }
        Emit({0xFD, Need(0, 255, "voice")});
        return;
      case 'v': Emit({0xFB, Need(0, 15, "volume")}); return;
      case '(': Emit({0xFA}); return;
      case ')': Emit({0xF9}); return;
      case 'p': Emit({0xFC, Need(0, 3, "pan")}); return;
      case 'q': Emit({0xF8, Need(1, 8, "gate")}); return;
      case 'D':
        Emit({0xF3});
        Emit16(Need(-32768, 32767, "detune"));
        return;
      case 'k': Emit({0xF0, Need(0, 255, "key-on delay")}); return;
      case 'w': Emit({0xED, Need(0, 255, "noise")}); return;
      case 'F': Emit({0xED, Need(0, 4, "ADPCM rate")}); return;
      case 'y': {
        const int reg = Need(0, 255, "register");
        if (!Accept(',')) Fail("',' expected");
        Emit({0xFE, reg, Need(0, 255, "value")});
        return;
      }
      case 'S': Emit({0xEF, Need(0, 15, "track")}); return;
      case 'W': Emit({0xEE}); return;
      case 'L':
        if (t_.loopPoint) Fail("second loop point");
        // Kept as an offset; CompileMml turns it into a backward jump once the track's length is
        // known.
        t_.loopPoint = t_.code.size();
        return;
      case '[':
        t_.repeats.push_back({t_.code.size(), std::nullopt});
        // The count of 2 only holds the place; ']' overwrites it through the saved start.
        Emit({0xF6, 2, 0});
        return;
      case '/': {
        if (t_.repeats.empty() || t_.repeats.back().escape) Fail("'/' outside a repeat");
        t_.repeats.back().escape = t_.code.size();
        Emit({0xF4, 0, 0});
        return;
      }
      case ']': {
        if (t_.repeats.empty()) Fail("']' without '['");
        const RepeatFrame f = t_.repeats.back();
        t_.repeats.pop_back();
        // The count must touch the bracket; a bare ] plays the passage twice.
        const int count = Unsigned().value_or(2);
        if (count < 1 || count > 255) Fail("repeat count out of range");
        t_.code[f.start + 1] = static_cast<uint8_t>(count);
        const size_t end = t_.code.size();
        // Both jumps count from the byte after their own three-byte command. With [c/d] at offset
        // 0 the F5 sits at 10: back is 3 - 13 = -10, to the first byte after F6, and the escape at
        // 5 gets 11 - 8 = 3. Being relative, they stay right when CompileMml puts a byte in front
        // of the track.
        const int back = static_cast<int>(f.start + 3) - static_cast<int>(end + 3);
        Emit({0xF5});
        Emit16(back & 0xFFFF);
        if (f.escape) {
          // the escape points at the repeat end's offset word
          const int fwd = static_cast<int>(end + 1) - static_cast<int>(*f.escape + 3);
          t_.code[*f.escape + 1] = static_cast<uint8_t>((fwd >> 8) & 0xFF);
          t_.code[*f.escape + 2] = static_cast<uint8_t>(fwd & 0xFF);
        }
        return;
      }
      case 'M': {
        // At most one of the four flags is set: each test runs only when those before it failed,
        // so no second letter is eaten.
        const bool pitch = Accept('P');
        const bool amp = !pitch && Accept('A');
        const bool hw = !pitch && !amp && Accept('H');
        const bool delay = !pitch && !amp && !hw && Accept('D');
        if (delay) {
          Emit({0xE9, Need(0, 255, "LFO delay")});
          return;
        }
        if (!pitch && !amp && !hw) Fail("unknown M command");
        const int op = pitch ? 0xEC : amp ? 0xEB : 0xEA;
        if (AcceptWord("ON")) {
          Emit({op, 0x81});
          return;
        }
        if (AcceptWord("OF")) {
          Emit({op, 0x80});
          return;
        }
        if (hw) {
          const int w = Need(0, 0x43, "waveform");
          int v[5];
          const char* names[5] = {"lfrq", "pmd", "amd", "pms", "ams"};
          const int hi[5] = {255, 127, 127, 7, 3};
          for (int k = 0; k < 5; ++k) {
            if (!Accept(',')) Fail("',' expected");
            v[k] = Need(0, hi[k], names[k]);
          }
          // The last two share a byte: pms 7 and ams 3 give 0x73.
          Emit({0xEA, w, v[0], v[1], v[2], (v[3] << 4) | v[4]});
          return;
        }
        const int w = Need(0, 6, "waveform");
        if (!Accept(',')) Fail("',' expected");
        const int period = Need(1, 65535, "period");
        if (!Accept(',')) Fail("',' expected");
        const int depth = Need(-32768, 32767, "depth");
        Emit({op, w});
        Emit16(period);
        Emit16(depth & 0xFFFF);
        return;
      }
      default: Fail(std::string("unknown command '") + c + "'");
    }
  }

  const std::string& s_;
  size_t i_ = 0;
  TrackState& t_;
  [[maybe_unused]] int track_;
  int line_;
};

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// Takes what lies between the first and the last quote, so quotes inside are kept and "" gives an
// empty text. A lone quote is an error, as both searches then find the same place.
std::string Quoted(const std::string& rest, int line) {
  const auto a = rest.find('"');
  const auto b = rest.rfind('"');
  if (a == std::string::npos || b == a)
    throw Error("line " + std::to_string(line) + ": quoted text expected");
  return rest.substr(a + 1, b - a - 1);
}

}  // namespace

// For 120 the timer needs 78125 / 1920 = 40.7 steps, so the value is 256 - 40.7, rounded to 215.
// Tempos too slow or too fast for the byte end at 0 or 255 without an error.
int TimerBForBpm(double bpm) {
  const double ticks = 78125.0 / (16.0 * bpm);  // 256 - timer B
  return std::clamp(static_cast<int>(std::lround(256.0 - ticks)), 0, 255);
}

// Reports failure through ok and error. mdx is filled only as the last step, so a failed compile
// returns no partial song.
CompileResult CompileMml(const std::string& source) {
  CompileResult r;
  try {
    std::string title, pcm;
    std::map<int, std::array<uint8_t, 27>> voices;
    std::array<TrackState, 16> tracks;
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    std::string pendingVoice;
    int voiceLine = 0;
    while (std::getline(in, raw)) {
      ++lineNo;
      // Cut before quotes are looked at, so quoted text cannot hold a ';'.
      if (const auto sc = raw.find(';'); sc != std::string::npos) raw.erase(sc);
      std::string line = Trim(raw);
      // While a voice is open, lines are swallowed until one has the closing brace; the joined
      // text then goes through the voice branch below as if it were one line.
      if (!pendingVoice.empty()) {
        pendingVoice += " " + line;
        if (line.find('}') == std::string::npos) continue;
        line = pendingVoice;
        pendingVoice.clear();
      }
      if (line.empty()) continue;
      if (line.rfind("#title", 0) == 0) {
        title = Quoted(line, lineNo);
        continue;
      }
      if (line.rfind("#pcmfile", 0) == 0) {
        pcm = Quoted(line, lineNo);
        continue;
      }
      if (line[0] == '@') {
        if (line.find('}') == std::string::npos) {
          pendingVoice = line;
          voiceLine = lineNo;
          continue;
        }
        const auto eq = line.find('=');
        const auto open = line.find('{');
        const auto close = line.find('}');
        // Errors in a voice spread over several lines name the line where it began.
        const int at = voiceLine ? voiceLine : lineNo;
        voiceLine = 0;
        if (eq == std::string::npos || open == std::string::npos || close < open) {
          throw Error("line " + std::to_string(at) + ": voice definition '@n = { ... }' expected");
        }
        // Text that is not a number makes stoi throw, which the last catch reports as a bad
        // number.
        const int number = std::stoi(line.substr(1, eq - 1));
        if (number < 0 || number > 255)
          throw Error("line " + std::to_string(at) + ": voice number out of range");
        std::string body = line.substr(open + 1, close - open - 1);
        for (char& ch : body)
          if (ch == ',') ch = ' ';
        std::istringstream nums(body);
        std::vector<int> v;
        // Stops at the first thing that is not a number; the count check below then rejects a list
        // cut short.
        for (int x; nums >> x;) v.push_back(x);
        if (v.size() != 47)
          throw Error("line " + std::to_string(at) + ": a voice has 4 x 11 + 3 numbers");
        std::array<uint8_t, 27> rec{};
        rec[0] = static_cast<uint8_t>(number);
        rec[1] = static_cast<uint8_t>(((v[45] & 7) << 3) | (v[44] & 7));
        rec[2] = static_cast<uint8_t>(v[46] & 15);
        // The record groups each parameter by register slot, so the second text row (C1) goes to
        // slot 2 and its TL lands at rec[7 + 2].
        static constexpr int kRegisterSlot[4] = {0, 2, 1, 3};  // text order M1 C1 M2 C2
        for (int op = 0; op < 4; ++op) {
          const int* o = &v[static_cast<size_t>(op) * 11];
          const size_t slot = static_cast<size_t>(kRegisterSlot[op]);
          const int ar = o[0], d1r = o[1], d2r = o[2], rr = o[3], d1l = o[4], tl = o[5], ks = o[6],
                    mul = o[7], dt1 = o[8], dt2 = o[9], ame = o[10];
          rec[3 + slot] = static_cast<uint8_t>(((dt1 & 7) << 4) | (mul & 15));
          rec[7 + slot] = static_cast<uint8_t>(tl & 127);
          rec[11 + slot] = static_cast<uint8_t>(((ks & 3) << 6) | (ar & 31));
          rec[15 + slot] = static_cast<uint8_t>((ame ? 0x80 : 0) | (d1r & 31));
          rec[19 + slot] = static_cast<uint8_t>(((dt2 & 3) << 6) | (d2r & 31));
          rec[23 + slot] = static_cast<uint8_t>(((d1l & 15) << 4) | (rr & 15));
        }
        // A later definition of the same number replaces the earlier one. The map also puts the
        // voices into the file in ascending order.
        voices[number] = rec;
        continue;
      }
      size_t k = 0;
      // Each letter gets its own run over the same text with its own octave and length; a letter
      // given twice gets the text twice.
      std::vector<int> targets;
      while (k < line.size() && TrackIndex(line[k]) >= 0) targets.push_back(TrackIndex(line[k++]));
      if (targets.empty() ||
          (k < line.size() && !std::isspace(static_cast<unsigned char>(line[k])))) {
        throw Error("line " + std::to_string(lineNo) + ": track letters (A-H, P, Q-W) expected");
      }
      const std::string body = line.substr(k);
      for (int t : targets) {
        // Set even when the text is empty, so a bare Q line is enough to make a 16-track song.
        tracks[static_cast<size_t>(t)].used = true;
        Parser(body, tracks[static_cast<size_t>(t)], t, lineNo).Run();
      }
    }
    if (!pendingVoice.empty()) throw Error("voice definition not closed");
    bool sixteen = false;
    // Index 9 is Q; A to H and P fit the nine-track form.
    for (int t = 9; t < 16; ++t) sixteen = sixteen || tracks[static_cast<size_t>(t)].used;
    const int count = sixteen ? 16 : 9;

    std::vector<uint8_t> out(title.begin(), title.end());
    out.insert(out.end(), {0x0D, 0x0A, 0x1A});
    out.insert(out.end(), pcm.begin(), pcm.end());
    out.push_back(0);
    const size_t base = out.size();
    std::vector<std::vector<uint8_t>> codes;
    for (int t = 0; t < count; ++t) {
      auto& tr = tracks[static_cast<size_t>(t)];
      if (!tr.repeats.empty())
        throw Error(std::string("track ") + kTrackLetters[t] + ": '[' not closed");
      std::vector<uint8_t> code;
      // This byte moves the track's code along by one, which shift adds to the loop point below.
      if (t == 0 && sixteen) code.push_back(0xE8);
      const size_t shift = code.size();
      code.insert(code.end(), tr.code.begin(), tr.code.end());
      if (tr.loopPoint) {
        // Distance from the end of the three-byte F1 command back to the loop point: two bytes of
        // looped code give -5, stored as FF FB. An L at the very end still gives -3, so the second
        // test is what catches an empty loop.
        const int back =
            static_cast<int>(*tr.loopPoint + shift) - static_cast<int>(code.size() + 3);
        if (back >= 0 ||
            static_cast<int>(code.size()) - static_cast<int>(*tr.loopPoint + shift) == 0) {
          throw Error(std::string("track ") + kTrackLetters[t] + ": nothing after the loop point");
        }
        code.push_back(0xF1);
        code.push_back(static_cast<uint8_t>((back >> 8) & 0xFF));
        code.push_back(static_cast<uint8_t>(back & 0xFF));
      } else {
        code.insert(code.end(), {0xF1, 0x00});
      }
      codes.push_back(std::move(code));
    }
    // Offsets count from the voice offset word, just after the bank name's zero. That word and the
    // track table take 20 bytes for 9 tracks and 34 for 16.
    size_t offset = 2 + 2 * static_cast<size_t>(count);
    std::vector<size_t> offsets;
    for (const auto& c : codes) {
      offsets.push_back(offset);
      offset += c.size();
    }
    if (offset + voices.size() * 27 > 0xFFFF) throw Error("song too large for 16-bit offsets");
    out.push_back(static_cast<uint8_t>(offset >> 8));
    out.push_back(static_cast<uint8_t>(offset));
    for (auto o : offsets) {
      out.push_back(static_cast<uint8_t>(o >> 8));
      out.push_back(static_cast<uint8_t>(o));
    }
    // Must follow the order in which the offsets were added up: tracks by index, then voices.
    for (const auto& c : codes) out.insert(out.end(), c.begin(), c.end());
    for (const auto& [n, rec] : voices) out.insert(out.end(), rec.begin(), rec.end());
    (void)base;
    r.mdx = std::move(out);
    r.ok = true;
  } catch (const Error& e) {
    r.error = e.what();
  } catch (const std::exception& e) {
    r.error = std::string("bad number: ") + e.what();
  }
  return r;
}

}  // namespace hibiki::mml
