#pragma once
// The shape of the one-pass readers of tissue templates, body detail plans and
// creature variations: a header tag with the object's token starts a new
// object of the world's list (a header without a token starts none, so the
// tags after it are dropped); every other tag goes to the current object's
// parser, and a tag that the parser refuses writes
// "<object token>:<unrecognized><tag>". Tags before the first object are
// ignored.

#include <string>
#include <vector>

#include "core/errorlog.h"
#include "defs/loading/object_types.h"
#include "defs/loading/tag_text.h"

// `parse(record, tag token, cursor)` answers whether it knew the tag; `started`
// is told of every header, with or without a new object.
template <class Record, class Parse, class Started>
void read_token_objects(const std::vector<std::string> &lines, const char *header, int32_t object_type,
                        std::vector<Record *> &list, const char *unrecognized, Parse &&parse, Started &&started)
{
  Record *current = nullptr;
  for_each_file_tag(lines, [&](tag_cursorst &tag) {
    const std::string &token = tag.token();
    if (token == header) {
      current = nullptr;
      started();
      std::string id;
      if (!tag.arg(id)) return;
      current = new Record();
      current->token = id;
      list.push_back(current);
      record_object_source(object_type, id);
    } else if (current && !parse(*current, token, tag)) {
      errorlog_write_string(current->token + ":" + unrecognized + token);
    }
  });
}
