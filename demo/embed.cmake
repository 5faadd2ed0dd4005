# Writes OUTPUT, a C++ file holding every file of DATA_DIR (not its folders) as bytes, with
# pp::demo::DemoFiles() returning them by name.
file(GLOB names LIST_DIRECTORIES false RELATIVE ${DATA_DIR} ${DATA_DIR}/*)
# Not the kit's marker (.panelplay-kit), which the engine never reads.
list(FILTER names EXCLUDE REGEX "^\\.")
list(SORT names)
set(arrays "")
set(entries "")
set(index 0)
foreach(name IN LISTS names)
  file(READ ${DATA_DIR}/${name} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Lines of 16 bytes keep the file readable by editors.
  string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "// ${name}: ${size} bytes\nconstexpr std::uint8_t kFile${index}[] = {\n    ${bytes}0};\n")
  string(APPEND entries "  files->emplace(\"${name}\", std::vector<std::uint8_t>(kFile${index}, kFile${index} + ${size}));\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp "// Generated from the demo story's data folder by demo/embed.cmake; do not edit.
#include <cstdint>
#include <vector>

#include \"demo/demo_files.h\"

namespace pp::demo {
namespace {
${arrays}}  // namespace

std::shared_ptr<const platform::MemoryFiles> DemoFiles() {
  auto files = std::make_shared<platform::MemoryFiles>();
${entries}  return files;
}

}  // namespace pp::demo
")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
