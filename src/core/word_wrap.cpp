#include "core/word_wrap.h"

#include <algorithm>

void word_wrap_lines(owned_string_list &out, std::vector<std::string *> &fragments,
                     int32_t width) {
  if (width < 1) return;
  const size_t w = size_t(width);
  std::string line;
  bool just_broken = false;  // drop every space right after a break

  for (std::string *fragment : fragments) {
    if (fragment == nullptr) continue;
    std::string &s = *fragment;
    for (size_t p = 0; p < s.size(); ++p) {
      if (just_broken && s[p] == ' ') continue;
      just_broken = false;
      line += s[p];
      if (line.size() <= w) continue;

      // The line has one character too many. When that character is a
      // space, the line before it is whole: emit it and drop the space.
      if (line.back() == ' ') {
        line.pop_back();
        out.push_back(new std::string(std::move(line)));
        line.clear();
        just_broken = true;
        continue;
      }
      // Otherwise break after its last space before that character; the
      // line keeps the space.
      const size_t space = line.find_last_of(' ', line.size() - 2);
      if (space == std::string::npos) {
        // One word longer than the width: split it after width - 1
        // characters at a space inserted into the text. A width of 1 has
        // no room for the space, so it takes one character per line.
        const size_t keep = w >= 2 ? w - 1 : 1;
        std::string head = line.substr(0, keep);
        if (w >= 2) {
          head += ' ';
          if (p >= 1) {
            s.insert(p - 1, 1, ' ');
            ++p;
          }
        }
        out.push_back(new std::string(std::move(head)));
        line.erase(0, keep);
        continue;
      }
      std::string carry = line.substr(space + 1);
      line.resize(space + 1);
      out.push_back(new std::string(std::move(line)));
      line.clear();
      const size_t first = carry.find_first_not_of(' ');
      if (first == std::string::npos) {
        just_broken = true;
      } else {
        line = carry.substr(first);
      }
    }
  }
  if (!line.empty()) out.push_back(new std::string(std::move(line)));
}

void word_wrap_text(owned_string_list &out, const std::string &text, int32_t width) {
  if (width < 1) return;
  std::string copy = text;
  std::vector<std::string *> fragments{&copy};
  word_wrap_lines(out, fragments, width);
}

namespace {

void add_chunks(std::vector<std::string> &lines, const std::string &piece, int32_t width) {
  if (width <= 0 || piece.size() <= size_t(width)) {
    lines.push_back(piece);
    return;
  }
  const size_t w = size_t(width);
  size_t start = 0;
  while (start < piece.size()) {
    size_t length = std::min(w, piece.size() - start);
    if (length == w) {
      const size_t cut = piece.find_last_of(" -", start + w - 1);
      if (cut != std::string::npos && cut >= start) length = cut - start + 1;
    }
    lines.push_back(piece.substr(start, length));
    start += length;
  }
}

}  // namespace

void split_display_lines(const std::string &text, int32_t width, std::vector<std::string> &lines) {
  lines.clear();
  // Each line of the text is split on its own, the one after the last
  // newline included; empty lines give nothing.
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) add_chunks(lines, text.substr(start, end - start), width);
    start = end + 1;
  }
}
