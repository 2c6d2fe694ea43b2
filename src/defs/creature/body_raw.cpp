/*
 * Reads BODY files into the world's lists of bodies and glosses. One reader object goes through a
 * file tag by tag, remembering the open body and the part added last, so the meaning of a tag
 * depends on those before it. BODY opens a body, BP adds a part to it, and the tags after that
 * fill in the part. New objects go into the owning lists at once, and the reader keeps only
 * borrowed pointers to them.
 */
#include "defs/creature/body_raw.h"

#include <algorithm>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "defs/loading/object_types.h"
#include "defs/loading/tag_text.h"
#include "defs/token_table.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// The log message for NUMBER spells this value out as text, so the two must be changed together.
constexpr int32_t MAX_PART_NUMBER = 32;

// The part tags of a body definition as the bits of its parts' flag array
// (the definition's own numbering, not the cached caste part flags').
const token_table32 body_part_raw_flag_tokens = {
    {"HEAD", BODY_PART_RAW_FLAG_HEAD},
    {"UPPERBODY", BODY_PART_RAW_FLAG_UPPERBODY},
    {"LOWERBODY", BODY_PART_RAW_FLAG_LOWERBODY},
    {"SIGHT", BODY_PART_RAW_FLAG_SIGHT},
    {"EMBEDDED", BODY_PART_RAW_FLAG_EMBEDDED},
    {"INTERNAL", BODY_PART_RAW_FLAG_INTERNAL},
    {"CIRCULATION", BODY_PART_RAW_FLAG_CIRCULATION},
    {"SKELETON", BODY_PART_RAW_FLAG_SKELETON},
    {"LIMB", BODY_PART_RAW_FLAG_LIMB},
    {"GRASP", BODY_PART_RAW_FLAG_GRASP},
    {"STANCE", BODY_PART_RAW_FLAG_STANCE},
    {"GUTS", BODY_PART_RAW_FLAG_GUTS},
    {"BREATHE", BODY_PART_RAW_FLAG_BREATHE},
    {"SMALL", BODY_PART_RAW_FLAG_SMALL},
    {"THROAT", BODY_PART_RAW_FLAG_THROAT},
    {"JOINT", BODY_PART_RAW_FLAG_JOINT},
    {"THOUGHT", BODY_PART_RAW_FLAG_THOUGHT},
    {"NERVOUS", BODY_PART_RAW_FLAG_NERVOUS},
    {"RIGHT", BODY_PART_RAW_FLAG_RIGHT},
    {"LEFT", BODY_PART_RAW_FLAG_LEFT},
    {"HEAR", BODY_PART_RAW_FLAG_HEAR},
    {"SMELL", BODY_PART_RAW_FLAG_SMELL},
    {"FLIER", BODY_PART_RAW_FLAG_FLIER},
    {"DIGIT", BODY_PART_RAW_FLAG_DIGIT},
    {"MOUTH", BODY_PART_RAW_FLAG_MOUTH},
    {"APERTURE", BODY_PART_RAW_FLAG_APERTURE},
    {"SOCKET", BODY_PART_RAW_FLAG_SOCKET},
    {"TOTEMABLE", BODY_PART_RAW_FLAG_TOTEMABLE},
    {"UNDER_PRESSURE", BODY_PART_RAW_FLAG_UNDER_PRESSURE},
    {"VERMIN_BUTCHER_ITEM", BODY_PART_RAW_FLAG_VERMIN_BUTCHER_ITEM},
    {"CONNECTOR", BODY_PART_RAW_FLAG_CONNECTOR},
    {"PREVENTS_PARENT_COLLAPSE", BODY_PART_RAW_FLAG_PREVENTS_PARENT_COLLAPSE},
    {"GELDABLE", BODY_PART_RAW_FLAG_GELDABLE},
};

const token_table16 contype_tokens = {
    {"UPPERBODY", BODY_PART_CONTYPE_UPPERBODY}, {"LOWERBODY", BODY_PART_CONTYPE_LOWERBODY},
    {"HEAD", BODY_PART_CONTYPE_HEAD},           {"GRASP", BODY_PART_CONTYPE_GRASP},
    {"STANCE", BODY_PART_CONTYPE_STANCE},
};

class body_readerst {
public:
  explicit body_readerst(body_listsst &lists) : lists_(lists) {}

  // The order of the tests matters. BODY and BODYGLOSS work anywhere, other tags are dropped while
  // no body is open, and only then are BP and the part tags considered.
  void handle(tag_cursorst &tag)
  {
    const std::string &token = tag.token();
    std::string a, b, c, d, e;
    if (token == "BODY") {
      if (!tag.arg(a)) {
        // A BODY without a name closes the current body, so the tags after it are ignored instead
        // of landing in the previous body.
        body_ = nullptr;
        return;
      }
      body_ = new body_rawst();
      body_->token = a;
      record_object_source(OBJECT_TYPE_CREATUREBODY, a);
      // The list owns the body from here on, while parts are still added to it through body_.
      lists_.bodies.push_back(body_);
    } else if (token == "BODYGLOSS") {
      // A gloss needs all five words: its token, then the singular from and to, then the plural
      // from and to. It leaves the open body and part alone, so part tags may continue after it.
      if (!tag.arg(a) || !tag.arg(b) || !tag.arg(c) || !tag.arg(d) || !tag.arg(e)) return;
      lists_.body_glosses.push_back(new body_glossst{a, b, c, d, e});
      record_object_source(OBJECT_TYPE_CREATUREBODYGLOSS, a);
    } else if (!body_) {
      return;
    } else if (token == "BP") {
      // All three words are read before anything is allocated, so an incomplete BP adds no part
      // and part_ stays on the earlier one.
      if (!tag.arg(a) || !tag.arg(b) || !tag.arg(c)) return;
      auto *part = new body_part_rawst();
      part->token = a;
      part->name_singular.push_back(b);
      part->name_plural.push_back(plural_from_shorthand(b, c));
      body_->parts.push_back(part);
      part_ = part;
      // Remembering the owner lets handle notice that a new body has been opened since this part
      // was added.
      part_body_ = body_;
    } else if (!part_ || part_body_ != body_) {
      errorlog_write_string(body_->token + ":Unrecognized Creature Body Token: " + token);
    } else {
      part_tag(tag);
    }
  }

private:
  body_listsst &lists_;
  body_rawst *body_ = nullptr;
  // A BODY tag leaves the part as it was; the part tokens that follow a new
  // body before its first BP are reported as body tokens instead, since
  // `part_body_` no longer matches.
  body_part_rawst *part_ = nullptr;
  // Only compared with body_, never followed.
  body_rawst *part_body_ = nullptr;

  // Relies on handle having checked that a part exists and belongs to the open body, and so uses
  // both pointers without a test.
  void part_tag(tag_cursorst &tag)
  {
    const std::string &token = tag.token();
    std::string a, b;
    int32_t n;
    if (auto flag = body_part_raw_flag_tokens.get_value(token)) {
      // Flags add up over the tags of a part, while the single-valued tags below replace the
      // earlier value.
      part_->flags.set_flag(*flag);
    } else if (token == "CON") {
      if (tag.arg(a)) part_->con = a;
    } else if (token == "CATEGORY") {
      if (tag.arg(a)) part_->category = a;
    } else if (token == "CON_CAT") {
      if (tag.arg(a)) part_->con_cat = a;
    } else if (token == "CONTYPE") {
      if (!tag.arg(a)) return;
      // An unknown word is reported and leaves the earlier connection type in place.
      if (auto contype = contype_tokens.get_value(a)) part_->contype = *contype;
      else
        errorlog_write_string(body_->token + ":" + part_->token +
                              ":Unrecognized Creature Bodypart CONTYPE Token: " + a);
    } else if (token == "DEFAULT_RELSIZE") {
      // A negative size becomes 0, and a tag without a number keeps the value already there, 1000
      // by default.
      if (tag.int_arg(n)) part_->relsize = std::max(n, 0);
    } else if (token == "NUMBER") {
      if (!tag.int_arg(n)) return;
      if (n > MAX_PART_NUMBER) errorlog_write_string(part_->token + ": number capped at 32");
      // 40 is reported and stored as 32, whereas 0 or -3 becomes 1 without a message.
      part_->number = std::clamp(n, 1, MAX_PART_NUMBER);
    } else if (token == "INDIVIDUAL_NAME") {
      if (!tag.arg(a) || !tag.arg(b)) return;
      // The names from BP are at index 0, so the first INDIVIDUAL_NAME goes to index 1. Both words
      // are needed, which keeps the singular and plural lists parallel.
      part_->name_singular.push_back(a);
      part_->name_plural.push_back(plural_from_shorthand(a, b));
    } else {
      errorlog_write_string(body_->token + ":" + part_->token + ":Unrecognized Creature Bodypart Token: " + token);
    }
  }
};

}  // namespace

body_rawst::~body_rawst() { clear_owned_pointer_list(parts); }

body_listsst::~body_listsst() { clear(); }

// Freeing a body frees its parts through its destructor, so pointers to bodies, parts or glosses
// taken earlier must not be used after this.
void body_listsst::clear()
{
  clear_owned_pointer_list(bodies);
  clear_owned_pointer_list(body_glosses);
}

void read_body_file(const std::vector<std::string> &lines)
{
  // Each file gets a fresh reader, so no body or part carries over from the file before, while the
  // world's lists keep growing.
  body_readerst reader(world.raws.body_defs);
  for_each_file_tag(lines, [&](tag_cursorst &tag) { reader.handle(tag); });
}
