#pragma once
// Meeting scripts: the bracket-token notation of diplomat meetings, its parsed
// form (steps and variable declarations), the parser, and the built-in set of
// ten meeting texts and five scripts made once at start-up. Running a parsed
// script belongs to the meeting runtime.

#include <cstdint>
#include <string>
#include <vector>

struct script_contextst;

// A meeting text: the first line repeats the token; the viewer shows the rest.
struct dipscript_textst {
  std::string token;
  std::vector<std::string> lines;
};

struct script_conditionst {
  std::string left_scope, left_name, op, right_scope, right_name;
};

// One step; steps address each other by index in their script, -1 for none.
class script_stepst {
 public:
  int32_t next = -1;

  // Takes the index as the step that follows when none is set yet.
  virtual bool link_next(int32_t index);
  // Runs the step; answers the next step's index (-2: run this one again).
  virtual int32_t execute(script_contextst &context);
  virtual int32_t get_next() const { return next; }
  virtual ~script_stepst() = default;
};

class script_step_conditionalst : public script_stepst {
 public:
  script_conditionst condition;
  int32_t then_target = -1;

  // The then-target is filled before next.
  bool link_next(int32_t index) override;
};

class script_step_simpleactionst : public script_stepst {
 public:
  std::string action, argument;
};

class script_step_setvarst : public script_stepst {
 public:
  std::string dest_scope, dest_name, src_scope, src_name;
};

class script_step_textviewerst : public script_stepst {
 public:
  std::string text_token;
  std::string second_argument;  // kept, never used
};

class script_step_topicdiscussionst : public script_stepst {};
class script_step_constructtopiclistst : public script_stepst {};

class script_step_discussst : public script_stepst {
 public:
  std::string length_word;
};

class script_step_diphistoryst : public script_stepst {
 public:
  std::string event_word;
};

class script_step_eventst : public script_stepst {};

class script_step_dipeventst : public script_step_eventst {
 public:
  std::string arguments[5];
};

class script_step_invasionst : public script_step_eventst {
 public:
  std::string argument;
};

class script_varst {
 public:
  std::string name;
  virtual ~script_varst() = default;
};
class script_var_unitst : public script_varst {};
class script_var_longst : public script_varst {};

struct dipscriptst {
  int32_t index = -1;  // numbered by the save routine
  std::string name;
  std::vector<script_stepst *> steps;  // owned
  std::vector<script_varst *> vars;    // owned

  dipscriptst() = default;
  ~dipscriptst();
  dipscriptst(const dipscriptst &) = delete;
  dipscriptst &operator=(const dipscriptst &) = delete;

  // Appends a step, linking the last one to it unless an ELSE just closed it.
  void add_step(script_stepst *step, bool &else_flag);
  // Links the nearest open step before the last one to the next index.
  void close_branch();
  // Deletes every step and declaration, last first.
  void clear();
};

// Appends to the script what its lines declare. Never fails, reports nothing.
void parse_dipscript(dipscriptst &script, const std::vector<std::string> &lines);

// Appends the ten built-in meeting texts, then the five built-in scripts.
void build_meeting_scripts(std::vector<dipscript_textst *> &texts, std::vector<dipscriptst *> &scripts);
