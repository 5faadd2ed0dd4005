/*
 * Keeps the latest texts and lays them out as lines for a view of page_ lines starting at first_.
 * The lines are derived: Relayout rebuilds them from texts_ when a text is added or the wrap width
 * changes. Add leaves the view where it is unless it would run past the end, while Open always
 * goes to the newest lines.
 */
#include "desktop/scrollback.h"

#include <algorithm>
#include <string_view>

namespace pp::app {
namespace {

// Characters, not bytes, of UTF-8.
std::size_t Characters(std::string_view text) {
  // Bytes of the form 10xxxxxx continue a character and are not counted.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The paragraphs of a text (lines joined, a blank line between paragraphs kept) wrapped at spaces
// to `columns` characters; a word longer than that keeps a line of its own.
void Wrap(const std::string& text, std::size_t columns, std::vector<std::string>* lines) {
  std::string line;
  auto flush = [&] {
    if (!line.empty()) lines->push_back(std::move(line));
    // A moved-from string has no promised content, so it is cleared before reuse.
    line.clear();
  };
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    const std::string_view row = std::string_view(text).substr(
        start, end == std::string::npos ? std::string_view::npos : end - start);
    // A blank row ends the paragraph: the pending line goes out first, then the empty one.
    if (row.find_first_not_of(' ') == std::string_view::npos) {
      flush();
      lines->emplace_back();
    }
    for (std::size_t at = 0; at < row.size();) {
      const std::size_t word_end = std::min(row.find(' ', at), row.size());
      const std::string_view word = row.substr(at, word_end - at);
      at = word_end + 1;
      if (word.empty()) continue;
      // The 1 is the joining space. At 10 columns, "hello" and "word" share a line (5 + 1 + 4),
      // but "hello" and "world" need 11 and split.
      if (!line.empty() && Characters(line) + 1 + Characters(word) > columns) flush();
      if (!line.empty()) line += ' ';
      line += word;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  flush();
}

}  // namespace

void Scrollback::Add(const std::string& text) {
  texts_.push_back(text);
  if (texts_.size() > kMostTexts) texts_.pop_front();
  Relayout();
}

void Scrollback::Relayout() {
  lines_.clear();
  for (const std::string& text : texts_) {
    if (!lines_.empty()) lines_.emplace_back();
    if (columns_ > 0) {
      Wrap(text, columns_, &lines_);
      continue;
    }
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = text.find('\n', start);
      lines_.push_back(text.substr(start, end == std::string::npos ? end : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  // The line count may have shrunk, so the start is pulled back to the last full page, or to 0
  // when everything fits.
  first_ = std::min(first_, lines_.size() > page_ ? lines_.size() - page_ : 0);
}

void Scrollback::Open(std::size_t page, std::size_t columns) {
  page_ = std::max<std::size_t>(page, 1);
  if (columns != columns_) {
    columns_ = columns;
    Relayout();
  }
  ScrollToEnd();
}

void Scrollback::ScrollToEnd() {
  first_ = lines_.size() > page_ ? lines_.size() - page_ : 0;
}

void Scrollback::Scroll(int delta) {
  const std::size_t last = lines_.size() > page_ ? lines_.size() - page_ : 0;
  if (delta < 0) {
    // Widened before negating, since the lowest int has no positive counterpart.
    const auto back = static_cast<std::size_t>(-static_cast<long long>(delta));
    first_ = back > first_ ? 0 : first_ - back;
  } else {
    first_ = std::min(last, first_ + static_cast<std::size_t>(delta));
  }
}

}  // namespace pp::app
