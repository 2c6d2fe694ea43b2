/*
 * Turns bracket-token lines into meeting scripts and builds the built-in texts and scripts from
 * the tables below. parse_dipscript hands each line to a token_readerst, and parse_token turns a
 * recognised tag into a step or variable that the script then owns. Steps refer to each other by
 * index, and links are made while parsing: add_step joins neighbours, close_branch joins the ends
 * of IF and ELSE branches. An else_flag carried from token to token tells add_step when not to
 * join, so tokens must be handled in their written order.
 */
#include "keepstead/meeting_script.h"

#include "core/id_vector.h"
#include "core/text_helpers.h"

namespace {

// A position in one line of a script, read with read_token_field by the rules
// of the notation: a name or an argument runs to the next ':' or ']' or the end
// of the line. The position stands on the character that ended the last name
// or argument.
class token_readerst {
 public:
  // Holds a reference to the line, which must outlive the reader. Position -1 makes the first
  // search begin at character 0.
  explicit token_readerst(const std::string &line) : line_(line) {}

  // Reads the name of the next tag after the position; false when no '[' is left.
  bool next_tag(std::string &name)
  {
    // Searching for the next '[' skips whatever arguments the previous tag left unread, so unknown
    // tags do no harm to those after them. In "[IF:GLOBAL:..." the name IF is read and the
    // position rests on the ':' at 3.
    const size_t open = line_.find('[', size_t(pos_ + 1));
    if (open == std::string::npos) return false;
    pos_ = int32_t(open);
    read_token_field(name, line_, pos_, ':');
    return true;
  }
  // A required argument, which may be empty: false when nothing of the line is
  // left to read it from.
  bool argument(std::string &out)
  {
    const bool read = read_token_field(out, line_, pos_, ':');
    // A failed read before the end of the line counts as an empty argument; only a failed read at
    // the end is a missing one.
    if (!read && size_t(pos_) >= line_.size()) return false;
    last_delimiter_ = size_t(pos_) < line_.size() ? line_[size_t(pos_)] : 0;
    return true;
  }
  // What ended the last argument: ':', ']', or 0 at the end of the line.
  char last_delimiter() const { return last_delimiter_; }

 private:
  const std::string &line_;
  int32_t pos_ = -1;
  char last_delimiter_ = 0;
};

// Stops at the first missing argument, leaving earlier fields filled, so the caller must discard
// the whole step.
bool read_arguments(token_readerst &reader, std::string *out[], int count)
{
  for (int i = 0; i < count; ++i)
    if (!reader.argument(*out[i])) return false;
  return true;
}

// Handles one token whose name has been read; the reader stands at its first
// argument. Steps go through add_step; a token missing a required argument
// produces nothing.
void parse_token(dipscriptst &script, const std::string &name, token_readerst &reader, bool &else_flag)
{
  // A name in the script's own text replaces the one set by the caller.
  if (name == "DIPSCRIPT") {
    std::string value;
    if (reader.argument(value)) script.name = value;
  } else if (name == "VAR") {
    std::string type, var_name;
    if (!reader.argument(type) || !reader.argument(var_name)) return;
    script_varst *var = nullptr;
    if (type == "UNIT") var = new script_var_unitst();
    else if (type == "LONG") var = new script_var_longst();
    // A type other than UNIT or LONG declares nothing.
    if (!var) return;
    var->name = var_name;
    script.vars.push_back(var);
  } else if (name == "SETVAR") {
    auto *step = new script_step_setvarst();
    std::string *fields[] = {&step->dest_scope, &step->dest_name, &step->src_scope, &step->src_name};
    // The step belongs to the script only after add_step, so a failed read has to delete it here.
    // The else_flag is left as it was, still waiting for the next step that succeeds.
    if (!read_arguments(reader, fields, 4)) {
      delete step;
      return;
    }
    script.add_step(step, else_flag);
  } else if (name == "ACTION") {
    std::string action;
    if (!reader.argument(action)) return;
    // The action must be closed on this line; a ':' after it brings the argument.
    if (reader.last_delimiter() == 0) return;
    std::string argument;
    if (reader.last_delimiter() == ':' && !reader.argument(argument)) return;
    auto *step = new script_step_simpleactionst();
    step->action = action;
    step->argument = argument;
    script.add_step(step, else_flag);
  } else if (name == "IF") {
    auto *step = new script_step_conditionalst();
    script_conditionst &c = step->condition;
    std::string *fields[] = {&c.left_scope, &c.left_name, &c.op, &c.right_scope, &c.right_name};
    if (!read_arguments(reader, fields, 5)) {
      delete step;
      return;
    }
    // The step added next becomes the then-target, because a conditional's link_next fills that
    // slot first.
    script.add_step(step, else_flag);
  } else if (name == "ELSE") {
    // Gives the IF its second link, to the index the next step will get. The flag then keeps
    // add_step from running the end of the then-branch into the else-branch.
    script.close_branch();
    else_flag = true;
  } else if (name == "ENDIF") {
    // Adds a plain step where both branches meet. In ELVES_FIRSTCONTACT the IF is step 0 and the
    // texts are 1 and 2: ELSE set step 0's next to 2, close_branch now links 1 to 3, and add_step
    // links 2 to 3.
    script.close_branch();
    script.add_step(new script_stepst(), else_flag);
  } else if (name == "TEXTVIEWER") {
    std::string token;
    if (!reader.argument(token)) return;
    auto *step = new script_step_textviewerst();
    step->text_token = token;
    // The second argument is read only after a ':'; the step is added whether or not it was found.
    if (reader.last_delimiter() == ':') reader.argument(step->second_argument);
    script.add_step(step, else_flag);
  } else if (name == "HISTORY_DIPEV") {
    std::string word;
    if (!reader.argument(word)) return;
    auto *step = new script_step_diphistoryst();
    step->event_word = word;
    script.add_step(step, else_flag);
  } else if (name == "DISCUSS") {
    std::string word;
    if (!reader.argument(word)) return;
    auto *step = new script_step_discussst();
    step->length_word = word;
    script.add_step(step, else_flag);
  } else if (name == "TOPICDISCUSSION") {
    script.add_step(new script_step_topicdiscussionst(), else_flag);
  } else if (name == "CONSTRUCTTOPICLIST") {
    script.add_step(new script_step_constructtopiclistst(), else_flag);
  } else if (name == "DIPEVENT") {
    auto *step = new script_step_dipeventst();
    std::string *fields[] = {&step->arguments[0], &step->arguments[1], &step->arguments[2], &step->arguments[3],
                             &step->arguments[4]};
    if (!read_arguments(reader, fields, 5)) {
      delete step;
      return;
    }
    script.add_step(step, else_flag);
  } else if (name == "INVASION") {
    std::string argument;
    if (!reader.argument(argument)) return;
    auto *step = new script_step_invasionst();
    step->argument = argument;
    script.add_step(step, else_flag);
  }
}

// Put before each built-in speech. The bracket tags here and in the speeches are stored as they
// stand; parse_dipscript does not read them.
const char *const MEETING_SPEAKER = "[C:VAR:MEETING:ACTOR][VAR:NATIVENAME:MEETING:ACTOR]:  ";

struct builtin_textst {
  const char *token;
  const char *speech;
};

// The tokens must be spelled exactly as in the TEXTVIEWER tags of the scripts below, since the
// parser does not check that a text exists.
constexpr builtin_textst BUILTIN_TEXTS[] = {
    {"stoutling_liaison_bye",
     "Farewell, [VAR:NATIVENAME:MEETING:NOBLE].  I look forward to our meeting next year.  Our fortunes rise and "
     "fall together."},
    {"stoutling_liaison1", "I am your liaison from the Vudizurododus.  Let's discuss your situation."},
    {"elves_firstcontact1",
     "You have disrespected the trees in this area, but this is what we have come to expect from your stunted "
     "kind.  Further abuse cannot be tolerated.  Let this be a warning to you."},
    {"elves_firstcontact2",
     "What a pleasant surprise!  Not a single tree here weeps from the abuses meted out with such ease by your "
     "people.  Joy!  The stoutlings have turned a page, not that we would make paper.  A travesty!  Perhaps it is "
     "better said that the stoutlings have turned over a new leaf, and the springtime for our two races has only "
     "just begun."},
    {"elves_standard_bye",
     "Although we do not always see eye to eye (ha!), I bid you farewell.  May you someday embrace nature as you "
     "embrace the rocks and mud."},
    {"elves_standard1", "Greetings from the woodlands.  We have much to discuss."},
    {"human_standard_bye", "It has been an honor, noble [VAR:NATIVENAME:MEETING:NOBLE].  I bid you farewell."},
    {"human_standard1", "Greetings, noble stoutling.  There is much to discuss."},
    {"human_trade_bye",
     "Again on behalf of the Merchants' Guild, let me bid farewell to you and your stout stoutlings."},
    {"human_trade1",
     "On behalf of the Merchants' Guild, let me extend greetings to your people.  There is much to discuss."},
};

struct builtin_scriptst {
  const char *name;
  std::vector<const char *> lines;
};

// The table is built on the first call and reused. The index is not checked and must be 0 to 4.
const builtin_scriptst &builtin_script(int i)
{
  static const builtin_scriptst scripts[] = {
      {"STOUTLING_LIAISON",
       {"[INITIAL_LOAD]", "[DIPSCRIPT:STOUTLING_LIAISON]", "[TEXTVIEWER:stoutling_liaison1]", "[CONSTRUCTTOPICLIST]",
        "[TOPICDISCUSSION]", "[TEXTVIEWER:stoutling_liaison_bye]"}},
      {"ELVES_FIRSTCONTACT",
       {"[INITIAL_LOAD]", "[DIPSCRIPT:ELVES_FIRSTCONTACT]", "[IF:GLOBAL:TREESREMOVED:>:GLOBAL:0]",
        "[TEXTVIEWER:elves_firstcontact1]", "[ELSE]", "[TEXTVIEWER:elves_firstcontact2]", "[ENDIF]",
        "[HISTORY_DIPEV:FIRSTCONTACT]"}},
      {"ELVES_STANDARD",
       {"[INITIAL_LOAD]", "[DIPSCRIPT:ELVES_STANDARD]", "[TEXTVIEWER:elves_standard1]", "[CONSTRUCTTOPICLIST]",
        "[TOPICDISCUSSION]", "[TEXTVIEWER:elves_standard_bye]"}},
      {"HUMAN_STANDARD",
       {"[INITIAL_LOAD]", "[DIPSCRIPT:HUMAN_STANDARD]", "[TEXTVIEWER:human_standard1]", "[CONSTRUCTTOPICLIST]",
        "[TOPICDISCUSSION]", "[TEXTVIEWER:human_standard_bye]"}},
      {"HUMAN_TRADE",
       {"[INITIAL_LOAD]", "[DIPSCRIPT:HUMAN_TRADE]", "[TEXTVIEWER:human_trade1]", "[CONSTRUCTTOPICLIST]",
        "[TOPICDISCUSSION]", "[TEXTVIEWER:human_trade_bye]"}},
  };
  return scripts[i];
}

}  // namespace

// A link is never overwritten. The false result tells close_branch to look further back for an
// open step.
bool script_stepst::link_next(int32_t index)
{
  if (next != -1) return false;
  next = index;
  return true;
}

// A step with no action of its own, such as the one ENDIF adds, just passes control on.
int32_t script_stepst::execute(script_contextst &) { return next; }

// A conditional takes two links: first the then-target, then next, which leads to the else-branch
// or past the ENDIF.
bool script_step_conditionalst::link_next(int32_t index)
{
  if (then_target == -1) {
    then_target = index;
    return true;
  }
  return script_stepst::link_next(index);
}

dipscriptst::~dipscriptst() { clear(); }

void dipscriptst::add_step(script_stepst *step, bool &else_flag)
{
  // The size before push_back is the index the new step is about to get.
  if (!steps.empty() && !else_flag) steps.back()->link_next((int32_t)steps.size());
  // The flag suppresses one link only; later steps of the else-branch are chained as usual.
  else_flag = false;
  steps.push_back(step);
}

void dipscriptst::close_branch()
{
  const int32_t count = (int32_t)steps.size();
  // Starts before the last step, which add_step links itself or which ELSE leaves open for ENDIF
  // to find. With fewer than two steps nothing happens.
  for (int32_t i = count - 2; i >= 0; --i)
    if (steps[i]->link_next(count)) break;
}

void dipscriptst::clear()
{
  clear_owned_pointer_list(steps);
  clear_owned_pointer_list(vars);
}

void parse_dipscript(dipscriptst &script, const std::vector<std::string> &lines)
{
  // Declared outside the loop because an ELSE and the step after it usually stand on different
  // lines.
  bool else_flag = false;
  for (const std::string &line : lines) {
    if (line.empty()) continue;
    token_readerst reader(line);
    std::string name;
    while (reader.next_tag(name)) parse_token(script, name, reader, else_flag);
  }
  // close_branch links to an index before a step exists there. If ELSE is the last token after two
  // steps, step 0 points to 2, which is cut back to -1, the end of the script.
  for (script_stepst *step : script.steps)
    if (step->next >= (int32_t)script.steps.size()) step->next = -1;
}

// Appends without looking for existing entries, so a second call would add a second set. The new
// objects are left to whoever holds the two lists.
void build_meeting_scripts(std::vector<dipscript_textst *> &texts, std::vector<dipscriptst *> &scripts)
{
  for (const builtin_textst &t : BUILTIN_TEXTS) {
    auto *text = new dipscript_textst();
    text->token = t.token;
    text->lines.push_back(t.token);
    text->lines.push_back(std::string(MEETING_SPEAKER) + t.speech);
    texts.push_back(text);
  }
  // The count is written out and must match the table in builtin_script, unlike the texts, whose
  // loop follows its array.
  for (int i = 0; i < 5; ++i) {
    const builtin_scriptst &b = builtin_script(i);
    std::vector<std::string> lines(b.lines.begin(), b.lines.end());
    auto *script = new dipscriptst();
    script->name = b.name;
    parse_dipscript(*script, lines);
    scripts.push_back(script);
  }
}
