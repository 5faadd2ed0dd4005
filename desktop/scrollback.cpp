#include "desktop/scrollback.h"

#include <algorithm>

namespace pp::app {

void Scrollback::Add(const std::string& text) {
  texts_.push_back(text);
  if (texts_.size() > kMostTexts) texts_.pop_front();
  Relayout();
}

void Scrollback::Relayout() {
  lines_.clear();
  for (const std::string& text : texts_) {
    if (!lines_.empty()) lines_.emplace_back();
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = text.find('\n', start);
      lines_.push_back(text.substr(start, end == std::string::npos ? end : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  first_ = std::min(first_, lines_.size() > page_ ? lines_.size() - page_ : 0);
}

void Scrollback::Open(std::size_t page) {
  page_ = std::max<std::size_t>(page, 1);
  ScrollToEnd();
}

void Scrollback::ScrollToEnd() {
  first_ = lines_.size() > page_ ? lines_.size() - page_ : 0;
}

void Scrollback::Scroll(int delta) {
  const std::size_t last = lines_.size() > page_ ? lines_.size() - page_ : 0;
  if (delta < 0) {
    const auto back = static_cast<std::size_t>(-static_cast<long long>(delta));
    first_ = back > first_ ? 0 : first_ - back;
  } else {
    first_ = std::min(last, first_ + static_cast<std::size_t>(delta));
  }
}

}  // namespace pp::app
