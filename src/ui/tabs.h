#pragma once
// `widgets::tabs`: a container whose children are pages, one per tab label,
// under a strip of labelled tabs. Only the current page is shown, fed,
// updated and drawn. CHANGETAB and SEC_CHANGETAB or a click on a tab switch
// pages. Labels that do not fit one line wrap into rows of tabs stacked
// upwards; the row holding the current tab is always the one next to the page.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/widget.h"

namespace widgets {

class tabs : public container {
 public:
  // Appends a label; the creator adds its page as the next child.
  void add_tab(const std::string &label);

  // The tabs' own widget input, the current page, then the tab keys and a
  // click on a tab.
  void feed(ui_key_set &keys) override;
  // The tab rows, then the current page only.
  void render(uint32_t tick) override;
  // Breaks the labels into rows and lays the current page out below them.
  void arrange() override;
  // Removes the pages and the labels; the current tab index stays.
  void clear_children() override;

  uint64_t current_tab = 0;
  std::vector<std::string> labels;  // label i names child page i
  std::vector<std::pair<uint64_t, uint64_t>> tab_rows;  // {first, last}; row 0 next to the page
  // 1 to 3 the tab graphics of the definitions (tab, subtab, subsubtab);
  // anything else the tab art sheet.
  int32_t style = 0;

 private:
  widget *current_page() const;
  bool tab_enabled(uint64_t i) const;
};

}  // namespace widgets
