#pragma once
// `markup_text_boxst`: a long interface text written with bracket markup
// (colours, paragraph and line breaks, characters by code, key hints, script
// variables and links to figures, sites and the other linkable records), parsed
// into words with their colours and links and laid out for a width; its save
// form; and `markup_text_box_widget`, which shows a laid-out box with a scroll
// bar inside the widget tree.
//
// The markup: [C:fg:bg:bright] colour, [C:VAR:scope:name] a script variable's
// colour, [P] paragraph, [R] line break, [B] blank line, [KEY:n] the bound key
// of interface key n, [CHAR:n] a character by code ([CHAR:~x] the character x),
// [VAR:form:scope:name] a script variable's text, [LPAGE:kind:id] ... [/LPAGE]
// a link (AB and ART_IMAGE take a second number); "[[" and "]]" stand for the
// brackets themselves. Malformed markup never fails.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/scrollbar.h"
#include "ui/widget.h"

class compressed_filest;
struct script_contextst;

// Values of `markup_wordst::flags`.
enum : int32_t {
  MARKUP_WORD = 0,
  MARKUP_LINE_BREAK = 1,
  MARKUP_BLANK_LINE = 2,
  MARKUP_PARAGRAPH = 4,
};

// What a link names; the number is what the box stores and saves.
enum markup_link_kind : int32_t {
  MARKUP_LINK_HF,         // a historical figure
  MARKUP_LINK_SITE,
  MARKUP_LINK_ARTIFACT,
  MARKUP_LINK_BOOK,       // a written work
  MARKUP_LINK_SR,         // a surface region
  MARKUP_LINK_FL,         // an underground region
  MARKUP_LINK_ENT,        // an entity
  MARKUP_LINK_AB,         // a structure of a site: site id, structure id
  MARKUP_LINK_EPOP,       // an entity population
  MARKUP_LINK_ART_IMAGE,  // an art image: id, second id
  MARKUP_LINK_ERA,
  MARKUP_LINK_HEC,        // a history event collection
  MARKUP_LINK_KIND_COUNT
};

// The colour a linked word is drawn in; false for a kind outside the table.
bool markup_link_color(int32_t kind, uint8_t &red, uint8_t &green, uint8_t &blue);

struct markup_wordst {
  std::string text;  // code page 437, without the spaces around it; empty for a marker
  uint8_t red = 255, green = 255, blue = 255;  // copied from the palette when the word is made
  int32_t link = -1;  // index into the box's links
  int32_t x = -1;     // column from the box's left edge; -1 until laid out
  int32_t line = -1;
  int32_t flags = MARKUP_WORD;
};

struct markup_linkst {
  int32_t kind = -1;
  int32_t id = -1;
  int32_t second_id = -1;  // only AB and ART_IMAGE take one
};

struct markup_text_boxst {
  std::vector<markup_wordst> words;  // in reading order
  std::vector<markup_linkst> links;  // in the order their tags were read
  int32_t width = -1;                // of the last layout; -1 forces the next one
  int32_t last_line = 0;             // highest line a word got in the last layout
  // Answers the variable markup; not owned, null for none.
  script_contextst *script_context = nullptr;

  // Appends the text's words and links to what the box holds; callers clear
  // the box first unless they mean to add to it.
  void parse(const std::string &text);
  // Gives every word its line and column for the width; nothing when the width
  // is the one laid out last.
  void wrap(int32_t new_width);

  // The variable markup, answered by the script context; nothing without one.
  // Sets the screen object's print colour to the variable's colour.
  void apply_var_color(const std::string &scope, const std::string &name);
  // Appends the variable's text in the named form.
  void expand_var(std::string &out, const std::string &form, const std::string &scope,
                  const std::string &name);

  // The save form: the word count, then each word's text, its three colour
  // bytes and its link, x, line and flags; then the link count and each
  // link's kind, id and second id. The layout (width, lines) is not saved.
  bool write_file(compressed_filest &file) const;
  // Reads the save form into the box, replacing what it held. A box whose
  // counts are negative, whose words name a link it does not have, or whose
  // links have a negative kind is refused as damaged: false, the stream's
  // failure state set, and the box left empty.
  bool read_file(compressed_filest &file);
};

// Deletes every word and link, width -1, last line 0, no script context.
void text_list_clear(markup_text_boxst &box);


namespace widgets {

class markup_text_box_widget : public widget {
 public:
  // The box is not owned and must outlive the widget.
  explicit markup_text_box_widget(markup_text_boxst *box) : text_box(box) {}

  // The base layout, then the words for the width less the two columns of the
  // scroll bar.
  void arrange() override;
  // The visible words in their colours, and the scroll bar when the text is
  // longer than the widget; no render callbacks, no tooltip.
  void render(uint32_t tick) override;

  int32_t scroll_position = 0;  // first line shown; moved by the owning screen
  bool dragging = false;
  scrollbarst scrollbar;
  markup_text_boxst *text_box;
};

}  // namespace widgets
