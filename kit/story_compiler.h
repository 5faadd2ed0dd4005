#pragma once
// The story compiler: a source folder (story.toml, common.txt, colours.toml, title.png, and
// episode0/, episode1/, ... each with episode.toml, texts.txt, tune.txt and PNG pictures) to the
// data files, with every name numbered and every limit checked.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kit/colour_file.h"
#include "kit/picture.h"
#include "kit/result.h"
#include "kit/story_checker.h"
#include "kit/story_folder.h"
#include "kit/story_names.h"
#include "kit/translation.h"

namespace pp::kit {

struct CompileOptions {
  // Called before each picture is converted, and once more at the end (done == total).
  std::function<void(int done, int total)> progress;
};

// What the EGA will show of one converted picture.
struct PicturePreview {
  std::string name;  // the source file, relative to the source folder
  Picture picture;
  ColourTable table;
};

struct CompiledStory {
  StoryFolder story;
  StoryNames names;
  std::vector<PicturePreview> previews;
  // The checker's, when the story was built through CompileAndCheck.
  std::vector<Finding> findings;
  // Its po/LL.po, read and checked by CompileAndCheck; their findings are in findings too.
  std::vector<Translation> translations;
};

// Fails with every fault it finds, one line each, as "FILE:LINE:COLUMN: error: message" (FILE
// relative to the source folder): within a record the first fault, then the next record.
Result<CompiledStory> CompileStory(const std::filesystem::path& source,
                                   const CompileOptions& options = {});

// The colour set an episode's pictures use: 0 in episodes 1, 3 and 6, else 1.
int EpisodeColourSet(int episode);

}  // namespace pp::kit
