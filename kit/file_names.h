#pragma once
// The names of a story's data files. Per-episode names carry the digit '0' + episode.
#include <cstddef>
#include <string>

#include "format/colour_file.h"
#include "format/file_names.h"

namespace pp::kit {

std::string PresentationBankName(int episode);  // prese<N>.bin
std::string GameBankName(int episode);          // image<N>.bin
std::string TitleBankName(int episode);         // garde<N>.bin; the engine reads garde0.bin
std::string EpisodeTextFileName(int episode);   // texte<N>.bin
std::string TuneFileName(int episode);          // music<N>.bin
std::string WorldFileName(int episode);         // str<N>.dat
std::string SavedGameName(int slot);            // skar0 .. skar9
std::string ColourFileName(char adapter_letter);

}  // namespace pp::kit
