#include "CliOptions.h"

#include <charconv>
#include <cstdio>

namespace hibiki::cli {

void Error(const std::string& text) { std::fprintf(stderr, "hibiki-cli: %s\n", text.c_str()); }

bool ArgReader::Value(const std::string& option, std::string& value) {
  if (Done()) {
    Error(option + " needs a value");
    return false;
  }
  value = Next();
  return true;
}

bool ArgReader::IntValue(const std::string& option, int64_t lo, int64_t hi, int64_t& value) {
  std::string text;
  if (!Value(option, text)) return false;
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) {
    Error(option + " wants a whole number from " + std::to_string(lo) + " to " +
          std::to_string(hi) + ", not \"" + text + "\"");
    return false;
  }
  value = v;
  return true;
}

}  // namespace hibiki::cli
