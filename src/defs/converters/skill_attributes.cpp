#include "defs/converters/skill_attributes.h"

#include <iterator>

#include "defs/attributes.h"
#include "defs/skills.h"

namespace {

constexpr int8_t XX = -1;  // none
constexpr int8_t ST = PHYSICAL_ATTRIBUTE_STRENGTH, AG = PHYSICAL_ATTRIBUTE_AGILITY,
                 TO = PHYSICAL_ATTRIBUTE_TOUGHNESS, EN = PHYSICAL_ATTRIBUTE_ENDURANCE;
constexpr int8_t AN = MENTAL_ATTRIBUTE_ANALYTICAL_ABILITY, FO = MENTAL_ATTRIBUTE_FOCUS,
                 WI = MENTAL_ATTRIBUTE_WILLPOWER, CR = MENTAL_ATTRIBUTE_CREATIVITY,
                 IN = MENTAL_ATTRIBUTE_INTUITION, PA = MENTAL_ATTRIBUTE_PATIENCE, ME = MENTAL_ATTRIBUTE_MEMORY,
                 LI = MENTAL_ATTRIBUTE_LINGUISTIC_ABILITY, SP = MENTAL_ATTRIBUTE_SPATIAL_SENSE,
                 MU = MENTAL_ATTRIBUTE_MUSICALITY, KI = MENTAL_ATTRIBUTE_KINESTHETIC_SENSE,
                 EM = MENTAL_ATTRIBUTE_EMPATHY, SO = MENTAL_ATTRIBUTE_SOCIAL_AWARENESS;

// Per skill: physical main and two minors, mental main and two minors.
constexpr int8_t SKILL_ATTRIBUTES[][6] = {
    /*   0 Mining */ {ST, TO, EN, KI, SP, WI},
    /*   1 Woodcutting */ {ST, AG, EN, KI, SP, WI},
    /*   2 Carpentry */ {ST, AG, XX, KI, SP, CR},
    /*   3 Engraving */ {AG, XX, XX, KI, SP, CR},
    /*   4 Masonry */ {ST, AG, EN, KI, SP, CR},
    /*   5 Animal Training */ {AG, TO, EN, EM, PA, IN},
    /*   6 Animal Caretaking */ {AG, XX, XX, AN, ME, EM},
    /*   7 Fish Dissection */ {AG, XX, XX, KI, XX, XX},
    /*   8 Animal Dissection */ {AG, XX, XX, KI, XX, XX},
    /*   9 Fish Cleaning */ {AG, EN, XX, KI, XX, XX},
    /*  10 Butchery */ {ST, AG, EN, KI, XX, XX},
    /*  11 Trapping */ {AG, XX, XX, AN, CR, SP},
    /*  12 Tanning */ {AG, XX, XX, KI, XX, XX},
    /*  13 Weaving */ {AG, XX, XX, KI, SP, CR},
    /*  14 Brewing */ {ST, AG, XX, KI, XX, XX},
    /*  15 Clothes Making */ {AG, XX, XX, KI, SP, CR},
    /*  16 Milling */ {ST, AG, EN, KI, XX, XX},
    /*  17 Threshing */ {AG, ST, EN, KI, XX, XX},
    /*  18 Cheesemaking */ {AG, ST, EN, KI, AN, CR},
    /*  19 Milking */ {ST, AG, EN, KI, XX, XX},
    /*  20 Cooking */ {AG, XX, XX, KI, AN, CR},
    /*  21 Growing */ {ST, AG, EN, KI, XX, XX},
    /*  22 Herbalism */ {AG, XX, XX, KI, ME, XX},
    /*  23 Fishing */ {AG, ST, XX, FO, PA, KI},
    /*  24 Furnace Operation */ {ST, TO, EN, KI, AN, XX},
    /*  25 Strand Extraction */ {AG, ST, EN, KI, AN, XX},
    /*  26 Weaponsmithing */ {ST, AG, EN, KI, SP, CR},
    /*  27 Armorsmithing */ {ST, AG, EN, KI, SP, CR},
    /*  28 Metalsmithing */ {ST, AG, EN, KI, SP, CR},
    /*  29 Gem Cutting */ {AG, XX, XX, KI, SP, AN},
    /*  30 Gem Setting */ {AG, XX, XX, KI, SP, CR},
    /*  31 Woodcrafting */ {AG, XX, XX, KI, SP, CR},
    /*  32 Stone Crafting */ {AG, XX, XX, KI, SP, CR},
    /*  33 Metal Crafting */ {ST, AG, EN, KI, SP, CR},
    /*  34 Glassmaking */ {ST, AG, EN, KI, SP, CR},
    /*  35 Leatherworking */ {ST, AG, EN, KI, SP, CR},
    /*  36 Bone Carving */ {AG, XX, XX, KI, SP, CR},
    /*  37 Axe */ {ST, AG, TO, KI, WI, SP},
    /*  38 Sword */ {ST, AG, TO, KI, WI, SP},
    /*  39 Knife */ {AG, ST, TO, KI, WI, SP},
    /*  40 Mace */ {ST, AG, TO, KI, WI, SP},
    /*  41 Hammer */ {ST, AG, TO, KI, WI, SP},
    /*  42 Spear */ {ST, AG, TO, KI, WI, SP},
    /*  43 Crossbow */ {AG, XX, XX, SP, KI, FO},
    /*  44 Shield */ {ST, AG, TO, KI, WI, SP},
    /*  45 Armor */ {ST, TO, EN, KI, WI, XX},
    /*  46 Siege Engineering */ {ST, AG, EN, AN, CR, SP},
    /*  47 Siege Operation */ {ST, TO, EN, SP, AN, FO},
    /*  48 Bowmaking */ {AG, XX, XX, KI, SP, CR},
    /*  49 Pike */ {ST, AG, TO, KI, WI, SP},
    /*  50 Lash */ {AG, ST, TO, KI, WI, SP},
    /*  51 Bow */ {AG, XX, XX, SP, KI, FO},
    /*  52 Blowgun */ {AG, XX, XX, SP, KI, FO},
    /*  53 Throwing */ {ST, AG, TO, SP, KI, WI},
    /*  54 Machinery */ {AG, ST, EN, AN, CR, SP},
    /*  55 Nature */ {EN, AG, TO, EM, WI, FO},
    /*  56 Ambush */ {AG, XX, XX, SP, KI, FO},
    /*  57 Wound Dressing */ {AG, XX, XX, KI, SP, EM},
    /*  58 Diagnostics */ {XX, XX, XX, AN, ME, IN},
    /*  59 Surgery */ {AG, XX, XX, KI, SP, FO},
    /*  60 Bone Setting */ {AG, ST, XX, KI, SP, FO},
    /*  61 Suturing */ {AG, XX, XX, KI, SP, FO},
    /*  62 Crutch-walking */ {AG, EN, XX, KI, SP, WI},
    /*  63 Wood Burning */ {ST, TO, EN, KI, XX, XX},
    /*  64 Lye Making */ {ST, TO, EN, KI, XX, XX},
    /*  65 Soap Making */ {ST, TO, EN, KI, XX, XX},
    /*  66 Potash Making */ {ST, TO, EN, KI, XX, XX},
    /*  67 Dyeing */ {ST, AG, EN, KI, XX, XX},
    /*  68 Pump Operation */ {ST, TO, EN, KI, WI, XX},
    /*  69 Swimming */ {ST, AG, EN, KI, SP, WI},
    /*  70 Persuasion */ {XX, XX, XX, LI, SO, EM},
    /*  71 Negotiation */ {XX, XX, XX, LI, SO, EM},
    /*  72 Judging Intent */ {XX, XX, XX, EM, SO, IN},
    /*  73 Appraisal */ {XX, XX, XX, AN, ME, IN},
    /*  74 Organization */ {XX, XX, XX, AN, SO, CR},
    /*  75 Record Keeping */ {XX, XX, XX, AN, ME, FO},
    /*  76 Lying */ {XX, XX, XX, LI, SO, CR},
    /*  77 Intimidation */ {ST, AG, XX, LI, KI, XX},
    /*  78 Conversation */ {XX, XX, XX, LI, SO, EM},
    /*  79 Comedy */ {AG, XX, XX, LI, CR, KI},
    /*  80 Flattery */ {XX, XX, XX, LI, SO, EM},
    /*  81 Consoling */ {XX, XX, XX, EM, LI, SO},
    /*  82 Pacification */ {XX, XX, XX, LI, SO, EM},
    /*  83 Tracking */ {XX, XX, XX, AN, IN, SP},
    /*  84 Studying */ {XX, XX, XX, ME, AN, FO},
    /*  85 Concentration */ {XX, XX, XX, FO, PA, WI},
    /*  86 Discipline */ {XX, XX, XX, WI, FO, XX},
    /*  87 Observation */ {XX, XX, XX, SP, FO, IN},
    /*  88 Writing */ {XX, XX, XX, LI, CR, IN},
    /*  89 Prose */ {XX, XX, XX, LI, CR, IN},
    /*  90 Poetry */ {XX, XX, XX, LI, CR, IN},
    /*  91 Reading */ {XX, XX, XX, LI, FO, ME},
    /*  92 Speaking */ {XX, XX, XX, LI, SO, EM},
    /*  93 Coordination */ {AG, XX, XX, KI, SP, XX},
    /*  94 Balance */ {AG, ST, XX, KI, XX, XX},
    /*  95 Leadership */ {XX, XX, XX, EM, SO, LI},
    /*  96 Teaching */ {XX, XX, XX, EM, SO, LI},
    /*  97 Fighting */ {AG, ST, TO, KI, SP, WI},
    /*  98 Archery */ {AG, XX, XX, SP, KI, FO},
    /*  99 Wrestling */ {ST, AG, EN, KI, SP, WI},
    /* 100 Biting */ {ST, TO, EN, KI, SP, WI},
    /* 101 Striking */ {ST, AG, TO, KI, SP, WI},
    /* 102 Kicking */ {ST, AG, TO, KI, SP, WI},
    /* 103 Dodging */ {AG, TO, EN, KI, SP, WI},
    /* 104 Misc. Object */ {ST, AG, TO, KI, SP, WI},
    /* 105 Knapping */ {AG, ST, XX, SP, AN, KI},
    /* 106 Military Tactics */ {XX, XX, XX, AN, CR, IN},
    /* 107 Shearing */ {AG, ST, EN, KI, SP, XX},
    /* 108 Spinning */ {AG, ST, EN, KI, SP, XX},
    /* 109 Pottery */ {AG, XX, XX, KI, SP, CR},
    /* 110 Glazing */ {AG, XX, XX, KI, SP, CR},
    /* 111 Pressing */ {ST, AG, EN, KI, XX, XX},
    /* 112 Beekeeping */ {AG, ST, EN, AN, SP, KI},
    /* 113 Wax Working */ {AG, XX, XX, KI, SP, CR},
    /* 114 Climbing */ {EN, ST, AG, KI, SP, WI},
    /* 115 Gelding */ {ST, AG, EN, KI, XX, XX},
    /* 116 Dance */ {AG, EN, ST, KI, SP, MU},
    /* 117 Music */ {XX, XX, XX, MU, CR, FO},
    /* 118 Singing */ {XX, XX, XX, MU, CR, FO},
    /* 119 Keyboard Instrument */ {AG, XX, XX, MU, CR, FO},
    /* 120 Stringed Instrument */ {AG, XX, XX, MU, CR, FO},
    /* 121 Wind Instrument */ {AG, EN, XX, MU, CR, FO},
    /* 122 Percussion Instrument */ {AG, EN, ST, MU, CR, FO},
    /* 123 Critical Thinking */ {XX, XX, XX, AN, XX, XX},
    /* 124 Logic */ {XX, XX, XX, AN, XX, XX},
    /* 125 Mathematics */ {XX, XX, XX, AN, SP, ME},
    /* 126 Astronomy */ {XX, XX, XX, AN, SP, ME},
    /* 127 Chemistry */ {XX, XX, XX, AN, FO, ME},
    /* 128 Geography */ {XX, XX, XX, SP, AN, ME},
    /* 129 Optics Engineer */ {XX, XX, XX, SP, AN, FO},
    /* 130 Fluid Engineer */ {XX, XX, XX, SP, AN, FO},
    /* 131 Papermaking */ {ST, AG, XX, KI, SP, XX},
    /* 132 Bookbinding */ {AG, XX, XX, SP, KI, XX},
    /* 133 Intrigue */ {XX, XX, XX, SO, IN, CR},
    /* 134 Riding */ {AG, XX, XX, KI, EM, WI},
    /* 135 Stonecutting */ {ST, AG, XX, KI, SP, PA},
    /* 136 Stone Carving */ {AG, ST, XX, KI, SP, CR},
};
static_assert(std::size(SKILL_ATTRIBUTES) == 137);

// Kinds 0 to 21 and again 22 to 43; 44 and 45 fight, 46 shoots.
constexpr int16_t DEMONSTRATION_SKILLS[22] = {
    SKILL_MELEE_COMBAT, SKILL_RANGED_COMBAT, SKILL_WRESTLING, SKILL_BITE, SKILL_GRASP_STRIKE, SKILL_STANCE_STRIKE,
    SKILL_DODGING, SKILL_MISC_WEAPON, SKILL_PIKE, SKILL_WHIP, SKILL_BOW, SKILL_BLOWGUN, SKILL_AXE, SKILL_SWORD,
    SKILL_DAGGER, SKILL_MACE, SKILL_HAMMER, SKILL_SPEAR, SKILL_CROSSBOW, SKILL_SHIELD, SKILL_ARMOR, SKILL_THROW,
};

}  // namespace

void get_skill_attributes(int32_t skill, int32_t &physical_main, int32_t &physical_minor_1,
                          int32_t &physical_minor_2, int32_t &mental_main, int32_t &mental_minor_1,
                          int32_t &mental_minor_2)
{
  const bool known = skill >= 0 && size_t(skill) < std::size(SKILL_ATTRIBUTES);
  const int8_t *a = known ? SKILL_ATTRIBUTES[skill] : nullptr;
  physical_main = a ? a[0] : -1;
  physical_minor_1 = a ? a[1] : -1;
  physical_minor_2 = a ? a[2] : -1;
  mental_main = a ? a[3] : -1;
  mental_minor_1 = a ? a[4] : -1;
  mental_minor_2 = a ? a[5] : -1;
}

int32_t get_demonstration_skill(int32_t kind)
{
  if (kind >= 0 && kind < 44) return DEMONSTRATION_SKILLS[kind % 22];
  if (kind == 44 || kind == 45) return SKILL_MELEE_COMBAT;
  if (kind == 46) return SKILL_RANGED_COMBAT;
  return -1;
}
