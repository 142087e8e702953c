#include <cstdio>

#include "util/Version.h"

int main() {
  std::printf("%s %s\n", hibiki::kProgramName, hibiki::ProgramVersion());
  return 0;
}
