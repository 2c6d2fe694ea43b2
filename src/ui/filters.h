#pragma once
// Filters: a column of clickable labels ("All" and one per named group) bound
// to a target container whose children are list rows. Choosing a label shows
// only the rows of that group (by their active bit) and lays the target out
// again, so rows and scrolling rows close up around the hidden ones.
// `widgets::multifilter` stacks several groupings and shows a row only when it
// passes every one of them.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "ui/text_widgets.h"

namespace widgets {

struct filter_entry {
  std::shared_ptr<text> label;
  std::unordered_set<std::shared_ptr<widget>> members;
};

class filter : public widget {
 public:
  explicit filter(const std::shared_ptr<container> &target_container);

  void feed(ui_key_set &keys) override;
  void render(uint32_t tick) override;
  void arrange() override;

  // A new group label, one row below the last.
  void add_new_filter(const std::string &group_name);
  // Puts the widget into the first group of that name; an unknown name does
  // nothing.
  void add_to_filter(const std::string &group_name, const std::shared_ptr<widget> &member);
  // -1 chooses "All". Choosing the chosen one again changes nothing.
  virtual void select_filter(int32_t index);

  filter_entry all_entry;
  std::vector<filter_entry> entries;
  int32_t selected = -1;
  std::weak_ptr<container> target;

 protected:
  // Steps 1 to 3 of a choice: the index and the label colours. False when the
  // index was already chosen.
  bool choose(int32_t index);
  // Whether a row passes this filter's choice.
  bool passes(const std::shared_ptr<widget> &row) const;
  friend class multifilter;
};

class multifilter : public widget {
 public:
  // One grouping of a multifilter: it only records the choice; the
  // multifilter updates the rows.
  class indiv_filter : public filter {
   public:
    using filter::filter;
    void select_filter(int32_t index) override;
  };

  explicit multifilter(const std::shared_ptr<container> &target_container);

  void feed(ui_key_set &keys) override;
  void render(uint32_t tick) override;
  // Groupings one under another, one blank row apart.
  void arrange() override;

  std::shared_ptr<indiv_filter> add_indiv_filter();

  std::vector<std::shared_ptr<indiv_filter>> groupings;
  std::weak_ptr<container> target;
};

}  // namespace widgets
