// SPDX-License-Identifier: GPL-3.0-or-later
#include "FmpAssembler.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>

namespace hibiki::fmpasm {
namespace {

// Assembles a text listing into the bytes of a song file. Lines are read one at a time: directives
// set header values and fill tables, and the other words append bytes to the body or name a
// position in it. A label used as an operand leaves a two-byte gap and a fixup, so it may be
// defined later in the listing. Once every line is read, Build lays out header, tables and body
// for the chosen layout and fills in the addresses. The first error ends the run.
enum class Layout { Opn, Opna, Ext, Play6 };

// Label names, resolved in Build. An empty loop leaves the part's loop word in the header at
// 0xFFFF.
struct PartLine {
  std::string start, loop;
};

// Where a label is used: the byte offset in the body and how to fill it.
struct Fixup {
  // Offset of the two-byte gap within body_, not within the finished file.
  size_t at;
  std::string label;
  enum Kind { Absolute, RepeatBack, BreakForward } kind;
  int line;
};

// Gives only the command byte; its operands follow in the listing as tokens of their own. pan and
// fmop are two names for the same byte, 0x7C.
const std::map<std::string, uint8_t>& Commands() {
  static const std::map<std::string, uint8_t> names = {
      {"tempo", 0x62},   {"vol", 0x63},       {"repeat", 0x64},   {"break", 0x65},
      {"tie", 0x66},     {"gate", 0x67},      {"porta", 0x68},    {"voltab", 0x69},
      {"voldown", 0x6A}, {"volup", 0x6B},     {"keydelay", 0x6C}, {"detune", 0x6D},
      {"reg", 0x6E},     {"sync", 0x6F},      {"wait", 0x70},     {"tone", 0x71},
      {"len", 0x72},     {"relvol", 0x73},    {"end", 0x74},      {"lfoswitch", 0x75},
      {"lfop", 0x76},    {"lfoq", 0x77},      {"lfor", 0x78},     {"env", 0x79},
      {"slur", 0x7A},    {"transpose", 0x7B}, {"pan", 0x7C},      {"fmop", 0x7C}};
  return names;
}

// Part indexes in header order FM1-6, SSG1-3, rhythm, ADPCM, FMEX1-3.
std::optional<int> PartIndex(const std::string& name) {
  // The order lists in Build use these positions, so the two must change together.
  static const std::array<const char*, 14> names = {"fm1",   "fm2",   "fm3",   "fm4",  "fm5",
                                                    "fm6",   "ssg1",  "ssg2",  "ssg3", "rhythm",
                                                    "adpcm", "fmex1", "fmex2", "fmex3"};
  for (size_t i = 0; i < names.size(); ++i)
    if (name == names[i]) return static_cast<int>(i);
  return std::nullopt;
}

// Hexadecimal unless marked with #: "10" is 16, "#10" is 10, "-10" is -16 and "#-5" is -5. The
// sign comes after the # and before a 0x.
std::optional<long> Number(const std::string& token) {
  if (token.empty()) return std::nullopt;
  const bool decimal = token[0] == '#';
  std::string digits = decimal ? token.substr(1) : token;
  bool negative = false;
  if (!digits.empty() && digits[0] == '-') {
    negative = true;
    digits.erase(0, 1);
  }
  if (!decimal && digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    digits.erase(0, 2);
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (decimal ? !std::isdigit(static_cast<unsigned char>(c))
                : !std::isxdigit(static_cast<unsigned char>(c)))
      return std::nullopt;
  const long value = std::stol(digits, nullptr, decimal ? 10 : 16);
  return negative ? -value : value;
}

// o<octave><name>[+|-]: note number octave * 12 + semitone.
std::optional<int> Note(const std::string& token) {
  if (token.size() < 3 || token[0] != 'o' || !std::isdigit(static_cast<unsigned char>(token[1])))
    return std::nullopt;
  static const std::map<char, int> semitones = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5},
                                                {'g', 7}, {'a', 9}, {'b', 11}};
  const auto it = semitones.find(token[2]);
  if (it == semitones.end()) return std::nullopt;
  // o4c is 4 * 12 + 0 = 48 and o4c+ is 49. Signs may repeat and cross the octave: o3b+ is 36 + 11
  // + 1 = 48 too.
  int n = (token[1] - '0') * 12 + it->second;
  for (size_t i = 3; i < token.size(); ++i) {
    if (token[i] == '+')
      ++n;
    else if (token[i] == '-')
      --n;
    else
      return std::nullopt;
  }
  // The top note, o8c, is 0x60. This keeps notes below the rest codes, 0x61 with a length and 0xE1
  // without.
  if (n < 0 || n > 0x60) return std::nullopt;
  return n;
}

// Used for one listing only, since tables, labels and body grow from line to line and are not
// cleared.
class Assembler {
 public:
  bool Run(const std::string& listing, std::vector<uint8_t>* song, std::string* error) {
    std::istringstream in(listing);
    std::string text;
    while (std::getline(in, text)) {
      ++line_;
      if (!Line(text)) {
        *error = "line " + std::to_string(line_) + ": " + error_;
        return false;
      }
    }
    // Build runs after the last line, so line_ no longer tells where a fault lies; its messages
    // about labels and parts carry the stored line instead.
    if (!Build(song)) {
      *error = error_;
      return false;
    }
    return true;
  }

 private:
  bool Fail(const std::string& why) {
    error_ = why;
    return false;
  }

  bool Line(std::string text) {
    // A semicolon starts a remark, except on a line that begins with .comment, whose text may
    // contain one.
    if (const auto semi = text.find(';');
        semi != std::string::npos && text.rfind(".comment", 0) != 0)
      text.erase(semi);
    std::istringstream words(text);
    std::string first;
    if (!(words >> first)) return true;
    if (first[0] == '.') return Directive(first, text, words);
    while (true) {
      // A label takes the current end of the body, so it marks whatever token comes next, on the
      // same line or a later one. Labels and tokens can be mixed on a line.
      if (first.back() == ':' && first.size() > 1) {
        const std::string label = first.substr(0, first.size() - 1);
        if (labels_.count(label)) return Fail("label " + label + " defined twice");
        labels_[label] = body_.size();
      } else if (!Token(first)) {
        return false;
      }
      if (!(words >> first)) return true;
    }
  }

  bool Directive(const std::string& name, const std::string& text, std::istringstream& words) {
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    // Takes exactly count values and appends them to out. Negative values down to -128 are stored
    // as two's complement, so -1 becomes 0xFF.
    auto bytes = [&](size_t count, std::vector<uint8_t>* out) {
      if (args.size() != count) return Fail(name + " takes " + std::to_string(count) + " values");
      for (const std::string& a : args) {
        const auto v = Number(a);
        if (!v || *v < -128 || *v > 255) return Fail("bad byte " + a);
        out->push_back(static_cast<uint8_t>(*v));
      }
      return true;
    };
    if (name == ".layout") {
      static const std::map<std::string, Layout> layouts = {{"opn", Layout::Opn},
                                                            {"opna", Layout::Opna},
                                                            {"ext", Layout::Ext},
                                                            {"play6", Layout::Play6}};
      if (args.size() != 1 || !layouts.count(args[0]))
        return Fail("layout is opn, opna, ext or play6");
      // Only stored here and used in Build, so the directive may stand anywhere; the last one
      // counts.
      layout_ = layouts.at(args[0]);
    } else if (name == ".version" || name == ".bar" || name == ".flags") {
      std::vector<uint8_t> v;
      if (!bytes(1, &v)) return false;
      if (name == ".version")
        version_ = v[0];
      else if (name == ".bar")
        bar_ = v[0];
      else
        flags_ = v[0];
    } else if (name == ".comment") {
      // Cut from the raw line rather than joined from args, which keeps the spacing inside the
      // comment; 8 is the length of the directive.
      const auto at = text.find(".comment") + 8;
      std::string line = at < text.size() ? text.substr(at) : "";
      while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front())))
        line.erase(0, 1);
      comments_.push_back(line);
    } else if (name == ".pvi" || name == ".ppz") {
      if (args.size() != 1 || args[0].size() > 8)
        return Fail(name + " takes a name of up to 8 characters");
      (name == ".pvi" ? pvi_ : ppz_) = args[0];
    } else if (name == ".voice") {
      // Each line adds one record of 25 bytes, so the order of the lines is the order in the
      // table. The 6-byte .ssgenv records work the same way.
      return bytes(25, &voices_);
    } else if (name == ".ssgenv") {
      return bytes(6, &ssgTable_);
    } else if (name == ".adpcm") {
      if (args.size() != 3) return Fail(".adpcm takes start, end and delta-N");
      for (const std::string& a : args) {
        const auto v = Number(a);
        if (!v || *v < 0 || *v > 0xFFFF) return Fail("bad word " + a);
        // Low byte first: 1234 is stored as 34 12. The three words make 6 bytes per entry.
        adpcmTable_.push_back(static_cast<uint8_t>(*v));
        adpcmTable_.push_back(static_cast<uint8_t>(*v >> 8));
      }
    } else if (name == ".part") {
      if (args.size() < 2 || args.size() > 3)
        return Fail(".part takes a part, a start label and a loop label");
      const auto index = PartIndex(args[0]);
      if (!index) return Fail("unknown part " + args[0]);
      // A second .part for the same part replaces the first. The line is kept because the labels
      // can be checked only in Build.
      parts_[*index] = {args[1], args.size() == 3 ? args[2] : ""};
      partLines_[*index] = line_;
    } else {
      return Fail("unknown directive " + name);
    }
    return true;
  }

  bool Token(const std::string& token) {
    // The forms are tried in turn: note, rest, label reference, command, plain byte.
    const auto colon = token.find(':');
    const std::string head = token.substr(0, colon);
    std::optional<long> length;
    if (colon != std::string::npos) {
      // Read by Number, so it is hexadecimal unless marked: o4c:18 has length 24 and gives the
      // bytes 30 18.
      length = Number(token.substr(colon + 1));
      if (!length || *length < 0 || *length > 255) return Fail("bad length in " + token);
    }
    if (const auto n = Note(head)) {
      if (length) {
        body_.push_back(static_cast<uint8_t>(*n));
        body_.push_back(static_cast<uint8_t>(*length));
      } else {
        // Without a length the note is one byte with the top bit set: o4c gives 0x80 + 0x30 =
        // 0xB0.
        body_.push_back(static_cast<uint8_t>(0x80 + *n));
      }
      return true;
    }
    if (head == "r") {
      if (length) {
        body_.push_back(0x61);
        body_.push_back(static_cast<uint8_t>(*length));
      } else {
        body_.push_back(0xE1);
      }
      return true;
    }
    if (colon != std::string::npos) return Fail("a length follows only a note or rest: " + token);
    for (const auto& [prefix, kind] :
         {std::pair{"w(", Fixup::Absolute}, std::pair{"rep(", Fixup::RepeatBack},
          std::pair{"brk(", Fixup::BreakForward}}) {
      const size_t n = std::strlen(prefix);
      if (token.compare(0, n, prefix) == 0 && token.back() == ')') {
        // The offset is taken before the two zero bytes are appended, so it points at the first of
        // them. The label is the text between the prefix and the closing bracket.
        fixups_.push_back({body_.size(), token.substr(n, token.size() - n - 1), kind, line_});
        body_.push_back(0);
        body_.push_back(0);
        return true;
      }
    }
    if (const auto it = Commands().find(token); it != Commands().end()) {
      body_.push_back(it->second);
      return true;
    }
    // Anything left must be a plain byte, such as a command's operand: 1F, #31 and 0x1F all give
    // the same one.
    const auto v = Number(token);
    if (!v || *v < -128 || *v > 255) return Fail("unknown token " + token);
    body_.push_back(static_cast<uint8_t>(*v));
    return true;
  }

  bool Build(std::vector<uint8_t>* song) {
    // Header offsets of the start words, the loop words, the bar byte and the ADPCM table word. An
    // adpcmAt of 0 means that the layout has no such word.
    size_t header = 0, starts = 0, loops = 0, barAt = 0, adpcmAt = 0;
    std::vector<int> order;
    uint8_t version = 0;
    switch (layout_) {
      case Layout::Opn:
        // Six parts of two bytes each: starts at 0x02, loops at 0x02 + 12 = 0x0E, bar at 0x0E + 12
        // = 0x1A, then the flags byte ends the header at 0x1C.
        header = 0x1C, starts = 0x02, loops = 0x0E, barAt = 0x1A, version = 0x07;
        order = {0, 1, 2, 6, 7, 8};
        break;
      case Layout::Opna:
        header = 0x32, starts = 0x02, loops = 0x18, barAt = 0x2E, adpcmAt = 0x30, version = 0x47;
        order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        break;
      case Layout::Ext:
        // There is room for 23 words in each table, (0x30 - 0x02) / 2, but only 14 parts are
        // assigned; the other words stay 0xFFFF.
        header = 0x66, starts = 0x02, loops = 0x30, barAt = 0x5E, adpcmAt = 0x60, version = 0x67;
        order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        break;
      case Layout::Play6:
        header = 0x2E, starts = 0x02, loops = 0x16, barAt = 0x2A, version = 7;
        order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        break;
    }
    if (version_) version = *version_;
    // Filled with 0xFF so that every start or loop word not written below reads 0xFFFF.
    std::vector<uint8_t> f(header, 0xFF);
    f.insert(f.end(), voices_.begin(), voices_.end());
    // Labels count from the start of the body, so this offset, which grows by 25 with each voice,
    // turns them into file addresses.
    const size_t bodyAt = f.size();
    f.insert(f.end(), body_.begin(), body_.end());
    const size_t ssgAt = f.size();
    f.insert(f.end(), ssgTable_.begin(), ssgTable_.end());
    const size_t adpcmTableAt = f.size();
    f.insert(f.end(), adpcmTable_.begin(), adpcmTable_.end());
    // Always 8 bytes, filled up with zeros; Directive has already refused longer names.
    auto name8 = [&](const std::string& name) {
      for (size_t i = 0; i < 8; ++i)
        f.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    };
    name8(ppz_);
    name8(pvi_);
    auto poke16 = [&](size_t at, size_t v) {
      f[at] = static_cast<uint8_t>(v);
      f[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    f.push_back(0);
    f.push_back(0);
    // This word sits directly before the signature, so it is found at info - 2, after the two
    // names at info - 18 and info - 10.
    poke16(f.size() - 2, ssgTable_.empty() ? 0xFFFF : ssgAt);
    const size_t info = f.size();
    const char* signature = layout_ == Layout::Play6 ? "ELF" : "FMC";
    f.insert(f.end(), signature, signature + 3);
    f.push_back(version);
    // Each comment line ends in CR LF, and a single zero byte closes the whole text.
    for (const std::string& c : comments_) {
      f.insert(f.end(), c.begin(), c.end());
      f.push_back(0x0D);
      f.push_back(0x0A);
    }
    f.push_back(0);
    // Checked before any address is written, because addresses in the file are 16-bit words.
    if (f.size() > 0xFFFF) return Fail("the song is larger than 65535 bytes");
    poke16(0, info);
    f[barAt] = bar_;
    f[barAt + 1] = flags_;
    if (adpcmAt) poke16(adpcmAt, adpcmTable_.empty() ? 0xFFFF : adpcmTableAt);
    auto find = [&](const std::string& label, int line, size_t* at) {
      const auto it = labels_.find(label);
      if (it == labels_.end()) return Fail("line " + std::to_string(line) + ": no label " + label);
      *at = bodyAt + it->second;
      return true;
    };
    for (const auto& [index, part] : parts_) {
      const auto slot = std::find(order.begin(), order.end(), index);
      if (slot == order.end())
        return Fail("line " + std::to_string(partLines_[index]) + ": this layout has no such part");
      // The place within this layout, not the part index: in Opn, ssg1 has index 6 but slot 3, so
      // its start word is at 0x02 + 6 = 0x08.
      const size_t k = static_cast<size_t>(slot - order.begin());
      size_t at = 0;
      if (!find(part.start, partLines_[index], &at)) return false;
      poke16(starts + 2 * k, at);
      if (!part.loop.empty()) {
        if (!find(part.loop, partLines_[index], &at)) return false;
        poke16(loops + 2 * k, at);
      }
    }
    // Done last, when the body's place in the file and all labels are known.
    for (const Fixup& x : fixups_) {
      size_t target = 0;
      if (!find(x.label, x.line, &target)) return false;
      const size_t word = bodyAt + x.at;
      long value = 0;
      if (x.kind == Fixup::Absolute) value = static_cast<long>(target);
      // Distances count from the byte after the word. With the word at 0x50, going back to 0x40
      // gives 0x52 - 0x40 = 0x12, and going forward to 0x60 gives 0x60 - 0x52 = 0x0E.
      if (x.kind == Fixup::RepeatBack)
        value = static_cast<long>(word + 2) - static_cast<long>(target);
      if (x.kind == Fixup::BreakForward)
        value = static_cast<long>(target) - static_cast<long>(word + 2);
      poke16(word, static_cast<size_t>(value) & 0xFFFF);
    }
    *song = std::move(f);
    return true;
  }

  int line_ = 0;
  std::string error_;
  Layout layout_ = Layout::Opna;
  // Empty unless .version was given, in which case it overrides the version that belongs to the
  // layout.
  std::optional<uint8_t> version_;
  uint8_t bar_ = 96, flags_ = 0;
  std::vector<std::string> comments_;
  std::string pvi_, ppz_;
  std::vector<uint8_t> voices_, ssgTable_, adpcmTable_, body_;
  std::map<int, PartLine> parts_;
  std::map<int, int> partLines_;
  // Offsets within body_; Build adds the start of the body.
  std::map<std::string, size_t> labels_;
  std::vector<Fixup> fixups_;
};

}  // namespace

// A fresh Assembler for each call keeps labels and tables of one listing out of the next. error is
// written only on failure.
bool Assemble(const std::string& listing, std::vector<uint8_t>* song, std::string* error) {
  return Assembler().Run(listing, song, error);
}

}  // namespace hibiki::fmpasm
