#pragma once
// history_event_hf_does_interactionst: the history event of a figure doing an
// interaction to another (a curse, a blessing); the interaction's source
// gives the words between the two names.

#include <cstdint>
#include <string>

#include "history/world_history.h"

struct history_event_hf_does_interactionst : history_eventst {
  int32_t doer = -1;         // figure id
  int32_t target = -1;       // figure id
  int32_t interaction = -1;  // position in the world's interaction list
  int32_t source = -1;       // the source's number within the interaction
  int32_t site = -1;
  int32_t region = -1;
  int32_t feature_layer = -1;

  int32_t get_type() const override { return 70; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;

  // "In <year>, <doer><history text 1><target><history text 2> in <site>."
  // with "somebody" for a doer no longer known and no place when none is.
  void get_sentence(std::string &out, const history_text_contextst &context) const override;
};
