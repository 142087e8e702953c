// SPDX-License-Identifier: GPL-3.0-or-later
// hibiki-qda: makes, lists and unpacks QDA archives.
//   hibiki-qda create [--stored | --coded] ARCHIVE FILE...   (entry ID = file name)
//   hibiki-qda list ARCHIVE
//   hibiki-qda extract ARCHIVE ID OUTPUT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qda/QdaWriter.h"
#include "util/QDArc.h"

namespace {

// Runs one of three commands on an archive and turns the outcome into an exit code: 0 for success,
// 1 for a failed operation and 2 for wrong usage. main takes the command off the argument list and
// passes on the rest; Create builds entries for the archive writer, while List and Extract go
// through the program's own reader. Errors the reader throws are reported in main, the others
// where they occur.
int Usage() {
  std::fprintf(stderr,
               "usage: hibiki-qda create [--stored | --coded] ARCHIVE FILE...\n"
               "       hibiki-qda list ARCHIVE\n"
               "       hibiki-qda extract ARCHIVE ID OUTPUT\n");
  return 2;
}

// Replaces whatever bytes held. An empty file succeeds and gives an empty vector.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

int Create(const std::vector<std::string>& args) {
  hibiki::qda::Method method = hibiki::qda::Method::BytePair;
  size_t i = 0;
  // The option is recognised only as the first argument; anywhere else it is taken as a file name.
  // Without it, entries are byte-pair coded.
  if (i < args.size() && (args[i] == "--stored" || args[i] == "--coded")) {
    method = args[i] == "--stored" ? hibiki::qda::Method::Stored : hibiki::qda::Method::BytePair;
    ++i;
  }
  // Only the archive name is required. With no files after it, the result is an archive with no
  // entries.
  if (i >= args.size()) return Usage();
  const std::string archive = args[i++];
  std::vector<hibiki::qda::Entry> entries;
  for (; i < args.size(); ++i) {
    hibiki::qda::Entry e;
    // Folders are dropped from the ID, so a/x.mdx and b/x.mdx both get the ID x.mdx.
    e.id = std::filesystem::path(args[i]).filename().string();
    if (!ReadFile(args[i], e.content)) {
      std::fprintf(stderr, "hibiki-qda: cannot read %s\n", args[i].c_str());
      // Input is read completely before the archive is written, so an unreadable file leaves an
      // existing archive as it was.
      return 1;
    }
    entries.push_back(std::move(e));
  }
  std::string error;
  if (!hibiki::qda::WriteArchive(archive, entries, method, error)) {
    std::fprintf(stderr, "hibiki-qda: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int List(const std::string& archive) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(archive, bytes)) {
    std::fprintf(stderr, "hibiki-qda: cannot read %s\n", archive.c_str());
    return 1;
  }
  const hibiki::TQDADirectory dir = hibiki::ReadQDADirectory(bytes.data(), bytes.size());
  // The columns that follow are data offset, stored size, content size and ID.
  std::printf("method %u, %zu entries\n", dir.Method, dir.Entries.size());
  for (const hibiki::TQDAEntry& e : dir.Entries)
    std::printf("%10u %10u %10u  %s\n", e.DataOffset, e.StoredSize, e.ContentSize, e.ID.c_str());
  return 0;
}

int Extract(const std::string& archive, const std::string& id, const std::string& output) {
  // Loaded before the output is opened, so if this throws, an existing output file isn't
  // truncated.
  const std::vector<uint8_t> content = hibiki::LoadStreamFromQDA(archive, id);
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(content.data()),
            static_cast<std::streamsize>(content.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "hibiki-qda: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string command = args.front();
  args.erase(args.begin());
  try {
    if (command == "create") return Create(args);
    // A wrong argument count for list or extract falls through to the usage text, as an unknown
    // command does; Create checks its own arguments.
    if (command == "list" && args.size() == 1) return List(args[0]);
    if (command == "extract" && args.size() == 3) return Extract(args[0], args[1], args[2]);
  } catch (const hibiki::EQDAError& e) {
    std::fprintf(stderr, "hibiki-qda: %s\n", e.what());
    return 1;
  }
  return Usage();
}
