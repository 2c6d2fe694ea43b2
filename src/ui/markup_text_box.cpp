/*
 * Turns bracket markup into coloured, linkable words, places them on lines, draws them, and saves
 * and loads them. Parsing collects a pending word until a space, a break or a colour change closes
 * it, and puts breaks into the same list as entries without text. Layout walks that list for one
 * width, and drawing reads only the lines and columns it left, so a text must be parsed, then laid
 * out, then drawn. Layout is skipped when the width is unchanged, so words added after it stay
 * unplaced and undrawn until the width differs or is set back to -1.
 */
#include "ui/markup_text_box.h"

#include <algorithm>
#include <cstdlib>

#include "core/compressed_file.h"
#include "core/crash_context.h"
#include "core/enabler.h"
#include "core/init.h"
#include "input/enabler_input.h"
#include "keepstead/script_context.h"
#include "render/screen.h"

namespace {

constexpr size_t MAX_WORD_LENGTH = 768;

// The palette entry of the LGREEN key hints.
constexpr int32_t KEY_HINT_COLOR = 10;

struct link_kind_rowst {
  const char *word;
  uint8_t red, green, blue;
};

// The rows stand in the order of markup_link_kind, because the kind is used directly as the index:
// "SITE" in row 1 is MARKUP_LINK_SITE. A kind added to the enum without a row here would leave a
// null word for link_kind_from_word to compare with.
const link_kind_rowst LINK_KINDS[MARKUP_LINK_KIND_COUNT] = {
    {"HF", 0, 128, 255},       {"SITE", 255, 128, 0},    {"ARTIFACT", 255, 255, 0}, {"BOOK", 255, 0, 192},
    {"SR", 0, 255, 0},         {"FL", 96, 96, 200},      {"ENT", 0, 255, 255},      {"AB", 192, 192, 192},
    {"EPOP", 0, 64, 255},      {"ART_IMAGE", 255, 224, 224}, {"ERA", 255, 0, 64},   {"HEC", 255, 64, 0},
};

int32_t link_kind_from_word(const std::string &word) {
  for (int32_t k = 0; k < MARKUP_LINK_KIND_COUNT; ++k)
    if (word == LINK_KINDS[k].word) return k;
  return -1;
}

// A decimal argument as the markup reads it: leading digits with a sign, 0 for
// text that is not a number; saturated, so that no later arithmetic overflows.
int64_t markup_number(const std::string &arg) { return parse_settings_int(arg); }

// Matches a word that is exactly one mark, which wrap pulls back against the word before it. "..."
// does not match and is laid out as an ordinary word.
bool is_punctuation(const std::string &text) {
  return text == "." || text == "," || text == "?" || text == "!";
}

// Looser than is_punctuation: "..." and ",and" count too, so join_punctuation can attach them to a
// link.
bool starts_with_punctuation(const std::string &text) {
  return !text.empty() && (text[0] == '.' || text[0] == ',' || text[0] == '?' || text[0] == '!');
}

// Walks one text; the pending word, colour and link live here.
class markup_parser {
 public:
  markup_parser(markup_text_boxst &box, const std::string &text) : box_(box), text_(text) {}

  void run() {
    // An empty text still takes up room: parsed between two others, its marker leaves one empty
    // line between them.
    if (text_.empty()) {
      add_marker(MARKUP_BLANK_LINE);
      return;
    }
    while (pos_ < text_.size() && !ended_) step();
    // A text that ends without a space, or inside an unfinished tag, still has its last letters
    // pending here.
    make_word();
    join_punctuation();
  }

 private:
  void step() {
    const char c = text_[pos_];
    const bool last = pos_ + 1 == text_.size();
    if (c == ' ') {
      make_word();
      ++pos_;
      return;
    }
    if (c == ']') {
      if (!last && text_[pos_ + 1] == ']') {
        append(']');
        pos_ += 2;
      } else {
        ++pos_;  // a single "]" outside a tag is dropped
      }
      return;
    }
    if (c != '[') {
      append(c);
      ++pos_;
      return;
    }
    if (last) {
      ++pos_;  // dropped; the word is made at the end
      return;
    }
    const char next = text_[pos_ + 1];
    if (next == '[') {
      append('[');
      pos_ += 2;
      return;
    }
    // These characters are taken literally after a bracket. "a[ b" therefore gives the single word
    // "a b", which wrap cannot split at the space.
    if (next == '.' || next == ':' || next == '?' || next == ' ' || next == '!') {
      append(next);
      pos_ += 2;
      return;
    }
    ++pos_;
    read_tag();
  }

  // Reads up to the next ':' or ']' and steps over it; false when the text ends
  // first, which ends the parse.
  bool read_part(std::string &out, char *terminator = nullptr) {
    out.clear();
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      // A colon and a closing bracket end a part alike, so each tag settles by its own count how
      // many parts it reads, and surplus parts are read as text.
      if (c == ':' || c == ']') {
        if (terminator) *terminator = c;
        return true;
      }
      out += c;
    }
    ended_ = true;
    return false;
  }

  void read_tag() {
    std::string name;
    // The branches below read their arguments before they touch the pending word. When the text
    // ends too early, the tag has no effect and run() still makes that word in the old colour.
    if (!read_part(name)) return;
    if (name == "P" || name == "R" || name == "B") {
      make_word();
      add_marker(name == "P" ? MARKUP_PARAGRAPH : name == "R" ? MARKUP_LINE_BREAK : MARKUP_BLANK_LINE);
    } else if (name == "C") {
      read_color();
    } else if (name == "KEY") {
      std::string arg;
      if (!read_part(arg)) return;
      // A key hint is a word of its own and carries no link, even between link tags. A comma after
      // it becomes a separate word, which wrap moves up against the hint.
      make_word();
      markup_wordst word;
      word.text = enabler.input ? enabler.input->key_binding_display(int32_t(markup_number(arg))) : "?";
      set_palette_color(word, KEY_HINT_COLOR);
      box_.words.push_back(std::move(word));
    } else if (name == "VAR") {
      std::string form, scope, var;
      if (!read_part(form) || !read_part(scope) || !read_part(var)) return;
      std::string value;
      box_.expand_var(value, form, scope, var);
      // The value joins the pending word as plain characters: its brackets are not read as markup
      // and its spaces do not split the word.
      for (char c : value) append(c);
    } else if (name == "CHAR") {
      std::string arg;
      char terminator = ']';
      if (!read_part(arg, &terminator)) return;
      uint8_t ch;
      if (arg.size() >= 2 && arg[0] == '~')
        ch = uint8_t(arg[1]);
      else
        ch = uint8_t(markup_number(arg) & 0xFF);
      // Code 0 yields the character that ended the argument. This makes "[CHAR:~]]" give "]" and
      // "[CHAR:~:]" give ":": the argument read is just "~", which counts as 0, and the bracket
      // left over is dropped.
      append(ch != 0 ? char(ch) : terminator);
    } else if (name == "LPAGE") {
      read_link();
    } else if (name == "/LPAGE") {
      make_word();
      link_ = -1;
    }
    // Any other name vanishes; its arguments are read on as text.
  }

  void read_color() {
    std::string fg;
    if (!read_part(fg)) return;
    if (fg == "VAR") {
      std::string scope, var;
      if (!read_part(scope) || !read_part(var)) return;
      make_word();
      // The variable's colour comes back through the screen object's print colour, so it has to be
      // applied before it is read. Without a script context the print colour is taken as it
      // stands.
      box_.apply_var_color(scope, var);
      take_screen_color();
      return;
    }
    std::string bg, br;
    if (!read_part(bg) || !read_part(br)) return;
    // The letters collected so far stood before the tag, so they must become a word while the old
    // colour still holds.
    make_word();
    const int64_t f = markup_number(fg), b = markup_number(bg), bright = markup_number(br);
    gps.set_color(int8_t(palette_index(f)), int8_t(palette_index(b)), bright != 0);
    // A background of 8 or more counts as bright, as the combined colour
    // number always did.
    set_current(f, b, bright != 0);
  }

  void read_link() {
    std::string kind_word, id;
    if (!read_part(kind_word) || !read_part(id)) return;
    const int32_t kind = link_kind_from_word(kind_word);
    markup_linkst link;
    link.kind = kind;
    link.id = int32_t(markup_number(id));
    if (kind == MARKUP_LINK_AB || kind == MARKUP_LINK_ART_IMAGE) {
      std::string second;
      if (!read_part(second)) return;
      link.second_id = int32_t(markup_number(second));
    }
    // The arguments are consumed by now, so an unknown kind leaves no stray text behind, and the
    // following words keep whatever link was open before.
    if (kind < 0) return;
    box_.links.push_back(link);
    // The index counts from the start of the box's whole list, so a text appended by a later parse
    // points to its own links.
    link_ = int32_t(box_.links.size()) - 1;
  }

  // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
  // then 7.
  static int32_t palette_index(int64_t value) { return int32_t(((value % 8) + 8) % 8); }

  void set_current(int64_t fg, int64_t bg, bool bright) {
    color_index_ = palette_index(fg);
    // Foreground 7 on 0 with the bright flag gives 71, which is bright; 2 on 8 without it gives
    // 66, also bright. Foreground 10 on 0 gives only 10, so it is drawn as plain colour 2.
    color_bright_ = fg + 8 * bg + (bright ? 64 : 0) > 63;
  }

  void take_screen_color() { set_current(gps.foreground, gps.background, gps.bright); }

  void set_palette_color(markup_wordst &word, int32_t index) {
    word.red = gps.palette[index][0];
    word.green = gps.palette[index][1];
    word.blue = gps.palette[index][2];
  }

  void append(char c) {
    // Characters past the limit are dropped, not carried into a further word.
    if (pending_.size() < MAX_WORD_LENGTH) pending_ += c;
  }

  void make_word() {
    // Runs of spaces make no empty words; an empty text is what marks a break for
    // join_punctuation.
    if (pending_.empty()) return;
    markup_wordst word;
    word.text = std::move(pending_);
    word.link = link_;
    set_palette_color(word, color_index_ + (color_bright_ ? 8 : 0));
    box_.words.push_back(std::move(word));
    pending_.clear();
  }

  void add_marker(int32_t flags) {
    markup_wordst marker;
    marker.flags = flags;
    box_.words.push_back(std::move(marker));
  }

  // Punctuation that follows a link joins the linked word, from the back.
  void join_punctuation() {
    std::vector<markup_wordst> &w = box_.words;
    // Going backwards, an erase shifts only words already looked at. For a linked "Urist" followed
    // by "," and "!", the "!" is passed over because "," has no link, then "," joins to give
    // "Urist,", and "!" stays a word of its own.
    for (size_t i = w.size(); i-- > 1;) {
      if (!starts_with_punctuation(w[i].text) || w[i].link != -1) continue;
      if (w[i - 1].text.empty() || w[i - 1].link == -1) continue;
      w[i - 1].text += w[i].text;
      w.erase(w.begin() + std::ptrdiff_t(i));
    }
  }

  markup_text_boxst &box_;
  const std::string &text_;
  size_t pos_ = 0;
  bool ended_ = false;
  std::string pending_;
  int32_t color_index_ = 7;
  bool color_bright_ = false;
  int32_t link_ = -1;
};

}  // namespace

// An unknown kind leaves the three colours untouched. The widget's render relies on this: it
// passes in the word's own colour and ignores the result.
bool markup_link_color(int32_t kind, uint8_t &red, uint8_t &green, uint8_t &blue) {
  if (kind < 0 || kind >= MARKUP_LINK_KIND_COUNT) return false;
  red = LINK_KINDS[kind].red;
  green = LINK_KINDS[kind].green;
  blue = LINK_KINDS[kind].blue;
  return true;
}

void markup_text_boxst::parse(const std::string &text) { markup_parser(*this, text).run(); }

void markup_text_boxst::wrap(int32_t new_width) {
  if (new_width == width) return;
  width = new_width;
  last_line = 0;
  int32_t line = 0, column = 0, space = new_width;
  auto new_line = [&] {
    ++line;
    column = 0;
    space = new_width;
  };
  for (size_t i = 0; i < words.size(); ++i) {
    markup_wordst &word = words[i];
    switch (word.flags) {
      case MARKUP_LINE_BREAK:
        // Having no space left makes the next word start a new line, so several line breaks in a
        // row act as one.
        space = 0;
        continue;
      case MARKUP_BLANK_LINE:
        space = 0;
        column = 0;
        ++line;
        continue;
      case MARKUP_PARAGRAPH:
        ++line;
        column = 4;
        // The full width, not the width less the indent: a paragraph's first
        // line may reach four columns past it.
        space = new_width;
        continue;
      default:
        break;
    }
    const int32_t length = int32_t(word.text.size());
    // A word longer than the width is not split; it starts a line and runs past the edge. The new
    // line also sets the column to 0, which keeps the punctuation test below from moving the same
    // word down twice.
    if (length > space) new_line();
    // A word and the punctuation after it stay on one line.
    if (i + 1 < words.size() && words[i + 1].flags == MARKUP_WORD && is_punctuation(words[i + 1].text) &&
        column > 0 && length + 2 > space)
      new_line();
    // With width 10, "hello" leaves column 6 and space 4. A "." then goes to column 5, in the gap
    // after the word, and the next word starts at column 7.
    if (is_punctuation(word.text) && column > 0) {
      word.x = column - 1;
      ++column;
      --space;
    } else {
      word.x = column;
      column += length + 1;
      space -= length + 1;
    }
    word.line = line;
    last_line = std::max(last_line, line);
  }
}

void markup_text_boxst::apply_var_color(const std::string &scope, const std::string &name) {
  if (script_context) script_context->apply_var_color(scope, name);
}

void markup_text_boxst::expand_var(std::string &out, const std::string &form, const std::string &scope,
                                   const std::string &name) {
  if (!script_context) return;
  std::string value;
  script_context->expand_var(value, form, scope, name);
  // Variable text obeys the word length limit like typed text.
  if (value.size() > MAX_WORD_LENGTH) value.resize(MAX_WORD_LENGTH);
  out += value;
}

void text_list_clear(markup_text_boxst &box) {
  box.words.clear();
  box.links.clear();
  box.width = -1;
  box.last_line = 0;
  box.script_context = nullptr;
}

// The fields carry no labels, so read_file must read the same ones in the same order.
bool markup_text_boxst::write_file(compressed_filest &file) const {
  file.write_int32(int32_t(words.size()));
  for (const markup_wordst &word : words) {
    file.write_string(word.text);
    file.write_byte(word.red);
    file.write_byte(word.green);
    file.write_byte(word.blue);
    file.write_int32(word.link);
    file.write_int32(word.x);
    file.write_int32(word.line);
    file.write_int32(word.flags);
  }
  file.write_int32(int32_t(links.size()));
  for (const markup_linkst &link : links) {
    file.write_int32(link.kind);
    file.write_int32(link.id);
    file.write_int32(link.second_id);
  }
  return !file.failed();
}

bool markup_text_boxst::read_file(compressed_filest &file) {
  markup_text_boxst &box = *this;
  // Read aside, so that a refused box leaves nothing half filled.
  markup_text_boxst loaded;
  // The final move replaces the whole box, so these members are carried over first; otherwise the
  // script context would be lost.
  loaded.width = box.width;
  loaded.last_line = box.last_line;
  loaded.script_context = box.script_context;
  const auto refuse = [&](const std::string &what) {
    box.words.clear();
    box.links.clear();
    return file.fail_damaged(what);
  };

  int32_t count = 0;
  if (!file.read_int32(count)) return refuse("markup text: word count");
  if (count < 0) return refuse("markup text: negative word count");
  // Words are added one at a time and no memory is reserved from the count, so a count that is too
  // large ends at the first word the stream cannot supply.
  for (int32_t i = 0; i < count; ++i) {
    markup_wordst word;
    if (!file.read_string(word.text) || !file.read_byte(word.red) || !file.read_byte(word.green) ||
        !file.read_byte(word.blue) || !file.read_int32(word.link) || !file.read_int32(word.x) ||
        !file.read_int32(word.line) || !file.read_int32(word.flags))
      return refuse("markup text: word");
    loaded.words.push_back(std::move(word));
  }
  if (!file.read_int32(count)) return refuse("markup text: link count");
  if (count < 0) return refuse("markup text: negative link count");
  for (int32_t i = 0; i < count; ++i) {
    markup_linkst link;
    if (!file.read_int32(link.kind) || !file.read_int32(link.id) || !file.read_int32(link.second_id))
      return refuse("markup text: link");
    // The kind picks the link's colour from a table.
    if (link.kind < 0) return refuse("markup text: negative link kind");
    loaded.links.push_back(link);
  }
  // The words precede the links in the stream, so their indices can be checked only now. With two
  // links, -1, 0 and 1 pass.
  for (const markup_wordst &word : loaded.words)
    if (word.link < -1 || word.link >= int32_t(loaded.links.size()))
      return refuse("markup text: word names a link that does not exist");
  box = std::move(loaded);
  return true;
}

namespace widgets {

void markup_text_box_widget::arrange() {
  widget::arrange();
  // The edges are inclusive: columns 10 to 49 are 40 cells, which leaves 38 for text.
  if (text_box) text_box->wrap(rect.x2 - rect.x1 - 1);
}

void markup_text_box_widget::render(uint32_t) {
  crash_context_guard phase(crash_phase::widget_render, this);
  if (!text_box) return;
  const markup_text_boxst &box = *text_box;
  for (const markup_wordst &word : box.words) {
    if (word.flags != MARKUP_WORD || word.line < 0) continue;
    const int32_t row = rect.y1 + word.line - scroll_position;
    if (row < rect.y1) continue;
    // Lines never decrease along the word list, so the first word below the widget ends the loop.
    if (row > rect.y2) break;
    uint8_t red = word.red, green = word.green, blue = word.blue;
    if (word.link >= 0 && word.link < int32_t(box.links.size()))
      markup_link_color(box.links[size_t(word.link)].kind, red, green, blue);
    gps.set_fg_rgb(red, green, blue);
    gps.set_cursor(row, rect.x1 + word.x);
    gps.print_string(word.text);
  }
  // Lines count from 0, so the text has one more line than last_line.
  if (box.last_line + 1 > rect.height()) {
    scrollbar.configure(scroll_position, 0, box.last_line, rect.y2 - rect.y1, rect.y1, rect.y2);
    scrollbar.compute_slider();
    int32_t mouse_column = -1, mouse_row = -1;
    if (enabler.mouse_in_grid) gps.get_mouse_pos(mouse_column, mouse_row);
    scrollbarst::render(scrollbar, mouse_column, mouse_row, rect.x2 - 1, dragging, 0);
  }
}

}  // namespace widgets
