// The saved forms of the caravans and diplomat meetings, their terms and
// request records, and a meeting's live script variables.
#include <algorithm>
#include <string>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "keepstead/meeting_script.h"
#include "keepstead/plotinfo_saved_records.h"
#include "keepstead/script_context.h"
#include "keepstead/visit_records.h"

namespace {

// An optional record: presence byte, then the record. The reader makes a
// fresh record for a present one and drops any it held.
template <class T> void write_optional(compressed_filest &file, const std::unique_ptr<T> &record)
{
  // A null record leaves just the presence byte in the file. For a non-null one its own fields
  // follow at once, which is the layout read_optional takes back.
  if (file.write_presence(record.get())) record->write_file(file);
}

// An absent record counts as a success: the pointer ends up null and the result is true unless the
// stream has failed. A caller that must tell absent from present looks at the pointer, not at the
// result.
template <class T> bool read_optional(compressed_filest &file, std::unique_ptr<T> &record)
{
  record.reset();
  if (!file.read_presence()) return !file.failed();
  record = std::make_unique<T>();
  return record->read_file(file);
}

// These numbers go into the save as the tag before each variable, so changing one would make
// existing records read back as the wrong class. Zero is taken as well: write_script_variables
// uses it for an empty place.
enum : int32_t {
  SCRIPT_VAR_UNIT = 1,
  SCRIPT_VAR_NUMBER = 2,
};

}  // namespace

void request_prioritiesst::write_file(compressed_filest &file) const
{
  // No slot count goes into the file. The reader walks its own slots, so both sides must have the
  // same number of them, and changing that number changes the layout of the record.
  for (const auto &slot : slots) file.write_byte_vector(slot);
}

bool request_prioritiesst::read_file(compressed_filest &file)
{
  // The results of the single reads are dropped and the stream is asked once at the end, which
  // relies on it remembering an earlier failure.
  for (auto &slot : slots) file.read_byte_vector(slot);
  return !file.failed();
}

void request_tablest::write_file(compressed_filest &file) const
{
  // The optional priorities come before the slots, and the reader must keep that order, since
  // nothing in the file names the fields.
  write_optional(file, priorities);
  for (const auto &slot : slots) file.write_int_vector(slot);
}

bool request_tablest::read_file(compressed_filest &file)
{
  read_optional(file, priorities);
  for (auto &slot : slots) file.read_int_vector(slot);
  return !file.failed();
}

void request_listst::write_file(compressed_filest &file) const
{
  // The element widths differ between these vectors. If the type of one changes, its write and
  // read calls must change together, or everything after it is read from the wrong bytes.
  file.write_short_vector(first);
  file.write_short_vector(second);
  file.write_short_vector(third);
  file.write_short_vector(fourth);
  file.write_int_vector(fifth);
  file.write_byte_vector(sixth);
}

bool request_listst::read_file(compressed_filest &file)
{
  file.read_short_vector(first);
  file.read_short_vector(second);
  file.read_short_vector(third);
  file.read_short_vector(fourth);
  file.read_int_vector(fifth);
  // The last read supplies the result, so a field added after this one must take over the return.
  return file.read_byte_vector(sixth);
}

void request_holderst::write_file(compressed_filest &file) const
{
  write_optional(file, list);
  file.write_int_vector(ids);
}

bool request_holderst::read_file(compressed_filest &file)
{
  read_optional(file, list);
  return file.read_int_vector(ids);
}

void meeting_termst::write_file(compressed_filest &file) const
{
  file.write_int16(kind);
  file.write_int16(values[0]);
  file.write_int16(values[1]);
  file.write_int_vector(first_ids);
  file.write_int_vector(second_ids);
  // The numbers go out without a count, so their quantity is part of the format, as with the slots
  // of request_prioritiesst.
  for (int32_t v : numbers) file.write_int32(v);
  write_optional(file, table);
  write_optional(file, holder);
}

bool meeting_termst::read_file(compressed_filest &file)
{
  file.read_int16(kind);
  file.read_int16(values[0]);
  file.read_int16(values[1]);
  file.read_int_vector(first_ids);
  file.read_int_vector(second_ids);
  for (int32_t &v : numbers) file.read_int32(v);
  read_optional(file, table);
  return read_optional(file, holder);
}

// The tag is written here but taken in by read_script_variables, which must know the kind before
// it can create the object. The matching read_file therefore starts at the name.
void active_script_var_unitst::write_file(compressed_filest &file) const
{
  file.write_int32(SCRIPT_VAR_UNIT);
  file.write_string(name);
  write_unit_reference(file, unit);
}

bool active_script_var_unitst::read_file(compressed_filest &file, int32_t version)
{
  (void)version;
  file.read_string(name);
  unit = read_unit_reference(file);
  return !file.failed();
}

void active_script_var_longst::write_file(compressed_filest &file) const
{
  file.write_int32(SCRIPT_VAR_NUMBER);
  file.write_string(name);
  file.write_int32(value);
}

bool active_script_var_longst::read_file(compressed_filest &file, int32_t version)
{
  (void)version;
  file.read_string(name);
  return file.read_int32(value);
}

// A unit variable, an empty place and a number variable are written as 3, then 1 with name and
// unit reference, then 0, then 2 with name and value. The count includes empty places, so each
// variable keeps its position in the list.
void write_script_variables(compressed_filest &file, const std::vector<active_script_varst *> &vars)
{
  file.write_int32(int32_t(vars.size()));
  for (const active_script_varst *var : vars) {
    if (var) {
      var->write_file(file);
    } else {
      // An empty place reads back as one.
      file.write_int32(0);
    }
  }
}

// Variables are added to the end of vars and nothing already there is freed, so a caller that
// wants a fresh list empties it first, as diplomat_meetingst::read_file does.
bool read_script_variables(compressed_filest &file, int32_t version, std::vector<active_script_varst *> &vars)
{
  int32_t count = 0;
  if (!file.read_record_count(count, "script variable")) return false;
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    int32_t kind = 0;
    // Leaving before the push keeps a tag that could not be read from turning into an extra empty
    // place.
    if (!file.read_int32(kind)) break;
    active_script_varst *var = nullptr;
    if (kind == SCRIPT_VAR_UNIT) var = new active_script_var_unitst();
    if (kind == SCRIPT_VAR_NUMBER) var = new active_script_var_longst();
    // The object joins the list before its fields are read, so if that read fails it can still be
    // reached and freed through vars. A tag of 0 pushes null and takes nothing more from the file.
    vars.push_back(var);
    if (var) var->read_file(file, version);
  }
  return !file.failed();
}

void diplomat_meetingst::write_file(compressed_filest &file, const std::vector<dipscriptst *> &scripts) const
{
  file.write_int32(civ_id);
  file.write_int16(values[0]);
  file.write_int16(values[1]);
  file.write_int32(diplomat_id);
  file.write_int32(associate_id);
  file.write_int_vector(first_ids);
  file.write_int_vector(second_ids);
  write_optional(file, priorities);
  write_optional(file, requests);
  // The script is saved as its position in the list: the third one becomes a byte 1 followed by
  // the number 2. The list given on loading must have the same order, or the position picks
  // another script.
  const auto at = std::find(scripts.begin(), scripts.end(), script);
  // Testing the script itself matters if the list has a null entry, because the search would match
  // a null script to it. A script that is null or not listed is written as a lone 0 byte.
  const bool listed = script && at != scripts.end();
  file.write_byte(listed ? 1 : 0);
  if (listed) file.write_int32(int32_t(at - scripts.begin()));
  file.write_int32(script_value);
  write_script_variables(file, live_vars);
  file.write_string(first_text);
  file.write_string(second_text);
  file.write_int32(value15);
  file.write_int32(int32_t(terms.size()));
  for (const auto &term : terms) term->write_file(file);
  file.write_int_vector(ids17);
  file.write_short_vector(values18);
  file.write_int_vector(ids19);
  file.write_int_vector(ids20);
  file.write_short_vector(values21);
  file.write_int_vector(ids22);
  file.write_int_vector(ids23);
  file.write_int_vector(ids24);
}

bool diplomat_meetingst::read_file(compressed_filest &file, int32_t version, const std::vector<dipscriptst *> &scripts)
{
  file.read_int32(civ_id);
  file.read_int16(values[0]);
  file.read_int16(values[1]);
  file.read_int32(diplomat_id);
  file.read_int32(associate_id);
  file.read_int_vector(first_ids);
  file.read_int_vector(second_ids);
  read_optional(file, priorities);
  read_optional(file, requests);
  // Starting from null means that an absent, unread or out of range position leaves the meeting
  // without a script. With ten scripts, positions 0 to 9 are accepted; 10 is logged and reading
  // goes on with the next field.
  script = nullptr;
  if (file.read_presence()) {
    int32_t position = -1;
    if (file.read_int32(position)) {
      if (position >= 0 && position < int32_t(scripts.size()))
        script = scripts[size_t(position)];
      else
        errorlog_write_string("Meeting script " + std::to_string(position) + " is not a built-in script");
    }
  }
  file.read_int32(script_value);
  // The vector holds raw pointers, so the old variables are deleted by hand, and before the call
  // below, which only appends.
  for (active_script_varst *var : live_vars) delete var;
  live_vars.clear();
  if (!read_script_variables(file, version, live_vars)) return false;
  file.read_string(first_text);
  file.read_string(second_text);
  file.read_int32(value15);
  // Dropping the old terms before the count is read means that a bad count leaves the meeting with
  // no terms instead of stale ones.
  terms.clear();
  int32_t count = 0;
  if (!file.read_record_count(count, "meeting term")) return false;
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    terms.push_back(std::make_unique<meeting_termst>());
    terms.back()->read_file(file);
  }
  file.read_int_vector(ids17);
  file.read_short_vector(values18);
  file.read_int_vector(ids19);
  file.read_int_vector(ids20);
  file.read_short_vector(values21);
  file.read_int_vector(ids22);
  file.read_int_vector(ids23);
  return file.read_int_vector(ids24);
}

void caravan_recordst::write_file(compressed_filest &file) const
{
  file.write_int32(allowed_weight);
  file.write_int32(allowed_weight_fraction);
  file.write_byte(state);
  file.write_byte(value4);
  file.write_int16(time_remaining);
  file.write_int32(entity_id);
  statistics.write_file(file);
  file.write_int32(flags);
  for (int32_t v : values9) file.write_int32(v);
  file.write_int_vector(first_ids);
  write_optional(file, request_table);
  write_optional(file, request_holder);
  file.write_int_vector(appraised_items);
  file.write_int32(trade_willingness);
  file.write_int32(rejected_offers);
}

bool caravan_recordst::read_file(compressed_filest &file, int32_t version)
{
  file.read_int32(allowed_weight);
  file.read_int32(allowed_weight_fraction);
  file.read_byte(state);
  file.read_byte(value4);
  file.read_int16(time_remaining);
  file.read_int32(entity_id);
  // Only the statistics are given the save's version; the caravan's other fields are read the same
  // way whatever it is.
  statistics.read_file(file, version);
  file.read_int32(flags);
  for (int32_t &v : values9) file.read_int32(v);
  file.read_int_vector(first_ids);
  read_optional(file, request_table);
  read_optional(file, request_holder);
  file.read_int_vector(appraised_items);
  file.read_int32(trade_willingness);
  return file.read_int32(rejected_offers);
}
