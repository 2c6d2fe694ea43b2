/*
 * Keeps agreement records in memory and in saves, and works out what travellers say about an
 * agreed journey. One layout string per detail type drives the allocation of a payload, its
 * writing and its reading, so the three stay in step. An agreement is read party by party and
 * detail by detail into id-sorted lists that own their records. The journey functions scan the
 * type 0 details, compare them with the party's position and date, and give back a code with the
 * detail's id; a separate step turns that code into a line of text.
 */
#include "history/agreement.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "history/world_site.h"

namespace {

// A detail type's payload layout: 'v' int32 value, 'L' int32 list, 'h' one
// int16; with the start values of its 'v' fields (those not listed start at -1).
struct detail_layout {
    // The order of the letters is also the order of the fields in the file. A payload has a single
    // int16, so a layout can hold at most one 'h'.
    const char *fields;
    std::vector<int32_t> start;
};

// Indexes the table without a check, so callers must first make sure through has_payload, or
// through a payload that exists, that the type is 0 to 17.
const detail_layout &layout_of(int32_t type)
{
    // The row number is the detail type. Raising AGREEMENT_DETAIL_TYPE_MAX without adding a row
    // would leave a null field string, which the loops over the layout would dereference. Changing
    // a row changes the saved form of that type too.
    static const detail_layout layouts[AGREEMENT_DETAIL_TYPE_MAX + 1] = {
        {"vvvvvvvv", {}},                                // 0
        {"vvvvvv", {}},                                  // 1
        {"vvvvvv", {}},                                  // 2
        {"vvvvv", {}},                                   // 3
        {"vvvvvv", {}},                                  // 4
        {"vvvvvv", {}},                                  // 5
        {"vvvv", {}},                                    // 6
        {"vvvvLv", {}},                                  // 7
        {"vvvv", {}},                                    // 8
        {"vvvv", {}},                                    // 9
        {"vvvvvv", {}},                                  // 10
        {"Lv", {}},                                      // 11
        {"vvvvvvhvv", {-1, -1, -1, -1, -1, -1, 0, 0}},  // 12
        {"vvvv", {-1, -1, -1, 0}},                       // 13
        {"vvvvv", {}},                                   // 14
        {"vvvv", {}},                                    // 15
        {"vvv", {}},                                     // 16
        {"vvvvv", {}},                                   // 17
    };
    return layouts[type];
}

bool has_payload(int32_t type) { return type >= 0 && type <= AGREEMENT_DETAIL_TYPE_MAX; }

// These ids are the sort keys of an agreement's two lists, so an id has to be set before its
// record is inserted.
int32_t party_key(const agreement_partyst *p) { return p->id; }
int32_t detail_key(const agreement_detailst *d) { return d->id; }

// The fraction is dropped, so distances compare as whole travel units: a value of 10 gives 3. The
// value must not be negative; the callers pass sums of squares.
int64_t whole_root(int64_t value) { return (int64_t)std::sqrt((double)value); }

}  // namespace

agreement_partyst::~agreement_partyst() { clear_owned_pointer_list(entries); }
// The payload is a raw pointer owned by the detail, which is why the header forbids copying: two
// copies would free the same payload.
agreement_detailst::~agreement_detailst() { agreement_detail_free_payload(*this); }
agreementst::~agreementst()
{
    clear_owned_pointer_list(parties);
    clear_owned_pointer_list(details);
}

void agreement_detail_free_payload(agreement_detailst &detail)
{
    delete detail.payload;
    // Clearing the pointer lets a later call, or the destructor, run again without a double
    // delete. The type is left as it was.
    detail.payload = nullptr;
}

void agreement_detail_set_type(agreement_detailst &detail, int32_t type)
{
    // The old payload goes even when the type stays the same, so setting a type resets its values.
    agreement_detail_free_payload(detail);
    detail.type = type;
    // A type outside 0 to 17 is still recorded, but with a null payload; readers of a detail
    // therefore test the payload as well as the type.
    if (!has_payload(type)) return;
    const detail_layout &layout = layout_of(type);
    auto *payload = new agreement_detail_payloadst();
    size_t values = 0;
    for (const char *f = layout.fields; *f; ++f) {
        if (*f == 'v') {
            // The index counts only 'v' fields, not letters. In type 12 the 'h' is the seventh
            // letter but takes no start value, so the two 'v' fields after it are values 6 and 7
            // and start at 0.
            payload->values.push_back(values < layout.start.size() ? layout.start[values] : -1);
            ++values;
        } else if (*f == 'L') {
            payload->lists.emplace_back();
        }
    }
    detail.payload = payload;
}

bool agreement_party_write(const agreement_partyst &party, compressed_filest &file)
{
    // Each write stands to the left of the && so that it is still called after an earlier one has
    // failed; the result only remembers that something failed.
    bool ok = file.write_int32(party.id);
    ok = file.write_int_vector(party.figure_ids) && ok;
    ok = file.write_int_vector(party.entity_ids) && ok;
    ok = file.write_int32((int32_t)party.entries.size()) && ok;
    for (const agreement_party_entryst *e : party.entries)
        for (int32_t v : e->value) ok = file.write_int32(v) && ok;
    return ok;
}

bool agreement_party_read(agreement_partyst &party, compressed_filest &file, int32_t version)
{
    if (!file.read_int32(party.id) || !file.read_int_vector(party.figure_ids) ||
        !file.read_int_vector(party.entity_ids))
        return false;
    // Files up to version 1424 hold no entries, so reading a count there would consume the bytes
    // of whatever follows the party. The party keeps an empty entry list.
    if (version <= 1424) return true;
    int32_t count;
    if (!file.read_int32(count)) return false;
    if (count < 0) return file.fail_damaged("agreement party entry count " + std::to_string(count) + " out of range");
    for (int32_t i = 0; i < count; ++i) {
        auto *e = new agreement_party_entryst();
        // The party owns the entry before its values are read, so an early return on a failed read
        // leaks nothing.
        party.entries.push_back(e);
        for (int32_t &v : e->value)
            if (!file.read_int32(v)) return false;
    }
    return true;
}

bool agreement_detail_write(const agreement_detailst &detail, compressed_filest &file)
{
    bool ok = file.write_int32(detail.id);
    ok = file.write_int32(detail.start_year) && ok;
    ok = file.write_int32(detail.start_tick) && ok;
    ok = file.write_int32(detail.type) && ok;
    // A detail without a payload type is saved as its four header numbers alone, which is what the
    // reader expects for such a type.
    if (!has_payload(detail.type) || !detail.payload) return ok;
    const agreement_detail_payloadst &p = *detail.payload;
    // Values and lists are counted separately because the payload stores them apart. For type 7,
    // "vvvvLv", the file gets values 0 to 3, then list 0, then value 4.
    size_t vi = 0, li = 0;
    for (const char *f = layout_of(detail.type).fields; *f; ++f) {
        if (*f == 'v') ok = file.write_int32(p.values[vi++]) && ok;
        else if (*f == 'L') ok = file.write_int_vector(p.lists[li++]) && ok;
        else ok = file.write_int16(p.short_value) && ok;
    }
    return ok;
}

bool agreement_detail_read(agreement_detailst &detail, compressed_filest &file)
{
    int32_t type;
    if (!file.read_int32(detail.id) || !file.read_int32(detail.start_year) || !file.read_int32(detail.start_tick) ||
        !file.read_int32(type))
        return false;
    // Setting the type sizes the values and lists from the same layout that the loop below walks,
    // so the running indexes stay in range.
    agreement_detail_set_type(detail, type);
    if (!detail.payload) return true;
    agreement_detail_payloadst &p = *detail.payload;
    size_t vi = 0, li = 0;
    for (const char *f = layout_of(type).fields; *f; ++f) {
        bool ok;
        if (*f == 'v') ok = file.read_int32(p.values[vi++]);
        else if (*f == 'L') ok = file.read_int_vector(p.lists[li++]);
        else ok = file.read_int16(p.short_value);
        if (!ok) return false;
    }
    return true;
}

bool agreement_write(const agreementst &a, compressed_filest &file)
{
    bool ok = file.write_int32(a.id);
    ok = file.write_int32((int32_t)a.parties.size()) && ok;
    for (const agreement_partyst *p : a.parties) ok = agreement_party_write(*p, file) && ok;
    // Each next-id counter follows its own list in the file, not the agreement's id; the reader
    // takes them in this same order.
    ok = file.write_int32(a.next_party_id) && ok;
    ok = file.write_int32((int32_t)a.details.size()) && ok;
    for (const agreement_detailst *d : a.details) ok = agreement_detail_write(*d, file) && ok;
    for (int32_t v : {a.next_detail_id, a.start_x, a.start_y, a.last_value}) ok = file.write_int32(v) && ok;
    return ok;
}

bool agreement_read(agreementst &a, compressed_filest &file, int32_t version)
{
    int32_t count;
    if (!file.read_int32(a.id) || !file.read_int32(count)) return false;
    if (count < 0) return file.fail_damaged("agreement party count " + std::to_string(count) + " out of range");
    for (int32_t i = 0; i < count; ++i) {
        auto *p = new agreement_partyst();
        // The party is read before it is inserted because its id decides its place in the list.
        // The result is checked only after the insertion, so a half-read party is already owned by
        // the agreement or deleted when the function returns.
        bool ok = agreement_party_read(*p, file, version);
        // A damaged file could repeat an id; the owned list keeps one of each.
        if (id_vector_insert(p, a.parties, party_key) < 0) delete p;
        if (!ok) return false;
    }
    if (!file.read_int32(a.next_party_id) || !file.read_int32(count)) return false;
    if (count < 0) return file.fail_damaged("agreement detail count " + std::to_string(count) + " out of range");
    for (int32_t i = 0; i < count; ++i) {
        auto *d = new agreement_detailst();
        bool ok = agreement_detail_read(*d, file);
        // A refused duplicate is dropped only after it has been read in full, which leaves the
        // file at the start of the next detail.
        if (id_vector_insert(d, a.details, detail_key) < 0) delete d;
        if (!ok) return false;
    }
    return file.read_int32(a.next_detail_id) && file.read_int32(a.start_x) && file.read_int32(a.start_y) &&
           file.read_int32(a.last_value);
}

void append_party_names(const agreement_partyst &party, std::string &text, const party_name_writer &figure_name,
                        const party_name_writer &entity_name)
{
    size_t total = party.figure_ids.size() + party.entity_ids.size();
    size_t written = 0;
    // Called after a name has been counted, so it looks at how many are still to come. With three
    // names the remainders are 2, 1 and 0, giving "A, B and C". Figures and entities share one
    // count, so the joining runs on across both lists.
    auto separator = [&] {
        size_t remaining = total - written;
        if (remaining >= 2) text += ", ";
        else if (remaining == 1) text += " and ";
    };
    for (int32_t id : party.figure_ids) {
        figure_name(text, id);
        ++written;
        separator();
    }
    for (int32_t id : party.entity_ids) {
        entity_name(text, id);
        ++written;
        separator();
    }
}

int32_t site_controlling_entity(const world_sitest &site)
{
    for (const entity_site_linkst *link : site.entity_links)
        if ((link->flags & 1) && link->second_value == 0 && link->third_value == -1) return link->entity_id;
    return -1;
}

journey_remarkst journey_arrival_remark(const agreementst &agreement, int32_t figure_id, int32_t x, int32_t y,
                                        const journey_site_lookup &sites)
{
    // Details are visited in id order and the first one that yields a code ends the search, so at
    // most one remark comes back.
    for (const agreement_detailst *d : agreement.details) {
        if (d->type != 0 || !d->payload) continue;
        // A type 0 payload is made with eight values, so the JOURNEY_ indexes need no size check.
        const std::vector<int32_t> &v = d->payload->values;
        int32_t code = -1;
        // Sub-kind 0 depends only on who controls the site now; neither the position nor the
        // figure matters. A site that can't be found gives no remark.
        if (v[JOURNEY_SUB_KIND] == 0) {
            const world_sitest *site = sites(v[JOURNEY_SITE_ID]);
            if (site && site_controlling_entity(*site) != v[JOURNEY_ENTITY_ID]) code = 34;
        } else if (v[JOURNEY_SUB_KIND] == 2 && v[JOURNEY_SITE_ID] != -1 && v[JOURNEY_FIGURE_ID] == figure_id) {
            const world_sitest *site = sites(v[JOURNEY_SITE_ID]);
            // Travel units are brought down to the site's tiles, three units to a tile, and both
            // edges count as inside: x of 30, 31 or 32 all give tile 10.
            int32_t ex = x / 3, ey = y / 3;
            if (site && ex >= site->global_x1 && ex <= site->global_x2 && ey >= site->global_y1 &&
                ey <= site->global_y2)
                code = 33;
        }
        if (code != -1) return {code, d->id, v[JOURNEY_REMARK_ARGUMENT]};
    }
    return {};
}

journey_remarkst journey_progress_remark(const agreementst &agreement, int32_t figure_id, int32_t x, int32_t y,
                                         int32_t year, int32_t season_count, const journey_site_lookup &sites)
{
    for (const agreement_detailst *d : agreement.details) {
        if (d->type != 0 || !d->payload) continue;
        const std::vector<int32_t> &v = d->payload->values;
        int32_t code = -1;
        if (v[JOURNEY_SUB_KIND] == 0) {
            const world_sitest *site = sites(v[JOURNEY_SITE_ID]);
            // The site's tiles are scaled up to travel units here. Tiles 10 to 12 cover units 30
            // to 38, the + 2 taking in the last tile's three units, so x of 29 or 39 is outside.
            if (site && (x < 3 * site->global_x1 || x > 3 * site->global_x2 + 2 || y < 3 * site->global_y1 ||
                         y > 3 * site->global_y2 + 2))
                code = 35;
        } else if (v[JOURNEY_SUB_KIND] == 2 && v[JOURNEY_SITE_ID] != -1 && v[JOURNEY_FIGURE_ID] == figure_id) {
            if (const world_sitest *site = sites(v[JOURNEY_SITE_ID])) {
                // The middle unit of the site's middle tile: tiles 10 to 12 give 3 * 11 + 1 = 34.
                int64_t cx = 3 * ((site->global_x1 + site->global_x2) / 2) + 1;
                int64_t cy = 3 * ((site->global_y1 + site->global_y2) / 2) + 1;
                int64_t d0x = std::llabs(cx - agreement.start_x), d0y = std::llabs(cy - agreement.start_y);
                int64_t dx = std::llabs(cx - x), dy = std::llabs(cy - y);
                // Each axis is judged alone: being 192 units, or four world squares, farther off
                // than at the start on either one is enough. This comes before the progress test,
                // so it holds whatever time has passed.
                if (dx >= d0x + 192 || dy >= d0y + 192) {
                    code = 32;
                } else {
                    // A year counts 403200 ticks. Widening the year before subtracting keeps the
                    // product from overflowing 32 bits. From year 5, tick 400000 to year 6, tick
                    // 2400 is 403200 + 2400 - 400000 = 5600 ticks, so e is 4.
                    int64_t elapsed = ((int64_t)year - d->start_year) * 403200 + season_count - d->start_tick;
                    int64_t e = elapsed / 1200;
                    if (e > 0) {
                        // The party is expected to close 288 units per full 1200 ticks, and none
                        // before the first has passed. From 600 and 800 units off the distance is
                        // 1000; after two periods 424 should remain, so being 500 away gives code
                        // 31. After four the sum is -152, the expected distance becomes 0, and any
                        // whole distance left gives code 30.
                        int64_t unclamped = whole_root(d0x * d0x + d0y * d0y) - 288 * e;
                        int64_t expected = unclamped > 0 ? unclamped : 0;
                        int64_t actual = whole_root(dx * dx + dy * dy);
                        if (expected < actual) code = unclamped > 0 ? 31 : 30;
                    }
                }
            }
        } else if (v[JOURNEY_SUB_KIND] == 42) {
            // For this sub-kind the site and entity places hold a year and a tick. The remark
            // comes from 25200 ticks on, a sixteenth of a year.
            int64_t elapsed = ((int64_t)year - v[JOURNEY_SITE_ID]) * 403200 + season_count - v[JOURNEY_ENTITY_ID];
            if (elapsed > 25199) code = 52;
        }
        if (code != -1) return {code, d->id, v[JOURNEY_REMARK_ARGUMENT]};
    }
    return {};
}

void journey_remark_text(std::string &text, int32_t code, const agreementst *agreement, int32_t detail_id,
                         const journey_site_lookup &sites)
{
    switch (code) {
    case 30: text = "We should have made it there by now."; return;
    case 31: text = "We should be making better progress."; return;
    case 32: text = "We are going the wrong way."; return;
    case 33:
    case 40: text = "We have arrived at our destination."; return;
    case 34: text = "The oppressor has been overthrown!"; return;
    case 52: text = "We haven't performed for some time."; return;
    case 35: {
        const agreement_detailst *d =
            agreement ? get_from_global_id_vector(detail_id, agreement->details) : nullptr;
        // Only a sub-kind 0 journey names its site. If that site can't be found the text stays as
        // it was; the general line below is for a missing agreement or detail, or another kind of
        // detail.
        if (d && d->type == 0 && d->payload && d->payload->values[JOURNEY_SUB_KIND] == 0) {
            if (const world_sitest *site = sites(d->payload->values[JOURNEY_SITE_ID])) {
                std::string name;
                site->name.get_translated_name(name, true, false);
                text = "We must not abandon " + name + "!";
            }
            return;
        }
        text = "We must go back.";
        return;
    }
    default: return;
    }
}
