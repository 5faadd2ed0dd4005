// pp-adapter-list: the adapter catalogue (src/format/adapters.h) as the web page's adapters.js.
//   pp-adapter-list              prints it
//   pp-adapter-list check FILE   exits 1, saying so, unless FILE holds exactly that
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "format/adapters.h"

namespace {

// Names are plain text; a quote or backslash in one would end the string early.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

// Both printing and checking use this one text, so a file saved from the output passes the check
// until the catalogue changes. Entries keep the order of kAdapters, which matters because the
// first is the default.
std::string Script() {
  std::ostringstream out;
  out << "'use strict';\n"
         "// The display adapters, written by the build from the engine's catalogue\n"
         "// (src/format/adapters.h): the first is the default.\n"
         "const ADAPTERS = [\n";
  for (const pp::AdapterInfo& adapter : pp::kAdapters) {
    // The letter is a single char with no terminator after it, so the view is given its length of
    // 1.
    out << "  { letter: " << Quoted(std::string_view(&adapter.letter, 1))
        << ", name: " << Quoted(adapter.name)
        << ", monochrome: " << (adapter.monochrome ? "true" : "false")
        << ", width: " << adapter.width << ", height: " << adapter.height << " },\n";
  }
  out << "];\n";
  return out.str();
}

}  // namespace

// Exit status 0 means done or matching, 1 an unreadable or differing file, and 2 words it does not
// know.
int main(int argc, char** argv) {
  if (argc == 1) {
    std::cout << Script();
    return 0;
  }
  if (argc == 3 && std::string_view(argv[1]) == "check") {
    // Binary mode keeps the bytes as they are, so a file that differs only in its line endings can
    // fail the check.
    std::ifstream in(argv[2], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open also yields empty text; testing the stream first reports that as
    // unreadable and not as a mismatch.
    if (in.bad() || !in.is_open()) {
      std::cerr << "pp-adapter-list: cannot read " << argv[2] << "\n";
      return 1;
    }
    if (text == Script()) return 0;
    std::cerr << "pp-adapter-list: " << argv[2] << " is not the catalogue's list; it should be:\n"
              << Script();
    return 1;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << "usage: pp-adapter-list [check FILE]\n"
                 "Prints the display adapters as the web page's adapters.js; with check, exits 1\n"
                 "unless FILE holds exactly that.\n";
    return 0;
  }
  std::cerr << "pp-adapter-list: expected no words or check FILE (see pp-adapter-list --help)\n";
  return 2;
}
