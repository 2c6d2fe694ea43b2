/*
 * Rebuilds the list of orderable job kinds as task records. build_job_kind_list checks that the
 * civilisation and group exist, frees the old rows, then runs the passes of job_rows_buildst in a
 * fixed order: gathering and processing, each metal, the hard materials, the soft ones. Each pass
 * goes through small helpers that end in add(), which appends one record, so the order of the
 * calls is the order of the rows. The civilisation's lists say which item subtypes are considered,
 * and flags on definitions and materials decide which of them get a row.
 */
#include "keepstead/job_kind_rows.h"

#include <initializer_list>

#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "defs/material_vocab.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "keepstead/task_chooser.h"
#include "objects/building_placement.h"
#include "objects/item.h"
#include "objects/item_material_fit.h"
#include "objects/job_item.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

// Material categories of the rows.
constexpr int32_t CAT_PLANT = 1, CAT_WOOD = 2, CAT_CLOTH = 4, CAT_SILK = 8, CAT_LEATHER = 16, CAT_BONE = 32,
                  CAT_SHELL = 64, CAT_TOOTH = 512, CAT_HORN = 1024, CAT_PEARL = 2048, CAT_YARN = 4096,
                  CAT_SPINNING = 8192;
// Item categories of the encrusting rows: finished goods, furniture, ammunition.
constexpr int32_t ENCRUST_TARGETS[3] = {1024, 4, 64};
constexpr int16_t MAT_STONE = 0, MAT_GREEN_GLASS = 3, MAT_CLEAR_GLASS = 4, MAT_CRYSTAL_GLASS = 5;
constexpr int16_t JOB_MAKE_WEAPON = 96, JOB_MAKE_TOOL = 216, JOB_MAKE_AMMO = 129, JOB_MAKE_SHIELD = 118,
                  JOB_MAKE_TRAP_COMPONENT = 140, JOB_MAKE_SIEGE_AMMO = 134;
// The body armour, legwear, gloves, helm and shoes jobs, with the
// civilisation's list of each kind.
constexpr int16_t WEAR_JOBS[5] = {100, 102, 116, 101, 117};

// One row before it becomes a task_record. Callers fill it with brace lists in declaration order,
// so a new field belongs at the end or the existing lists would set the wrong members. Fields left
// out keep -1, 0 or null, meaning the row does not narrow that detail.
struct job_rowst {
    int16_t job = -1;
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    int16_t subtype = -1;
    int32_t material_category = 0;
    int32_t item_category = 0;
    const char *reaction = nullptr;
};

// Appends to a caller's vector and reads one civilisation, both by reference, so the two must
// outlive the builder. It does not clear the vector; build_job_kind_list does that first.
struct job_rows_buildst {
    std::vector<task_record *> &rows;
    const historical_entityst &civ;
    const itemdef_handlerst &defs = world.raws.itemdefs;

    void add(const job_rowst &r)
    {
        // The vector holds the record as a raw pointer and owns it from here on; the next rebuild
        // frees it through delete_task_record.
        auto *row = new task_record();
        row->job_type = r.job;
        row->mat_type = r.mat_type;
        row->mat_index = r.mat_index;
        row->item_subtype = r.subtype;
        // The item category goes into word 0 and the material category into word 2. Word 1 is not
        // written here.
        row->detail_words[0] = r.item_category;
        row->detail_words[2] = r.material_category;
        if (r.reaction) row->reaction_name = r.reaction;
        rows.push_back(row);
    }
    void plain(std::initializer_list<int16_t> jobs, int16_t mat_type = -1, int32_t mat_index = -1,
               int32_t category = 0)
    {
        // Several jobs share one material here: plain({131, 132}, -1, -1, CAT_LEATHER) gives two
        // rows, both with material category 16.
        for (int16_t job : jobs) add({job, mat_type, mat_index, -1, category});
    }
    void categories(int16_t job, std::initializer_list<int32_t> list)
    {
        // The reverse of plain(): one job repeated, with a row for each material category in the
        // list.
        for (int32_t c : list) add({job, -1, -1, -1, c});
    }

    template <typename T>
    static const T *def_at(const std::vector<itemdefst *> &list, int16_t index)
    {
        // Gives null for a negative or too large index, for an empty slot and for a definition of
        // another class, so callers need only one test.
        return index >= 0 && size_t(index) < list.size() ? dynamic_cast<const T *>(list[size_t(index)]) : nullptr;
    }
    static const armor_properties *wear_props(const itemdefst *d)
    {
        // The armour properties sit in separate definition classes, so each class is tried in
        // turn. A definition that matches none gives null, and wear() then skips the piece.
        if (const auto *a = dynamic_cast<const itemdef_armorst *>(d)) return &a->props;
        if (const auto *a = dynamic_cast<const itemdef_pantsst *>(d)) return &a->props;
        if (const auto *a = dynamic_cast<const itemdef_handwearst *>(d)) return &a->props;
        if (const auto *a = dynamic_cast<const itemdef_helmst *>(d)) return &a->props;
        return nullptr;
    }
    const std::vector<int16_t> &wear_list(int32_t kind) const
    {
        // The kind runs from 0 to 4 and must mean the same here, in wear_defs and in WEAR_JOBS:
        // kind 1 is pants in both lists and job 102. Changing the order in one place would pair
        // pieces with the wrong job. The kind is not range-checked.
        const std::vector<int16_t> *lists[5] = {&civ.armor_types, &civ.pants_types, &civ.gloves_types,
                                                &civ.helm_types, &civ.shoes_types};
        return *lists[kind];
    }
    const std::vector<itemdefst *> &wear_defs(int32_t kind) const
    {
        const std::vector<itemdefst *> *lists[5] = {&defs.armor, &defs.pants, &defs.gloves, &defs.helms, &defs.shoes};
        return *lists[kind];
    }
    // The rows of the wear kinds `first`..`last` for every piece that `fits`.
    template <typename F>
    void wear(int32_t first, int32_t last, int16_t mat_type, int32_t mat_index, int32_t category, F fits)
    {
        for (int32_t kind = first; kind <= last; ++kind)
            for (int16_t piece : wear_list(kind)) {
                // Piece numbers come from the civilisation and index the definitions of the same
                // kind; a number outside that list is skipped before it is used.
                if (piece < 0 || size_t(piece) >= wear_defs(kind).size()) continue;
                const armor_properties *props = wear_props(wear_defs(kind)[size_t(piece)]);
                if (props && fits(props->flags)) add({WEAR_JOBS[kind], mat_type, mat_index, piece, category});
            }
    }
    static auto has(int32_t flag)
    {
        // The flag is captured by value because the returned test is used after this call has
        // ended.
        return [flag](const flagarrayst &f) { return f.is_set(flag); };
    }

    // Weapons by whether they shoot: `ranged` true for those with an
    // ammunition class.
    void weapons(bool ranged, int16_t mat_type, int32_t mat_index, int32_t category)
    {
        // An empty ammo_token marks a weapon that does not shoot. With ranged false such a weapon
        // gives true != false and is added; one with a token gives false != false and is left out.
        // With ranged true the two swap.
        for (int16_t w : civ.weapon_types)
            if (const auto *d = def_at<itemdef_weaponst>(defs.weapons, w))
                if (d->ammo_token.empty() != ranged) add({JOB_MAKE_WEAPON, mat_type, mat_index, w, category});
    }
    // Tools not left unfinished that pass `fits`.
    template <typename F>
    void tools(int16_t mat_type, int32_t mat_index, int32_t category, F fits)
    {
        // The test receives the definition and its subtype number, because metal() decides by
        // number and material while the other callers read the definition's flags.
        for (int16_t t : civ.tool_types)
            if (const auto *d = def_at<itemdef_toolst>(defs.tools, t))
                if (!d->flags.is_set(ITEMDEF_TOOL_FLAG_INCOMPLETE_ITEM) && fits(*d, t))
                    add({JOB_MAKE_TOOL, mat_type, mat_index, t, category});
    }
    void tools_with(int32_t flag, int16_t mat_type, int32_t mat_index, int32_t category)
    {
        tools(mat_type, mat_index, category, [flag](const itemdef_toolst &d, int16_t) { return d.flags.is_set(flag); });
    }
    void trap_components(int32_t flag, int16_t mat_type, int32_t mat_index, int32_t category)
    {
        for (int16_t c : civ.trapcomp_types)
            if (const auto *d = def_at<itemdef_trapcompst>(defs.trapcomps, c))
                if (d->trapcomp_flags.is_set(flag)) add({JOB_MAKE_TRAP_COMPONENT, mat_type, mat_index, c, category});
    }
    void each_of(int16_t job, const std::vector<int16_t> &list, int16_t mat_type, int32_t mat_index, int32_t category)
    {
        // Takes every subtype in the list without looking up its definition, so it suits lists
        // whose entries all qualify for the material.
        for (int16_t s : list) add({job, mat_type, mat_index, s, category});
    }

    void gathering_and_processing();
    void metal(int32_t k, const inorganic_rawst &raw);
    void hard_material_passes();
    void soft_material_passes();
};

bool any_web_thread()
{
    // One web thread is enough, so the search stops at the first. A missing thread list counts as
    // none, and job 14 then gets no row.
    if (const std::vector<itemst *> *threads = world.items.list(item_type_list_number(ITEM_TYPE_THREAD)))
        for (const itemst *item : *threads)
            if (item && (item->flags & ITEM_FLAG_WEB)) return true;
    return false;
}

void job_rows_buildst::gathering_and_processing()
{
    if (any_web_thread()) plain({14});
    plain({24, 217, 33, 34});
    const std::vector<inorganic_rawst *> &inorganics = world.raws.inorganics.inorganics;
    // Counts down so that later inorganics come first: three entries are visited as 2, 1, 0. The
    // test runs before the decrement takes effect in the body, so an empty list is not entered and
    // the unsigned index is not used after wrapping.
    for (size_t i = inorganics.size(); i-- > 0;) {
        const inorganic_rawst *raw = inorganics[i];
        if (!raw) continue;
        // Material type 0 with the entry's own index names this one inorganic. An entry with both
        // flags gets a row for job 89 and then one for job 91.
        if (raw->flags.is_set(INORGANIC_SMELTABLE)) plain({89}, 0, int32_t(i));
        if (raw->flags.is_set(INORGANIC_THREADABLE)) plain({91}, 0, int32_t(i));
    }
    plain({84});
    // Three rows that differ only in item category: 1024, 4 and 64. Jobs 87 and 145 below are
    // spread the same way.
    for (int32_t target : ENCRUST_TARGETS) add({86, -1, -1, -1, 0, target});
    plain({85});
    for (int32_t target : ENCRUST_TARGETS) add({87, -1, -1, -1, 0, target});
    plain({111});
    for (int32_t target : ENCRUST_TARGETS) add({145, -1, -1, -1, 0, target});
    plain({190, 191, 244, 243});
    categories(192, {CAT_CLOTH, CAT_SILK, CAT_YARN, CAT_LEATHER});
    categories(130, {CAT_BONE, CAT_SHELL, CAT_TOOTH, CAT_HORN, CAT_PEARL});
    plain({128, 104, 106, 187, 189});
    // For job 114 the material type field carries the meal number 2, 3 or 4 rather than a
    // material.
    for (int16_t meal : {int16_t(2), int16_t(3), int16_t(4)}) plain({114}, meal);
    categories(115, {CAT_PLANT, CAT_SILK, CAT_YARN});
    plain({149, 150, 151, 105, 109, 108, 212});
    categories(213, {CAT_SPINNING});
    plain({186, 110, 112, 113, 184, 185});
    // Reaction rows all share job 209 and are told apart by the reaction's code. The availability
    // test takes the index, so empty slots are skipped without renumbering the rest.
    const std::vector<reactionst *> &reactions = world.raws.reactions.reactions;
    for (size_t k = 0; k < reactions.size(); ++k)
        if (reactions[k] && reaction_available_to_player(int32_t(k)))
            add({209, -1, -1, -1, 0, 0, reactions[k]->code.c_str()});
}

void job_rows_buildst::metal(int32_t k, const inorganic_rawst &raw)
{
    // The material's own flags open each group of rows below, and k travels along as the material
    // index, so every row names this exact metal. Job 103 and the tools are offered without asking
    // those flags.
    const flagarrayst &f = raw.material.flags;
    plain({103}, 0, k);
    if (f.is_set(MATERIAL_FLAG_ITEMS_WEAPON)) {
        weapons(false, 0, k, 0);
        plain({133}, 0, k);
        trap_components(ITEMDEF_TRAPCOMP_FLAG_METAL, 0, k, 0);
        each_of(JOB_MAKE_SIEGE_AMMO, civ.siege_ammo_types, 0, k, 0);
    }
    // Shooting weapons have a flag of their own, so a metal may give melee weapons, shooting
    // weapons, both or neither.
    if (f.is_set(MATERIAL_FLAG_ITEMS_WEAPON_RANGED)) weapons(true, 0, k, 0);
    if (f.is_set(MATERIAL_FLAG_ITEMS_DIGGER)) each_of(JOB_MAKE_WEAPON, civ.digger_types, 0, k, 0);
    if (f.is_set(MATERIAL_FLAG_ITEMS_AMMO)) each_of(JOB_MAKE_AMMO, civ.ammo_types, 0, k, 0);
    if (f.is_set(MATERIAL_FLAG_ITEMS_ANVIL)) plain({97}, 0, k);
    if (f.is_set(MATERIAL_FLAG_ITEMS_ARMOR)) {
        wear(0, 4, 0, k, 0, has(ARMOR_PROPERTY_FLAG_MAT_METAL));
        each_of(JOB_MAKE_SHIELD, civ.shield_types, 0, k, 0);
    }
    // Leaves out pieces flagged for metal, because the armour group above already lists those. A
    // metal with both the armour and the soft flag therefore gets no piece twice.
    if (f.is_set(MATERIAL_FLAG_ITEMS_SOFT))
        wear(0, 4, 0, k, 0, [](const flagarrayst &p) {
            return (p.is_set(ARMOR_PROPERTY_FLAG_MAT_SOFT) || p.is_set(ARMOR_PROPERTY_FLAG_MAT_HARD)) &&
                   !p.is_set(ARMOR_PROPERTY_FLAG_MAT_METAL);
        });
    // Each tool is checked against this exact metal by item_kind_allows_material, instead of by a
    // material flag on the tool as in the later passes.
    tools(0, k, 0, [k](const itemdef_toolst &, int16_t t) { return item_kind_allows_material(ITEM_TYPE_TOOL, t, 0, k); });
    if (f.is_set(MATERIAL_FLAG_ITEMS_HARD))
        plain({67, 68, 198, 199, 70, 71, 72, 203, 204, 76, 77, 78, 122, 123, 79, 80, 124, 125, 126, 75, 193, 119, 83,
               73, 121, 120, 82, 230, 231, 232, 233, 234, 235, 236, 237, 139},
              0, k);
    if (f.is_set(MATERIAL_FLAG_ITEMS_SOFT)) plain({131, 132, 98, 99, 245}, 0, k);
}

void job_rows_buildst::hard_material_passes()
{
    // Wood and bone weapons and tools; stone weapons.
    weapons(true, -1, -1, CAT_WOOD);
    each_of(JOB_MAKE_WEAPON, civ.training_weapon_types, -1, -1, CAT_WOOD);
    weapons(true, -1, -1, CAT_BONE);
    tools_with(ITEMDEF_TOOL_FLAG_BONE_MAT, -1, -1, CAT_BONE);
    // Stone shares material type 0 with the metal rows; the index tells them apart, being k for
    // one metal and -1 here for no particular stone. Only weapons flagged as possible in stone
    // qualify.
    for (int16_t w : civ.weapon_types)
        if (const auto *d = def_at<itemdef_weaponst>(defs.weapons, w))
            if (d->weapon_flags.is_set(ITEMDEF_WEAPON_FLAG_CAN_STONE)) add({JOB_MAKE_WEAPON, MAT_STONE, -1, w, 0});

    // Furniture and the rest in wood, stone and the three glasses.
    enum pass_kind { WOOD, STONE, GLASS };
    struct passst {
        pass_kind kind;
        int16_t mat_type;
        int32_t category;
    };
    // Runs the whole block once per material, so all wooden rows come before the stone rows, and
    // those before each glass. Wood is expressed by its category with material type -1, while
    // stone and glass use the material type with category 0.
    for (const passst &p : {passst{WOOD, -1, CAT_WOOD}, passst{STONE, MAT_STONE, 0}, passst{GLASS, MAT_GREEN_GLASS, 0},
                            passst{GLASS, MAT_CLEAR_GLASS, 0}, passst{GLASS, MAT_CRYSTAL_GLASS, 0}}) {
        plain({67, 68, 198, 199, 70, 71, 72, 76, 77, 78, 122}, p.mat_type, -1, p.category);
        // A tool flagged as hard appears in all five passes, and one with only its own material's
        // flag appears just there: a glass-only tool gets three rows, one per glass. A tool with
        // both flags still gets a single row per pass.
        const int32_t own = p.kind == WOOD ? ITEMDEF_TOOL_FLAG_WOOD_MAT
                            : p.kind == STONE ? ITEMDEF_TOOL_FLAG_STONE_MAT
                                              : ITEMDEF_TOOL_FLAG_GLASS_MAT;
        tools(p.mat_type, -1, p.category, [own](const itemdef_toolst &d, int16_t) {
            return d.flags.is_set(ITEMDEF_TOOL_FLAG_HARD_MAT) || d.flags.is_set(own);
        });
        plain({123}, p.mat_type, -1, p.category);
        if (p.kind == STONE) plain({201, 202, 210}, p.mat_type);
        if (p.kind != WOOD) plain({79}, p.mat_type, -1, p.category);
        plain({80}, p.mat_type, -1, p.category);
        if (p.kind == WOOD) plain({203, 204, 124, 125, 126, 75}, p.mat_type, -1, p.category);
        // Stone gets no trap components. Glass takes the components flagged for metal, the same
        // selection metal() makes, while wood has a flag of its own.
        if (p.kind != STONE) {
            plain({119, 193}, p.mat_type, -1, p.category);
            trap_components(p.kind == WOOD ? ITEMDEF_TRAPCOMP_FLAG_WOOD : ITEMDEF_TRAPCOMP_FLAG_METAL, p.mat_type, -1,
                            p.category);
        }
    }
    plain({69}, -1, -1, CAT_WOOD);
    for (int16_t glass : {MAT_GREEN_GLASS, MAT_CLEAR_GLASS, MAT_CRYSTAL_GLASS}) plain({127}, glass);
    plain({139}, MAT_STONE);
    each_of(JOB_MAKE_SIEGE_AMMO, civ.siege_ammo_types, -1, -1, CAT_WOOD);
    for (int16_t glass : {MAT_GREEN_GLASS, MAT_CLEAR_GLASS, MAT_CRYSTAL_GLASS}) plain({81}, glass);
    plain({131, 132}, -1, -1, CAT_LEATHER);
}

void job_rows_buildst::soft_material_passes()
{
    for (int32_t category : {CAT_CLOTH, CAT_SILK, CAT_YARN}) {
        wear(0, 3, -1, -1, category, has(ARMOR_PROPERTY_FLAG_MAT_SOFT));
        wear(4, 4, -1, -1, category, has(ARMOR_PROPERTY_FLAG_MAT_SOFT));
        // Each thread category reads a different tool flag, and yarn adds no tools.
        if (category == CAT_CLOTH) tools_with(ITEMDEF_TOOL_FLAG_THREAD_PLANT_MAT, -1, -1, category);
        if (category == CAT_SILK) tools_with(ITEMDEF_TOOL_FLAG_SILK_MAT, -1, -1, category);
    }
    wear(0, 4, -1, -1, CAT_LEATHER, has(ARMOR_PROPERTY_FLAG_MAT_LEATHER));
    tools_with(ITEMDEF_TOOL_FLAG_LEATHER_MAT, -1, -1, CAT_LEATHER);

    // Containers: boxes, bags, flasks and chains, by material.
    struct containerst {
        int16_t mat_type;
        int32_t category;
        bool box, bag, flask, chain;
    };
    for (const containerst &c : {containerst{-1, CAT_WOOD, true, false, false, false},
                                 containerst{MAT_STONE, 0, true, false, false, false},
                                 containerst{MAT_GREEN_GLASS, 0, true, false, true, false},
                                 containerst{MAT_CLEAR_GLASS, 0, true, false, true, false},
                                 containerst{MAT_CRYSTAL_GLASS, 0, true, false, true, false},
                                 containerst{-1, CAT_CLOTH, false, true, false, true},
                                 containerst{-1, CAT_LEATHER, false, true, true, false},
                                 containerst{-1, CAT_SILK, false, true, false, true},
                                 containerst{-1, CAT_YARN, false, true, false, true}}) {
        if (c.box) plain({73}, c.mat_type, -1, c.category);
        if (c.bag) plain({74}, c.mat_type, -1, c.category);
        if (c.flask) plain({121}, c.mat_type, -1, c.category);
        if (c.chain) plain({120}, c.mat_type, -1, c.category);
    }

    // Crafts; crowns, figurines, rings and large gems from stone and the
    // carvable categories, sceptres from fewer.
    constexpr int32_t CARVED = CAT_WOOD | CAT_BONE | CAT_SHELL | CAT_TOOTH | CAT_HORN | CAT_PEARL;  // 3682
    constexpr int32_t SCEPTRE = CAT_WOOD | CAT_BONE | CAT_TOOTH | CAT_HORN;                         // 1570
    struct craftst {
        int16_t mat_type;
        int32_t category;
    };
    for (const craftst &c : {craftst{-1, CAT_WOOD}, craftst{MAT_STONE, 0}, craftst{-1, CAT_CLOTH},
                             craftst{-1, CAT_LEATHER}, craftst{-1, CAT_SHELL}, craftst{-1, CAT_BONE},
                             craftst{-1, CAT_SILK}, craftst{-1, CAT_TOOTH}, craftst{-1, CAT_HORN},
                             craftst{-1, CAT_PEARL}, craftst{-1, CAT_YARN}}) {
        // Stone has category 0 and would fail both bit tests below, so it is admitted by name.
        // Shell is 64: it is in 3682 but not in 1570, so it gets the four carved jobs without job
        // 232. Cloth is 4, in neither, and gets only the first four jobs.
        const bool stone = c.mat_type == MAT_STONE;
        plain({82, 231, 236, 235}, c.mat_type, -1, c.category);
        if (stone || (c.category & CARVED)) plain({233, 230, 234, 237}, c.mat_type, -1, c.category);
        if (stone || (c.category & SCEPTRE)) plain({232}, c.mat_type, -1, c.category);
    }
    plain({98, 99, 245}, -1, -1, CAT_WOOD);
    each_of(JOB_MAKE_AMMO, civ.ammo_types, -1, -1, CAT_WOOD);
    each_of(JOB_MAKE_AMMO, civ.ammo_types, -1, -1, CAT_BONE);
    // Bone and shell each read their own armour flag, barred for bone and scaled for shell, so a
    // piece with only one of the flags appears in one material only.
    wear(0, 4, -1, -1, CAT_BONE, has(ARMOR_PROPERTY_FLAG_MAT_BARRED));
    wear(0, 4, -1, -1, CAT_SHELL, has(ARMOR_PROPERTY_FLAG_MAT_SCALED));
    tools_with(ITEMDEF_TOOL_FLAG_SHELL_MAT, -1, -1, CAT_SHELL);
    each_of(JOB_MAKE_SHIELD, civ.shield_types, -1, -1, CAT_WOOD);
    each_of(JOB_MAKE_SHIELD, civ.shield_types, -1, -1, CAT_LEATHER);
}

} // namespace

void build_job_kind_list(std::vector<task_record *> &rows)
{
    const historical_entityst *civ = get_entity_by_id(world.entities, plotinfo.civ_id);
    // This test must stay ahead of the deletion, since returning here promises the caller an
    // untouched list.
    if (!civ || !get_entity_by_id(world.entities, plotinfo.group_id)) return;
    for (task_record *row : rows) delete_task_record(row);
    rows.clear();
    job_rows_buildst build{rows, *civ};
    build.gathering_and_processing();
    const std::vector<inorganic_rawst *> &inorganics = world.raws.inorganics.inorganics;
    // Metals are taken in rising index order, unlike the falling order of the smelting rows. Each
    // metal's rows stay together, as metal() adds all of them before the next begins.
    for (size_t k = 0; k < inorganics.size(); ++k)
        if (inorganics[k] && inorganics[k]->material.flags.is_set(MATERIAL_FLAG_IS_METAL))
            build.metal(int32_t(k), *inorganics[k]);
    build.plain({205});
    build.hard_material_passes();
    build.soft_material_passes();
    build.plain({90});
}
