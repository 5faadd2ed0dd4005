#pragma once
// The scroll-back's contents: the last texts shown, as lines with a blank line between texts,
// and which of them the view starts at.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace pp::app {

class Scrollback {
 public:
  // Older texts fall out beyond this many.
  static constexpr std::size_t kMostTexts = 300;

  // A text (UTF-8, lines split at '\n').
  void Add(const std::string& text);
  // Every line, oldest first, a blank line between texts.
  const std::vector<std::string>& lines() const { return lines_; }

  // Opens the view on the newest lines, `page` lines high. With `columns`, each text's lines are
  // joined and wrapped at words to that many characters, so that the view's width is used;
  // without, the lines are the game's.
  void Open(std::size_t page, std::size_t columns = 0);
  // Moves the view by `delta` lines (negative: back towards older texts), within the lines.
  void Scroll(int delta);
  void ScrollToStart() { first_ = 0; }
  void ScrollToEnd();
  std::size_t first() const { return first_; }
  std::size_t page() const { return page_; }

 private:
  void Relayout();

  std::deque<std::string> texts_;
  std::vector<std::string> lines_;
  std::size_t page_ = 1;
  std::size_t columns_ = 0;
  std::size_t first_ = 0;
};

}  // namespace pp::app
