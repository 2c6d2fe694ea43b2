/*
 * Walks a file's tags while keeping one current record: a header or select tag sets it, a cut tag
 * may clear or shift it, and ordinary tags are stored on it as text. The record is held as an
 * index into the kind's list, so a removal has to correct it.
 */
#include "defs/loading/first_pass.h"

#include "core/paths.h"
#include "defs/converters/append_line.h"
#include "defs/loading/object_types.h"
#include "defs/loading/tag_text.h"

namespace {

constexpr const char *CURRENT_ENTRY_LOG = "logs/current_entry.txt";
constexpr size_t NONE = size_t(-1);

size_t find_record(const first_pass_kindst &kind, const first_pass_listst &list, const std::string &id)
{
  if (kind.search_from_back) {
    for (size_t i = list.count(); i-- > 0;)
      if (list.identifier(i) == id) return i;
  } else {
    for (size_t i = 0; i < list.count(); ++i)
      if (list.identifier(i) == id) return i;
  }
  return NONE;
}

}  // namespace

void log_current_entry(const char *log_word, const std::string &identifier, const std::vector<std::string> &tags)
{
  create_folder(relative_pathst("logs"));
  append_line_to_file(CURRENT_ENTRY_LOG, std::string("--- Logging ") + log_word + " " + identifier + "---");
  for (const std::string &tag : tags) append_line_to_file(CURRENT_ENTRY_LOG, tag);
}

void read_first_pass_file(const first_pass_kindst &kind, first_pass_listst &list,
                          const std::vector<std::string> &lines)
{
  // Starts at NONE for each file, so tags before the first header or select are dropped instead of
  // joining the previous file's last object.
  size_t current = NONE;
  std::string id, text;
  for (size_t l = 1; l < lines.size(); ++l) {
    tag_cursorst tag(lines[l]);
    while (tag.next_tag()) {
      const std::string &token = tag.token();
      if (token == "LOG_CURRENT_ENTRY") {
        if (current != NONE) log_current_entry(kind.log_word, list.identifier(current), list.stored_tags(current));
      } else if (token == kind.cut) {
        tag.arg(id);
        size_t found = find_record(kind, list, id);
        if (found == NONE) continue;
        // Removal moves later records down: with current 5 and found 2, current becomes 4. Cutting
        // the current record leaves none, so the tags after it are dropped until another header or
        // select.
        if (current == found) current = NONE;
        else if (current != NONE && current > found) --current;
        remove_object_source(kind.object_type, id);
        list.remove(found);
      } else if (token == kind.select) {
        tag.arg(id);
        // An unknown identifier gives NONE, which keeps the tags meant for it off the object
        // selected before.
        current = find_record(kind, list, id);
      } else if (token == kind.header) {
        if (!tag.arg(id)) {
          if (kind.empty_header_ends_object) current = NONE;
          continue;
        }
        list.append(id);
        record_object_source(kind.object_type, id);
        current = list.count() - 1;
      } else {
        if (current != NONE && tag.tag_text(text) && text.size() > 2) list.stored_tags(current).push_back(text);
        tag.rewind_to_tag_start();
      }
    }
  }
}
