#pragma once
// Command-line option parsing shared by the subcommands.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hibiki::cli {

// Walks the arguments of a subcommand: options (with or without a value) and
// the positional arguments between them.
class ArgReader {
 public:
  explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}

  bool Done() const { return pos_ >= args_.size(); }
  const std::string& Peek() const { return args_[pos_]; }
  bool IsOption() const { return Peek().size() > 1 && Peek()[0] == '-'; }
  std::string Next() { return args_[pos_++]; }
  // The value of the option just read; false (with a message) when missing.
  bool Value(const std::string& option, std::string& value);
  // An integer option value within [lo, hi]; false (with a message) otherwise.
  bool IntValue(const std::string& option, int64_t lo, int64_t hi, int64_t& value);

 private:
  const std::vector<std::string>& args_;
  size_t pos_ = 0;
};

// Prints "hibiki-cli: " + text to standard error.
void Error(const std::string& text);

}  // namespace hibiki::cli
