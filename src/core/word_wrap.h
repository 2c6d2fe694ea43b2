#pragma once
// Word wrap of flowing text into lines of at most a given width, over owned
// string lists, and the display-line splitter of the multi-line text widget.

#include <cstdint>
#include <string>
#include <vector>

#include "core/id_vector.h"

// Appends the wrapped lines of the fragments (one continuous text) to `out`,
// which owns them; may insert spaces into the fragments where a word is split.
// A word that fits the width is never split.
void word_wrap_lines(owned_string_list &out, std::vector<std::string *> &fragments,
                     int32_t width);
// Wraps one text through a private copy.
void word_wrap_text(owned_string_list &out, const std::string &text, int32_t width);

// Splits a text for the multi-line text widget into `lines` (emptied
// first): each line of the text on its own, cut into chunks of at most
// `width` characters that end after their last space or hyphen.
void split_display_lines(const std::string &text, int32_t width, std::vector<std::string> &lines);
