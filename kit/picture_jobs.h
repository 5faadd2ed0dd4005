#pragma once
// A picture the compiler converts: its PNG file, where it goes (and so the sizes it may have),
// and the converter that reads it, counts progress and keeps the EGA's view of it.
#include <filesystem>
#include <span>
#include <string>

#include "format/screen.h"
#include "kit/colour_file.h"
#include "kit/picture.h"
#include "kit/result.h"
#include "kit/source_fields.h"
#include "kit/story_compiler.h"

namespace pp::kit {

struct PictureJob {
  std::filesystem::path path;
  std::string shown;
  bool dither = false;
  int line = 0;
  // 0: any size; otherwise the size limits for where the picture goes.
  int exact_width = 0;
  int exact_height = 0;
  int max_width = kScreenWidth;
  int max_height = kScreenLines;
  // Where the picture is named: its messages point at the file name's column.
  int column = 1;
};

struct Converter {
  const CompileOptions& options;
  CompiledStory& out;
  int done = 0;
  int total = 0;
  // The story's colour sets: a palette may be painted in any of them.
  std::span<const ColourTable> sets{};

  Result<Picture> Convert(const PictureJob& job, const Where& where, const ColourTable& table);
};

}  // namespace pp::kit
