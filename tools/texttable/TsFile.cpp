// SPDX-License-Identifier: GPL-3.0-or-later
#include "TsFile.h"

#include <cstdint>
#include <cstdlib>

namespace hibiki::texttable {

namespace {

// Encodes one code point in one to four bytes by its size; 0xE9 becomes C3 A9. The value must be
// at most 0x10FFFF, which Unescape checks beforehand, because nothing is tested here.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Returns false at the first thing it can't read and leaves in out what was decoded up to then, so
// a caller that ignores the result may get part of the text.
bool Unescape(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    // lupdate writes control characters as <byte value="xd"/>.
    if (in.compare(i, 13, "<byte value=\"") == 0) {
      const size_t end = in.find("\"/>", i);
      if (end == std::string::npos) return false;
      // 13 is the length of the opening text just matched. A value of xd is read as hexadecimal
      // 13, one without the x as decimal.
      const std::string value = in.substr(i + 13, end - i - 13);
      const bool hex = !value.empty() && value[0] == 'x';
      char* stop = nullptr;
      const unsigned long b = std::strtoul(value.c_str() + (hex ? 1 : 0), &stop, hex ? 16 : 10);
      // strtoul stops at the first character that is no digit, so a stop before the end means
      // stray text. The value is appended as one raw byte, hence the limit of 0xFF.
      if (stop == nullptr || *stop != '\0' || b > 0xFF) return false;
      out += static_cast<char>(b);
      // This is the closing bracket; the loop's own ++i steps past it.
      i = end + 2;
      continue;
    }
    if (in[i] != '&') {
      out += in[i];
      continue;
    }
    const size_t end = in.find(';', i);
    if (end == std::string::npos) return false;
    const std::string name = in.substr(i + 1, end - i - 1);
    if (name == "amp")
      out += '&';
    else if (name == "lt")
      out += '<';
    else if (name == "gt")
      out += '>';
    else if (name == "quot")
      out += '"';
    else if (name == "apos")
      out += '\'';
    else if (name.size() > 1 && name[0] == '#') {
      // Here the number is a code point, not a byte, so it goes out as UTF-8: #233 and #xe9 both
      // append C3 A9.
      const bool hex = name[1] == 'x';
      char* stop = nullptr;
      const unsigned long cp = std::strtoul(name.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
      if (stop == nullptr || *stop != '\0' || cp > 0x10FFFF) return false;
      AppendUtf8(out, static_cast<uint32_t>(cp));
    } else {
      return false;
    }
    i = end;
  }
  return true;
}

std::string Escape(const std::string& in) {
  std::string out;
  for (const char c : in) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // The cast keeps the bytes of UTF-8 text, negative where char is signed, from passing as
        // control characters. Real ones become a reference with two hex digits, 0x0D giving #x0d,
        // which Unescape reads back.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
          out += "&#x" + std::string(1, "0123456789abcdef"[(c >> 4) & 0xF]) +
                 std::string(1, "0123456789abcdef"[c & 0xF]) + ";";
        } else {
          out += c;
        }
    }
  }
  return out;
}

// The value of attribute name in an element's opening tag ("" when absent).
std::string Attribute(const std::string& tag, const std::string& name) {
  // The leading space keeps a name from matching the tail of a longer one. The value is returned
  // as written, with entities left unresolved.
  const std::string key = " " + name + "=\"";
  const size_t at = tag.find(key);
  if (at == std::string::npos) return {};
  const size_t begin = at + key.size();
  const size_t end = tag.find('"', begin);
  return end == std::string::npos ? std::string() : tag.substr(begin, end - begin);
}

// The element named name inside [from, to): its opening tag and its text, or
// nothing. A self-closing element has an empty text.
bool Element(const std::string& text, size_t from, size_t to, const std::string& name,
             std::string& tag, std::string& body) {
  size_t at = from;
  while (true) {
    at = text.find("<" + name, at);
    if (at == std::string::npos || at >= to) return false;
    // A longer name that begins the same must not match: in a search for source, an element called
    // sourcefile is passed over.
    const char after = text[at + 1 + name.size()];
    if (after == '>' || after == ' ' || after == '/') break;
    ++at;
  }
  const size_t close = text.find('>', at);
  if (close == std::string::npos || close >= to) return false;
  tag = text.substr(at, close - at + 1);
  if (text[close - 1] == '/') {
    body.clear();
    return true;
  }
  // The first closing tag ends the element, so another of the same name nested inside would cut it
  // short.
  const size_t end = text.find("</" + name + ">", close);
  if (end == std::string::npos || end > to) return false;
  body = text.substr(close + 1, end - close - 1);
  return true;
}

}  // namespace

bool Finished(const TTsMessage& m) { return m.type.empty() && !m.translation.empty(); }

std::optional<TTsFile> ParseTs(const std::string& text, std::string& error) {
  TTsFile file;
  std::string tag, body;
  // Only the opening tag is used from this result; the loops below search the whole text, and
  // their offsets refer to it.
  if (!Element(text, 0, text.size(), "TS", tag, body)) {
    error = "no TS element";
    return std::nullopt;
  }
  file.language = Attribute(tag, "language");
  size_t at = 0;
  while (true) {
    const size_t context = text.find("<context>", at);
    if (context == std::string::npos) break;
    const size_t contextEnd = text.find("</context>", context);
    if (contextEnd == std::string::npos) {
      error = "a context without its end";
      return std::nullopt;
    }
    std::string contextName;
    // An absent or unreadable name is no error here, and the messages are still read.
    if (Element(text, context, contextEnd, "name", tag, body)) Unescape(body, contextName);
    size_t m = context;
    while (true) {
      const size_t begin = text.find("<message", m);
      if (begin == std::string::npos || begin >= contextEnd) break;
      const size_t end = text.find("</message>", begin);
      // A closing tag found past the context's end belongs to a later message, so this one was
      // never closed.
      if (end == std::string::npos || end > contextEnd) {
        error = "a message without its end";
        return std::nullopt;
      }
      TTsMessage message;
      message.context = contextName;
      if (!Element(text, begin, end, "source", tag, body) || !Unescape(body, message.source)) {
        error = "a message without a readable source";
        return std::nullopt;
      }
      if (Element(text, begin, end, "translation", tag, body)) {
        if (!Unescape(body, message.translation)) {
          error = "an unreadable translation of \"" + message.source + "\"";
          return std::nullopt;
        }
        // tag still belongs to the translation here; the search for the comment below overwrites
        // it. A missing attribute gives "", which means finished, so a message without a
        // translation element has to be marked unfinished explicitly.
        message.type = Attribute(tag, "type");
      } else {
        message.type = "unfinished";
      }
      if (Element(text, begin, end, "comment", tag, body)) Unescape(body, message.comment);
      for (size_t l = text.find("<location", begin); l != std::string::npos && l < end;
           l = text.find("<location", l + 1)) {
        const size_t close = text.find('>', l);
        const std::string loc = text.substr(l, close - l + 1);
        message.locations.push_back(Attribute(loc, "filename") + ":" + Attribute(loc, "line"));
      }
      file.messages.push_back(std::move(message));
      m = end;
    }
    at = contextEnd;
  }
  return file;
}

std::string WriteTs(const TTsFile& file) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\"";
  if (!file.language.empty()) out += " language=\"" + file.language + "\"";
  out += ">\n";
  std::vector<std::string> contexts;
  for (const TTsMessage& m : file.messages) {
    bool seen = false;
    // The linear search keeps the contexts in order of first appearance: messages from A, B, A
    // give A, B.
    for (const std::string& c : contexts) seen = seen || c == m.context;
    if (!seen) contexts.push_back(m.context);
  }
  for (const std::string& context : contexts) {
    out += "<context>\n    <name>" + Escape(context) + "</name>\n";
    for (const TTsMessage& m : file.messages) {
      // The whole list is walked once per context, so scattered messages of one context are
      // gathered while keeping their order.
      if (m.context != context) continue;
      out += "    <message>\n";
      for (const std::string& loc : m.locations) {
        // The split is at the last colon because a file name may hold one itself: C:/a.cpp:12
        // gives C:/a.cpp and 12.
        const size_t colon = loc.rfind(':');
        out += "        <location filename=\"" + Escape(loc.substr(0, colon)) + "\" line=\"" +
               loc.substr(colon + 1) + "\"/>\n";
      }
      out += "        <source>" + Escape(m.source) + "</source>\n";
      if (!m.comment.empty()) out += "        <comment>" + Escape(m.comment) + "</comment>\n";
      out += "        <translation";
      // Leaving the attribute out is what marks a message finished, and ParseTs reads it back as
      // "".
      if (!m.type.empty()) out += " type=\"" + m.type + "\"";
      out += ">" + Escape(m.translation) + "</translation>\n";
      out += "    </message>\n";
    }
    out += "</context>\n";
  }
  out += "</TS>\n";
  return out;
}

}  // namespace hibiki::texttable
