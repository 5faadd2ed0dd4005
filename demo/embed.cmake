# Writes OUTPUT, a C++ file holding every file of DATA_DIR (not its folders) as bytes, with
# pp::demo::DemoFiles() returning them by name, and the text files of each translation (the
# folder LL/ beside them, as panelplay-kit build writes it) by language through
# pp::demo::DemoTranslations().
set(arrays "")
set(index 0)
# Appends to `arrays` one array per file of FOLDER, and to the variable named by OUT the lines
# that put them into the map named MAP.
function(embed_folder FOLDER MAP OUT)
  file(GLOB names LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/*)
  # Not the kit's marker (.panelplay-kit), which the engine never reads.
  list(FILTER names EXCLUDE REGEX "^\\.")
  list(SORT names)
  set(lines "")
  foreach(name IN LISTS names)
    file(READ ${FOLDER}/${name} hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    # Lines of 16 bytes keep the file readable by editors.
    string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
    string(APPEND arrays "// ${name}: ${size} bytes\nconstexpr std::uint8_t kFile${index}[] = {\n    ${bytes}0};\n")
    string(APPEND lines "  ${MAP}->emplace(\"${name}\", std::vector<std::uint8_t>(kFile${index}, kFile${index} + ${size}));\n")
    math(EXPR index "${index} + 1")
  endforeach()
  set(arrays "${arrays}" PARENT_SCOPE)
  set(index ${index} PARENT_SCOPE)
  set(${OUT} "${lines}" PARENT_SCOPE)
endfunction()

embed_folder(${DATA_DIR} files entries)
# The translations' folders are named for their languages (fr, pt_BR); preview/ is not one.
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${DATA_DIR} ${DATA_DIR}/*)
list(FILTER folders INCLUDE REGEX "^[a-z][a-z][a-z]?(_[A-Z0-9][A-Z0-9][A-Z0-9]?)?$")
list(SORT folders)
set(translations "")
foreach(language IN LISTS folders)
  if(IS_DIRECTORY ${DATA_DIR}/${language})
    embed_folder(${DATA_DIR}/${language} texts language_entries)
    string(APPEND translations "  {\n    auto texts = std::make_shared<platform::MemoryFiles>();\n${language_entries}    out.emplace(\"${language}\", std::move(texts));\n  }\n")
  endif()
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

std::map<std::string, std::shared_ptr<const platform::MemoryFiles>> DemoTranslations() {
  std::map<std::string, std::shared_ptr<const platform::MemoryFiles>> out;
${translations}  return out;
}

}  // namespace pp::demo
")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
