// Meeting scripts: the parser's step linking, its handling of missing
// arguments, and the built-in set.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "keepstead/meeting_script.h"

namespace {

// A compact picture of a parsed script: per step its kind, next and (for IF)
// then-target, e.g. "IF>1/2 TV/3 TV/3 J/4 H/-1".
std::string shape(const dipscriptst &s)
{
  std::string out;
  for (const script_stepst *step : s.steps) {
    if (!out.empty()) out += ' ';
    if (auto *c = dynamic_cast<const script_step_conditionalst *>(step))
      out += "IF>" + std::to_string(c->then_target);
    else if (dynamic_cast<const script_step_textviewerst *>(step)) out += "TV";
    else if (dynamic_cast<const script_step_diphistoryst *>(step)) out += "H";
    else if (dynamic_cast<const script_step_simpleactionst *>(step)) out += "A";
    else if (dynamic_cast<const script_step_topicdiscussionst *>(step)) out += "TD";
    else if (dynamic_cast<const script_step_constructtopiclistst *>(step)) out += "CT";
    else if (typeid(*step) == typeid(script_stepst)) out += "J";
    else out += "?";
    out += "/" + std::to_string(step->next);
  }
  return out;
}

std::string parse_shape(const std::vector<std::string> &lines)
{
  dipscriptst s;
  parse_dipscript(s, lines);
  return shape(s);
}

TEST(MeetingScript, Linking)
{
  struct row {
    std::vector<std::string> lines;
    const char *expected;
  };
  const row rows[] = {
      {{"[IF:GLOBAL:TREESREMOVED:>:GLOBAL:0]", "[TEXTVIEWER:a]", "[ELSE]", "[TEXTVIEWER:b]", "[ENDIF]",
        "[HISTORY_DIPEV:FIRSTCONTACT]"},
       "IF>1/2 TV/3 TV/3 J/4 H/-1"},
      // An IF with four arguments makes nothing; the next step links from the one before.
      {{"[TEXTVIEWER:a]", "[IF:A:B:C:D]", "[TEXTVIEWER:b]"}, "TV/1 TV/-1"},
      // Two viewers on a line, the first with a second argument.
      {{"[TEXTVIEWER:a:x][TEXTVIEWER:b]"}, "TV/1 TV/-1"},
      // ELSE directly followed by ENDIF leaves the then-branch's end open.
      {{"[IF:A:B:C:D:E]", "[TEXTVIEWER:a]", "[ELSE]", "[ENDIF]", "[TOPICDISCUSSION]"}, "IF>1/2 TV/-1 J/3 TD/-1"},
      // ELSE and ENDIF without their closing brackets still act.
      {{"[IF:A:B:C:D:E]", "[TEXTVIEWER:a]", "[ELSE", "[TEXTVIEWER:b]", "[ENDIF"}, "IF>1/2 TV/3 TV/3 J/-1"},
      // An IF as the last token keeps then-target -1.
      {{"[CONSTRUCTTOPICLIST]", "[IF:A:B:C:D:E]"}, "CT/1 IF>-1/-1"},
      {{"[ACTION:GO]"}, "A/-1"},
      {{"[ACTION:GO:"}, ""},
      {{"[ACTION:GO:]"}, "A/-1"},
      {{"[ACTION:GO"}, ""},
      {{"[TEXTVIEWER:a"}, "TV/-1"},
      {{"", "[NOPE:1]", "text [INITIAL_LOAD]"}, ""},
  };
  for (const row &r : rows) EXPECT_EQ(parse_shape(r.lines), r.expected) << r.lines[0];
}

TEST(MeetingScript, FieldsAndDeclarations)
{
  dipscriptst s;
  parse_dipscript(s, {"[DIPSCRIPT:MINE]", "[VAR:UNIT:who][VAR:LONG:n][VAR:TEXT:t][VAR:LONG:n]",
                      "[ACTION:GIVE:gold]", "[SETVAR:LOCAL:n:GLOBAL:x]", "[DIPEVENT:a:b:c:d:e]", "[INVASION:now]"});
  EXPECT_EQ(s.name, "MINE");
  ASSERT_EQ(s.vars.size(), 3u);
  EXPECT_NE(dynamic_cast<script_var_unitst *>(s.vars[0]), nullptr);
  EXPECT_NE(dynamic_cast<script_var_longst *>(s.vars[2]), nullptr);
  EXPECT_EQ(s.vars[2]->name, "n");
  ASSERT_EQ(s.steps.size(), 4u);
  auto *action = dynamic_cast<script_step_simpleactionst *>(s.steps[0]);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->argument, "gold");
  auto *setvar = dynamic_cast<script_step_setvarst *>(s.steps[1]);
  ASSERT_NE(setvar, nullptr);
  EXPECT_EQ(setvar->src_name, "x");
  auto *event = dynamic_cast<script_step_dipeventst *>(s.steps[2]);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->arguments[4], "e");
  EXPECT_EQ(s.steps[3]->next, -1);
}

TEST(MeetingScript, BuiltInSet)
{
  std::vector<dipscript_textst *> texts;
  std::vector<dipscriptst *> scripts;
  build_meeting_scripts(texts, scripts);
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(texts[0]->token, "stoutling_liaison_bye");
  ASSERT_EQ(texts[9]->lines.size(), 2u);
  EXPECT_EQ(texts[9]->lines[0], "human_trade1");
  EXPECT_EQ(texts[9]->lines[1],
            "[C:VAR:MEETING:ACTOR][VAR:NATIVENAME:MEETING:ACTOR]:  On behalf of the Merchants' Guild, let me "
            "extend greetings to your people.  There is much to discuss.");
  const char *names[] = {"STOUTLING_LIAISON", "ELVES_FIRSTCONTACT", "ELVES_STANDARD", "HUMAN_STANDARD",
                         "HUMAN_TRADE"};
  ASSERT_EQ(scripts.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(scripts[i]->name, names[i]);
    EXPECT_EQ(shape(*scripts[i]), i == 1 ? "IF>1/2 TV/3 TV/3 J/4 H/-1" : "TV/1 CT/2 TD/3 TV/-1") << names[i];
  }
  for (auto *s : scripts) delete s;
  for (auto *t : texts) delete t;
}

}  // namespace
