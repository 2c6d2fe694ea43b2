"""The vocabulary of the base languages, read by tools/gen_vanilla_defs.py.

SYMBOL_WORDS gives, per language symbol, the words that suit it; a word may
serve several symbols. A word is a noun unless it is listed in ADJECTIVES,
VERBS or PREFIXES. Plural and verb forms follow the regular English rules
unless a table below gives them. Each civilisation speaks its own tongue, whose
spellings are drawn from the sound inventory in PHONOLOGIES with a fixed seed,
so a rerun writes the same words.
"""

SYMBOL_WORDS = {
    # The themes spheres and name builders draw on.
    "AQUATIC": "wave tide shore foam brine current eddy surf pearl shell kelp gull reef harbor wet flood spray ripple deep",
    "ARTIFICE": "craft gear hammer anvil chisel loom wheel forge lever mold tongs engine clock lens key lock artisan make clever cunning",
    "ASSERTIVE": "command claim seize demand bold challenge dare will drive stand thrust",
    "BALANCE": "scale measure even weight poise center half harmony middle equal",
    "BOUNDARY": "edge border wall fence rim verge march threshold gate limit line margin outer distant",
    "COLOR": "hue dye paint ochre crimson azure verdant golden silver umber scarlet violet amber russet",
    "DANCE": "dance step whirl sway leap spin twirl reel caper nimble lively",
    "DARKNESS": "shadow gloom night murk dusk shade dim black blind veil cloud",
    "DEATH": "death corpse grave bone skull tomb ghost doom dying dead slay wither rot carrion ash dirge mourn coffin shroud",
    "DOMESTIC": "house hearth kitchen bread broom pot spoon bed cradle ladle cup blanket sweep cook stool cottage porridge homely tame cozy",
    "EARTH": "stone rock clay soil dust mud boulder pebble ore granite slate gravel sand mound delve burrow dig",
    "EVIL": "evil fiend demon vile wicked malice curse spite hate cruel foul sin corrupt blight terror",
    "FAMILY": "mother father brother sister kin child son daughter clan line heir elder cousin bride groom",
    "FESTIVAL": "feast fair carnival revel banquet procession celebrate toast garland lantern",
    "FIRE": "fire flame blaze ember spark smoke cinder kindle burn scorch coal torch pyre furnace hearth forge",
    "FLOWERY": "flower blossom petal rose lily bloom garland dew silk song bright fair gentle sweet grace velvet",
    "FOOD": "bread meat fruit apple grain honey cheese milk salt stew feast wine ale berry nut onion harvest",
    "FREEDOM": "free wander open wing escape unbound wild roam liberty",
    "GAMES": "game die dice token wager sport play puzzle ball race playful",
    "GOOD": "good kind mercy hope gift grace virtue blessed pure honor truth noble gentle boon",
    "LEADER": "king queen lord lady chief master crown throne scepter rule reign prince duke marshal",
    "LIGHT": "light sun dawn gleam shine glow star beacon radiance bright lamp ray day",
    "LUCK": "luck chance fortune lot omen charm fate coin gamble",
    "MUSIC": "song music drum horn harp flute chant hymn tune melody sing verse bell tuneful",
    "MYSTERY": "riddle secret mystery rune hidden omen dream veil unknown whisper cipher",
    "MYTHIC": "legend myth dragon titan giant wyrm oracle hero saga realm eternal ancient spirit",
    "NATURE": "tree leaf root seed river brook meadow grass moss fern forest bird deer wolf bear oak pine willow fox stag leafy grassy mossy",
    "NEGATIVE": "no naught nothing void lack never without empty",
    "NEGATOR": "no never not naught empty",
    "NEW": "new young fresh dawn spring birth sprout bud first begin",
    "OLD": "old ancient elder gray worn relic ruin age past",
    "ORDER": "law order rule rank code oath decree discipline duty court judge",
    "PEACE": "peace calm rest quiet still serene truce haven gentle sleep",
    "PRIMITIVE": "club tusk hide fang claw horn beast hunt cave crude brutish",
    "PROTECT": "shield guard ward keep armor helm bulwark fortress shelter defend watch bastion aegis steadfast stout",
    "RESTRAIN": "chain bind fetter shackle cage bond bridle snare net fettered",
    "ROMANTIC": "love heart kiss rose desire longing beloved sweet embrace",
    "SILENCE": "silence hush quiet mute still whisper",
    "SKY": "sky cloud wind storm thunder lightning rain moon star air heaven eagle hawk",
    "SUBORDINATE": "servant thrall slave vassal minion lackey meek lowly",
    "THOUGHT": "thought mind wisdom idea scroll book lore reason sage study learn wise learned",
    "TRADE": "trade coin market merchant barter wealth ledger goods cart bargain purse caravan rich thrifty",
    "TRAVEL": "road path journey wander trail pilgrim road way march voyage ship cart far roving",
    "TRUTH": "truth oath honest true faith word witness",
    "UGLY": "ugly wart pus muck slime filth grime scab boil stench rot",
    "VIOLENT": "war battle blood axe sword spear blade slay strike fury rage wound killer siege ruin storm savage",
    "WEALTH": "gold silver gem jewel treasure coin hoard riches crown ruby emerald diamond",
    "WILD": "wild savage feral untamed storm beast thorn bramble fang",
    "HOLY": "holy sacred shrine altar temple prayer saint blessed divine",
    # The places and works names are drawn for.
    "NAME_SWAMP": "marsh bog fen mire swamp reed mud murk sedge mist rot",
    "NAME_DESERT": "sand dune waste dust sun dry scorch mirage salt bone",
    "NAME_FOREST": "forest wood grove tree oak pine leaf thicket glade bough shade root",
    "NAME_MOUNTAINS": "mountain peak crag ridge cliff summit stone range spire height",
    "NAME_LAKE": "lake mere pool water still mirror reed shore",
    "NAME_OCEAN": "sea ocean wave deep tide brine surf gulf",
    "NAME_GLACIER": "ice frost glacier snow cold white rime",
    "NAME_TUNDRA": "frost plain cold waste moss white wind",
    "NAME_GRASSLAND": "plain meadow grass field steppe prairie wind",
    "NAME_HILLS": "hill mound knoll rise down slope barrow rolling green",
    "NAME_REGION": "land realm country reach vale expanse territory vast far",
    "NAME_CAVE": "cave cavern hollow grotto pit delve tunnel deep chasm",
    "NAME_PEAK": "peak summit horn spire tooth crown lofty towering",
    "NAME_VOLCANO": "fire cinder ash smoke flame ember furnace",
    "NAME_ISLAND_SMALL": "isle islet rock key",
    "NAME_ISLAND": "isle island shore reef lonely sunken",
    "NAME_CONTINENT": "world realm land expanse vast great",
    "NAME_COMMON_RELIGION": "faith creed church covenant devotion rite",
    "NAME_BUILDING_TEMPLE": "temple shrine sanctum altar chapel sacred holy",
    "NAME_BUILDING_KEEP": "keep tower hold citadel fortress mighty stout",
    "NAME_WAR": "war conflict strife",
    "NAME_BATTLE": "battle clash skirmish fierce",
    "NAME_SIEGE": "siege assault grim long",
    "NAME_ROAD": "road way path long winding",
    "NAME_WALL": "wall rampart bulwark high stout",
    "NAME_BRIDGE": "bridge span crossing arched narrow",
    "NAME_TUNNEL": "tunnel shaft passage narrow deep",
    "NAME_BUILDING_TOMB": "tomb crypt vault barrow silent sunken",
    "NAME_BUILDING_LIBRARY": "library archive scroll book learned",
    "NAME_FESTIVAL": "festival feast fair",
    "NAME_ENTITY_MERCHANT_COMPANY": "company guild exchange house rich honest",
    "NAME_BUILDING_HOSPITAL": "hospital infirmary hall gentle kind",
}

# Words of no particular theme, so that names have room.
GENERAL_WORDS = """
arch arrow badger bat beetle belt bench blanket boat bow bowl bramble brass bronze
bucket bull candle canyon cape castle cat cedar chalk chest cliff cloak copper
cord cow crow cup dog door dove drake eel egg elk elm feather finger fish flag
flask flint frog goat goose gull hall hand hare hat hawk hay heron hood hook
horse hound iron ivy jar jaw kettle knife knot ladder lark lead leather lion
lynx mare mask mill mist moth mouse mule needle nest oar owl ox pear pig pillar
pipe plow pond pony post quill rabbit ram rat raven rope sail saw scarf seal
sheep shore sickle snake sparrow spider spindle squirrel stair stick straw swan
tin toad tongue tower trout turtle vine wagon wasp well whale wheat window wolf
worm wren yarn yew ant axle badge barley basket beak beard bee birch blade
boar bone boot bottle brick bridge bristle canal cart chain cheek chin clover
comb crab crane cricket daisy dew ditch drum duck dusk eye face fiddle fig
flax fly foot fork fort frost gate gem glove gnat gourd grape hail hair hammer
helm hemp herb hill hive hoof horn hut ink jewel kite lamb lantern lark lichen
lily lute mantle maple marsh mast mead mint mole moon moor nail neck nettle
oat orchard otter pail paw peach pebble pepper pike pine plum quarry quartz
quiver reed ring robe rye sack saddle sage scythe shank shin shoe shrew skin
sled sleeve slope snail spade spear spine spoon spring staff stag stem stork
stream swamp tail thistle thorn thread throat thumb timber toe torch trap trench
trunk tusk twig valley vault veil wall wand weasel web weed wheel whip whisker
wick willow wing wool yoke
"""

ADJECTIVES = set("""
bold even golden silver umber scarlet violet amber russet crimson azure verdant
black dim blind dead vile wicked cruel foul corrupt fair gentle sweet bright
free wild open unbound good kind pure noble blessed young fresh new first old
ancient elder gray worn quiet still serene calm hidden unknown eternal ugly
savage feral untamed sacred holy divine honest true dry cold white deep wet
even half equal swift slow grim keen stern proud humble brave wise foolish
hollow sharp dull broad narrow tall short long high low great small red green
blue yellow brown rough smooth soft hard heavy warm hot lost sunken
broken shining gleaming silent lonely mighty weary merry bitter sour salty
arched brutish clever cozy crude cunning deep distant empty far fettered fierce gentle grassy great green grim high holy homely honest kind leafy learned lively lofty lonely long lowly meek mighty mossy narrow nimble outer playful rich rolling roving sacred silent steadfast stout sunken tame thrifty towering tuneful vast winding wise
""".split())

# Verbs that the name generator may bend into every tense.
VERBS = set("""
seize demand dare drive stand thrust measure dance step whirl sway leap spin
twirl slay wither mourn sweep cook delve burrow dig burn kindle scorch
celebrate toast sing wander roam escape play race rule reign gamble chant
whisper judge rest sleep hunt guard ward keep defend watch bind learn study
trade barter bargain march strike wound shine glow dream claim challenge make
kill break shatter carve build sow reap weave spill bleed fall rise climb fly
swim run walk crawl creep grasp hold bury heal mend tear rend crush cleave split
""".split())

PREFIXES = {"over": "over", "under": "under", "ever": "ever", "fore": "fore",
            "after": "after", "out": "out", "mid": "mid", "twi": "twi"}

# Irregular forms.
PLURALS = {"mouse": "mice", "goose": "geese", "ox": "oxen", "foot": "feet", "tooth": "teeth",
           "child": "children", "sheep": "sheep", "fish": "fish", "deer": "deer", "elk": "elk",
           "trout": "trout", "knife": "knives", "leaf": "leaves", "wolf": "wolves", "staff": "staves",
           "thief": "thieves", "die": "dice", "dice": "dice", "man": "men", "woman": "women",
           "lady": "ladies", "hoof": "hooves", "scarf": "scarves", "half": "halves", "wife": "wives",
           "dwarf": "dwarves", "calf": "calves", "loaf": "loaves", "shelf": "shelves", "life": "lives"}
VERB_FORMS = {
    "stand": ("stood", "stood"), "thrust": ("thrust", "thrust"),
    "leap": ("leapt", "leapt"), "spin": ("spun", "spun"), "slay": ("slew", "slain"),
    "sweep": ("swept", "swept"), "dig": ("dug", "dug"), "sing": ("sang", "sung"),
    "sleep": ("slept", "slept"), "keep": ("kept", "kept"), "bind": ("bound", "bound"),
    "strike": ("struck", "struck"), "shine": ("shone", "shone"), "dream": ("dreamt", "dreamt"),
    "make": ("made", "made"), "break": ("broke", "broken"), "build": ("built", "built"),
    "sow": ("sowed", "sown"), "weave": ("wove", "woven"), "bleed": ("bled", "bled"),
    "fall": ("fell", "fallen"), "rise": ("rose", "risen"), "fly": ("flew", "flown"),
    "swim": ("swam", "swum"), "run": ("ran", "run"), "creep": ("crept", "crept"),
    "hold": ("held", "held"), "tear": ("tore", "torn"), "rend": ("rent", "rent"),
    "cleave": ("clove", "cloven"), "split": ("split", "split"), "drive": ("drove", "driven"),
}
NOUN_ADJECTIVES = {
    "stone": "stony", "fire": "fiery", "gold": "golden", "iron": "iron", "blood": "bloody",
    "storm": "stormy", "shadow": "shadowy", "frost": "frosty", "ice": "icy", "sun": "sunny",
    "moon": "lunar", "star": "starry", "death": "deadly", "wood": "wooden", "earth": "earthen",
    "sky": "skyward", "sea": "briny", "night": "nightly", "mist": "misty", "mud": "muddy",
    "sand": "sandy", "wind": "windy", "rain": "rainy", "dust": "dusty", "salt": "salty",
    "silk": "silken", "honey": "honeyed", "thorn": "thorny", "bone": "bony", "rock": "rocky",
    "war": "warlike", "peace": "peaceful", "hope": "hopeful", "doom": "doomed", "grace": "graceful",
    "love": "loving", "truth": "truthful", "faith": "faithful", "law": "lawful", "luck": "lucky",
    "mercy": "merciful", "spite": "spiteful", "hate": "hateful", "malice": "malicious",
    "terror": "terrible", "fury": "furious", "rage": "raging", "gloom": "gloomy", "murk": "murky",
    "ghost": "ghostly", "king": "kingly", "queen": "queenly", "lord": "lordly", "heaven": "heavenly",
    "myth": "mythic", "legend": "legendary", "secret": "secret", "mystery": "mysterious",
}

# Syllable parts of each civilisation's tongue: onsets, vowels, codas, and the
# number of syllables a word may have.
PHONOLOGIES = {
    "STOUTLING": (["b", "d", "g", "k", "r", "t", "th", "z", "m", "n", "dr", "gr", "kh", "st", "br", "v"],
                  ["a", "o", "u", "e", "i", "au", "ô", "û"],
                  ["", "k", "r", "m", "n", "th", "d", "g", "st", "rd", "nk", "z"], (1, 2), 11),
    "HEARTHKIN": (["c", "l", "m", "n", "r", "s", "t", "v", "d", "b", "f", "h", "w", "p", "sh", "tr"],
                  ["a", "e", "i", "o", "ea", "ai", "y"],
                  ["", "", "n", "l", "s", "r", "th", "m", "ck", "ld", "nd"], (1, 3), 23),
    "SYLVREN": (["l", "r", "s", "th", "v", "n", "m", "f", "y", "el", "ith", "ss", "h"],
                ["a", "e", "i", "ae", "ia", "io", "ë", "é"],
                ["", "", "", "l", "n", "r", "s", "th", "nn", "ll"], (2, 3), 37),
    "GNASHER": (["g", "k", "z", "sn", "x", "r", "b", "d", "gr", "sk", "kr", "ng", "zz"],
                ["u", "o", "a", "ú", "ak", "ug"],
                ["", "k", "g", "x", "z", "rk", "sh", "b", "t", "gg"], (1, 2), 59),
}

# Verbs that also stand as nouns ("the dance", "the watch").
VERB_NOUNS = set("""
dance step whirl sway leap spin twirl rest sleep hunt guard ward keep watch trade
barter march strike wound dream claim challenge race rule reign chant whisper
judge study play burrow delve escape toast measure thrust bargain split tear
fall rise climb crawl grasp hold break
""".split())
