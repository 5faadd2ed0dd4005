// pp-adapter-list: the adapter catalogue (src/format/adapters.h) for what cannot include it.
//   pp-adapter-list js FILE   writes the web page's adapters.js
//   pp-adapter-list letters   prints the letters, space-separated, as the build's lists read them
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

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

std::string Script() {
  std::ostringstream out;
  out << "'use strict';\n"
         "// The display adapters, written at build time from the engine's catalogue\n"
         "// (src/format/adapters.h) by tools/adapter_list: the first is the default.\n"
         "const ADAPTERS = [\n";
  for (const pp::AdapterInfo& adapter : pp::kAdapters) {
    out << "  { letter: " << Quoted(std::string_view(&adapter.letter, 1))
        << ", name: " << Quoted(adapter.name)
        << ", monochrome: " << (adapter.monochrome ? "true" : "false")
        << ", width: " << adapter.width << ", height: " << adapter.height << " },\n";
  }
  out << "];\n";
  return out.str();
}

// Through a file beside it and a rename, so that a failed write leaves the old list whole.
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  const std::filesystem::path partial = path.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "letters" && argc == 2) {
    std::cout << pp::JoinAdapterLetters(" ", " ") << "\n";
    return 0;
  }
  if (command == "js" && argc == 3) {
    if (WriteFile(argv[2], Script())) return 0;
    std::cerr << "pp-adapter-list: cannot write " << argv[2] << "\n";
    return 1;
  }
  std::cerr << "usage: pp-adapter-list js FILE | pp-adapter-list letters\n";
  return 2;
}
