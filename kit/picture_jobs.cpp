/*
 * Turns a named PNG into a picture that fits its place, or into an error pointing at the story
 * line that named it. Reading, PNG decoding, colour conversion and the size checks run in that
 * order, and the first failure ends the job. Progress, findings and previews gather in state
 * shared by successive calls, so one Converter serves a whole run.
 */
#include "kit/picture_jobs.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "kit/diagnostics.h"
#include "kit/file_io.h"
#include "kit/picture_converter.h"
#include "kit/png_image.h"

namespace pp::kit {
namespace {

// " (did you mean 'bell.png'?)" for a missing file whose folder holds one of a name within a slip
// (a letter's case too), else "".
std::string SimilarFile(const std::filesystem::path& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as present and gets no hint,
  // as does a file that is there but failed to read.
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return "";
  std::vector<std::string> names;
  // A folder that cannot be listed sets ec and ends the loop, leaving the hint to the names
  // gathered so far.
  for (auto it = std::filesystem::directory_iterator(path.parent_path(), ec);
       !ec && it != std::filesystem::end(it); it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  return DidYouMean(path.filename().string(), names);
}

}  // namespace

Result<Picture> Converter::Convert(const PictureJob& job, const Where& where,
                                   const ColourTable& table) {
  // Called before the count goes up, so the first job reports 0 done; a job that fails later still
  // counts.
  if (options.progress) options.progress(done, total);
  ++done;
  auto bytes = ReadFileBytes(job.path, job.shown);
  if (!bytes) return where.At(job.line, bytes.error() + SimilarFile(job.path), job.column);
  auto image = DecodePng(*bytes);
  if (!image) return where.At(job.line, job.shown + ": " + image.error(), job.column);
  auto conversion = ConvertImage(*image, table, job.dither, sets);
  if (!conversion) return where.At(job.line, job.shown + ": " + conversion.error(), job.column);
  const Picture& p = conversion->picture;
  const std::string size = std::to_string(p.width()) + " x " + std::to_string(p.lines);
  // An exact_width of 0 switches off the height comparison too; the maximum limits below apply in
  // either case.
  if (job.exact_width != 0 && (p.width() != job.exact_width || p.lines != job.exact_height)) {
    return where.At(job.line,
                    job.shown + ": this picture must be " + std::to_string(job.exact_width) +
                        " x " + std::to_string(job.exact_height) + ", not " + size,
                    job.column);
  }
  if (p.width() > job.max_width || p.lines > job.max_height) {
    return where.At(job.line,
                    job.shown + ": this picture may be at most " + std::to_string(job.max_width) +
                        " x " + std::to_string(job.max_height) + ", not " + size,
                    job.column);
  }
  if (conversion->inexact_segments > 0) {
    char rms[32];
    std::snprintf(rms, sizeof rms, "%.1f", conversion->rms_error);
    // Past a quarter of the picture, what the screen shows is no longer the picture drawn.
    const bool most = conversion->inexact_segments * 4 > conversion->segments;
    out.names.source_findings.push_back(Finding{
        most, where.file + ":" + std::to_string(job.line) + ":" + std::to_string(job.column),
        job.shown + ": " + std::to_string(conversion->inexact_segments) + " of " +
            std::to_string(conversion->segments) +
            " line segments are approximated: colours off the episode's colour set, or more "
            "than two in 8 pixels (RMS error " +
            rms + ")" + (most ? "; more than a quarter: repaint it in the set's colours" : ""),
        most ? "" : "colours-off-the-set"});
  }
  // Reached after all the checks, so a refused picture leaves no preview.
  out.previews.push_back(PicturePreview{job.shown, p, table});
  return p;
}

}  // namespace pp::kit
