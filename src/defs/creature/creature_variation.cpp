/*
 * Reads creature variations into lists of additions, removals and conversions, and applies them to
 * a creature's tag lines as plain text edits. Parsing stores the entries unexpanded; arguments are
 * filled in and conditions tested only when a variation is applied, so one definition serves many
 * creatures. Each addition or removal is spread over three parallel vectors that share an index
 * and must grow together. Conversions are filled by the tags that follow them, through a pointer
 * the caller keeps between calls.
 */
#include "defs/creature/creature_variation.h"

#include "core/text_helpers.h"
#include "defs/creature/token_object_reader.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

enum cv_tag : int32_t {
  CV_ADD,
  CV_REMOVE,
  CV_ADD_CONDITIONAL,
  CV_REMOVE_CONDITIONAL,
  CV_CONVERT,
  CV_CONVERT_CONDITIONAL,
  CVCT_MASTER,
  CVCT_TARGET,
  CVCT_REPLACEMENT,
};

const token_table32 cv_tags = {
    {"CV_NEW_TAG", CV_ADD},
    {"CV_ADD_TAG", CV_ADD},
    {"CV_REMOVE_TAG", CV_REMOVE},
    {"CV_NEW_CTAG", CV_ADD_CONDITIONAL},
    {"CV_ADD_CTAG", CV_ADD_CONDITIONAL},
    {"CV_REMOVE_CTAG", CV_REMOVE_CONDITIONAL},
    {"CV_CONVERT_TAG", CV_CONVERT},
    {"CV_CONVERT_CTAG", CV_CONVERT_CONDITIONAL},
    {"CVCT_MASTER", CVCT_MASTER},
    {"CVCT_TARGET", CVCT_TARGET},
    {"CVCT_REPLACEMENT", CVCT_REPLACEMENT},
};

// A condition on an argument that was not supplied counts as met, so leaving out trailing
// arguments switches the conditional entries on, not off.
bool condition_holds(int32_t arg, const std::string &value, const std::vector<std::string> &args)
{
  if (arg < 0 || size_t(arg) >= args.size()) return true;
  return args[size_t(arg)] == value;
}

// Replaces every occurrence of `from` by `to`, left to right, the search going
// on after each inserted text, so that it ends whatever the texts hold.
void replace_all(std::string &text, const std::string &from, const std::string &to)
{
  // An empty search text is found at every position, so the loop below would never end.
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Argument n replaces "!ARGn", the highest first, so that the placeholder of
// argument 12 is not taken for that of argument 1.
std::string substitute(const std::string &text, const std::vector<std::string> &args)
{
  std::string out = text;
  // Inserted text is searched again for the lower numbers: if argument 2 is "!ARG1", it ends up as
  // argument 1. Placeholders above the number of arguments stay in the text.
  for (size_t n = args.size(); n > 0; --n) replace_all(out, "!ARG" + std::to_string(n), args[n - 1]);
  return out;
}

// Reads N (a 1-based argument number) and V; false when either is missing.
bool read_condition(tag_cursorst &tag, int32_t &arg, std::string &value)
{
  std::string number;
  if (!tag.arg(number) || !tag.arg(value)) return false;
  arg = string_to_int(number) - 1;
  return true;
}

}  // namespace

bool raw_line_is_tag(const std::string &line, const std::string &tag)
{
  // The length test also guards the read of the character after the name: for BODY the line needs
  // at least 6 characters, as in [BODY].
  if (line.size() < tag.size() + 2 || line[0] != '[' || line.compare(1, tag.size(), tag) != 0) return false;
  const char after = line[tag.size() + 1];
  return after == ':' || after == ']';
}

// True means only that the tag's name is known. A known tag with missing arguments stores nothing
// and still returns true, so that it is not passed on as another kind of tag.
bool creature_variationst::parse_cv_tag(const std::string &tag_token, tag_cursorst &tag,
                                        cv_conversionst *&conversion)
{
  auto kind = cv_tags.get_value(tag_token);
  if (!kind) return false;
  std::string args, value;
  int32_t arg = -1;
  switch (*kind) {
  case CV_ADD:
  case CV_REMOVE:
    if (!tag.args(args)) break;
    (*kind == CV_ADD ? add_tags : remove_tags).push_back(args);
    (*kind == CV_ADD ? add_tag_arg : remove_tag_arg).push_back(-1);
    (*kind == CV_ADD ? add_tag_value : remove_tag_value).emplace_back();
    break;
  case CV_ADD_CONDITIONAL:
  case CV_REMOVE_CONDITIONAL:
    if (!read_condition(tag, arg, value) || !tag.args(args)) break;
    (*kind == CV_ADD_CONDITIONAL ? add_tags : remove_tags).push_back(args);
    (*kind == CV_ADD_CONDITIONAL ? add_tag_arg : remove_tag_arg).push_back(arg);
    (*kind == CV_ADD_CONDITIONAL ? add_tag_value : remove_tag_value).push_back(value);
    break;
  case CV_CONVERT:
    // Held by unique_ptr so that the caller's pointer stays good when the vector grows.
    conversions.push_back(std::make_unique<cv_conversionst>());
    conversion = conversions.back().get();
    break;
  case CV_CONVERT_CONDITIONAL:
    if (!read_condition(tag, arg, value)) break;
    conversions.push_back(std::make_unique<cv_conversionst>());
    conversion = conversions.back().get();
    conversion->cond_arg = arg;
    conversion->cond_value = value;
    break;
  case CVCT_MASTER:
  case CVCT_TARGET:
  case CVCT_REPLACEMENT:
    if (!conversion || !tag.args(args)) break;
    (*kind == CVCT_MASTER ? conversion->master : *kind == CVCT_TARGET ? conversion->target : conversion->replacement) =
        args;
    break;
  }
  return true;
}

void creature_variationst::clear()
{
  // This destroys the conversions, so a caller still holding a pointer to one must drop it.
  conversions.clear();
  add_tags.clear();
  add_tag_arg.clear();
  add_tag_value.clear();
  remove_tags.clear();
  remove_tag_arg.clear();
  remove_tag_value.clear();
}

void read_creature_variations(const std::vector<std::string> &lines)
{
  // Lives across the callbacks below, as the CVCT_ tags arrive in later calls than the tag that
  // opened their conversion. The last callback drops it, so that such tags cannot alter a
  // conversion opened earlier.
  cv_conversionst *conversion = nullptr;
  read_token_objects(
      lines, "CREATURE_VARIATION", OBJECT_TYPE_CREATURE_VARIATION, world.raws.creature_variations.definitions,
      "Unrecognized Creature Variation Token: ",
      [&](creature_variationst &variation, const std::string &token, tag_cursorst &tag) {
        return variation.parse_cv_tag(token, tag, conversion);
      },
      [&] { conversion = nullptr; });
}

void apply_creature_variation(const creature_variationst &variation, std::vector<std::string> &raws,
                              int32_t &cursor, const std::vector<std::string> &args)
{
  // Walking from the end keeps the indexes of the lines still to be visited valid after an erase.
  // The break is needed because raws[l] is then a different line, or none.
  for (size_t l = raws.size(); l-- > 0;) {
    for (size_t r = 0; r < variation.remove_tags.size(); ++r) {
      if (!condition_holds(variation.remove_tag_arg[r], variation.remove_tag_value[r], args)) continue;
      if (!raw_line_is_tag(raws[l], substitute(variation.remove_tags[r], args))) continue;
      raws.erase(raws.begin() + std::ptrdiff_t(l));
      break;
    }
  }

  // A marker in between keeps a replacement that holds the target from being
  // converted again.
  static const std::string SWAP = "<SWAP>";
  for (size_t l = raws.size(); l-- > 0;) {
    std::string &line = raws[l];
    // The conversion declared last runs first, and each one sees the text left by those before it,
    // so the master test may depend on an earlier conversion's result.
    for (size_t c = variation.conversions.size(); c-- > 0;) {
      const cv_conversionst &conversion = *variation.conversions[c];
      if (!condition_holds(conversion.cond_arg, conversion.cond_value, args)) continue;
      const std::string master = substitute(conversion.master, args);
      if (!master.empty() && !raw_line_is_tag(line, master)) continue;
      const std::string target = substitute(conversion.target, args);
      if (target.empty()) continue;
      replace_all(line, target, SWAP);
      replace_all(line, SWAP, substitute(conversion.replacement, args));
    }
  }

  for (size_t a = 0; a < variation.add_tags.size(); ++a) {
    if (!condition_holds(variation.add_tag_arg[a], variation.add_tag_value[a], args)) continue;
    std::string text = "[" + substitute(variation.add_tags[a], args) + "]";
    if (cursor >= 0 && size_t(cursor) < raws.size()) raws.insert(raws.begin() + cursor, std::move(text));
    else raws.push_back(std::move(text));
    // Moving on keeps the additions in declared order: two tags added at cursor 5 of a longer list
    // land at 5 and 6 and leave it at 7.
    ++cursor;
  }
}
