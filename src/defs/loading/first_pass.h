#pragma once
// The common first pass of the two-pass kinds (inorganics, plants, entities,
// reactions, sounds, and the kinds whose readers follow the same rules): finds
// the objects of one file, creates or selects their records and stores each of
// their tags as rebuilt text, to be interpreted by the kind's second pass once
// every content set is read. A later content set can thereby add tags to an
// earlier object (SELECT_), remove it (CUT_) or log it (LOG_CURRENT_ENTRY).

#include <cstdint>
#include <string>
#include <vector>

// The directives and rules of one kind.
struct first_pass_kindst {
  const char *header;    // INORGANIC
  const char *select;    // SELECT_INORGANIC
  const char *cut;       // CUT_INORGANIC
  const char *log_word;  // Inorganic, in "--- Logging Inorganic X---"
  bool search_from_back;  // select and cut take the last record of an identifier
  int32_t object_type;
  // A header without identifier leaves no current object (else the previous
  // one stays current).
  bool empty_header_ends_object;
};

// The kind's list of records, as the first pass sees it.
class first_pass_listst {
public:
  virtual size_t count() const = 0;
  virtual const std::string &identifier(size_t index) const = 0;
  virtual std::vector<std::string> &stored_tags(size_t index) = 0;
  // Appends a record with the kind's defaults and that identifier.
  virtual void append(const std::string &identifier) = 0;
  // Takes the record out of the list and destroys it.
  virtual void remove(size_t index) = 0;

protected:
  ~first_pass_listst() = default;
};

// A list of owned record pointers whose records hold the identifier and the
// stored tags in the two members named.
template <class Raw, std::string Raw::*Id, std::vector<std::string> Raw::*Tags>
class first_pass_pointer_listst final : public first_pass_listst {
public:
  explicit first_pass_pointer_listst(std::vector<Raw *> &list) : list_(list) {}
  size_t count() const override { return list_.size(); }
  const std::string &identifier(size_t index) const override { return list_[index]->*Id; }
  std::vector<std::string> &stored_tags(size_t index) override { return list_[index]->*Tags; }
  void append(const std::string &identifier) override
  {
    Raw *raw = new Raw();
    raw->*Id = identifier;
    list_.push_back(raw);
  }
  void remove(size_t index) override
  {
    Raw *raw = list_[index];
    list_.erase(list_.begin() + std::ptrdiff_t(index));
    delete raw;
  }

private:
  std::vector<Raw *> &list_;
};

// Appends "--- Logging <word> <identifier>---" and then each stored tag to
// logs/current_entry.txt (LOG_CURRENT_ENTRY).
void log_current_entry(const char *log_word, const std::string &identifier, const std::vector<std::string> &tags);

// Reads one file (line 0, its name, is skipped).
void read_first_pass_file(const first_pass_kindst &kind, first_pass_listst &list,
                          const std::vector<std::string> &lines);
