// The knowledge topics with their prerequisites, and the learnability test.
#include "history/knowledge_topics.h"

#include <cstddef>

namespace {

// The kind tells `holds` how to read a condition's list of topics. `K_NONE` must stay first, with
// the value 0: the table leaves out the conditions a row does not need, C++ fills those with
// zeros, and a zero must mean "no condition". Any other kind in first place would turn each empty
// slot into a real test.
enum condition_kind : uint8_t {
    K_NONE,             // an unused condition slot
    // With a single topic in the list this is a plain prerequisite, the usual case in the table.
    // The irrationality of root 2 at {3, 2} lists three, and knowing two of them is not enough.
    K_ALL_KNOWN,        // every listed topic is known
    // Used where different roads lead to the same topic: the theory of color at {13, 7} opens with
    // either water-filled spheres or glass lenses. The list must not be empty, as a count of 0
    // could never reach one.
    K_ONE_OF,           // at least one of them is known
    // This can close a topic again as knowledge grows. Its one row is "models and templates" at
    // {13, 10}, which lists six machine theories: with one of them known it can be learned, with
    // two it no longer can.
    K_AT_MOST_ONE_OF,   // none or one of them is known
    // Closes a topic once a later one is known. Pi to 4 digits at {2, 22} can't be learned after
    // pi to 6 digits at {2, 27}, and the surveying staff at {8, 1} can't be learned after the
    // dioptra at {13, 12}.
    K_ALL_UNKNOWN,      // the listed topic is not known
    // Takes no topics, so its rows give a count of 0 and an empty list. Year 99 fails and year 100
    // holds.
    K_YEAR,             // the current year is 100 or later
    // Also without topics. The table can't work this out itself; the answer is handed in as a flag
    // and is used by four astronomy rows, among them the summer and winter sun.
    K_LATITUDE,         // the caller's latitude condition holds
};

// The address of a topic: `word` picks an element of the knowledge flags and `bit` a position
// within it, from 0 to 31. The bit is a position and not a mask, unlike the `bit_mask` that the
// public functions take, so {13, 12} stands for mask 4096 in word 13.
struct topic_refst {
    uint8_t word;
    uint8_t bit;
};

// Only the first `count` entries of `refs` mean anything. The rest are filled with {0, 0}, which
// is itself the address of a real topic, formal reasoning, so the end of the list can't be seen
// from its contents and each loop must be bounded by `count`. A count larger than the entries
// written would quietly add formal reasoning to the condition. Six is the longest list the table
// uses.
struct conditionst {
    condition_kind kind;
    uint8_t count;
    topic_refst refs[6];
};

// Up to three conditions can be given, and slots left out become `K_NONE`, so a row ending in `{}`
// can be learned from the start. The lookup finds rows by their place in the table and does not
// compare `word` and `bit`, so these two must agree with the place where the row stands.
struct topicst {
    uint8_t word;
    uint8_t bit;
    const char *name;
    conditionst conditions[3];
};

// Every condition of a row must hold. Rows are in word and bit order.
const topicst TOPICS[] = {
    {0, 0, "philosophy:logic:formal reasoning", {}},
    {0, 1, "philosophy:logic:deductive reasoning", {{K_ALL_KNOWN, 1, {{0, 0}}}}},
    {0, 2, "philosophy:logic:syllogistic logic", {{K_ALL_KNOWN, 1, {{0, 1}}}}},
    {0, 3, "philosophy:logic:hypothetical syllogisms", {{K_ALL_KNOWN, 1, {{0, 2}}}}},
    {0, 4, "philosophy:logic:propositional logic", {{K_ALL_KNOWN, 1, {{0, 3}}}}},
    {0, 5, "philosophy:logic:dialectic reasoning", {}},
    {0, 6, "philosophy:logic:analogical inference", {{K_ALL_KNOWN, 1, {{1, 1}}}}},
    {0, 7, "philosophy:ethics:applied medical", {}},
    {0, 8, "philosophy:ethics:individual value", {}},
    {0, 9, "philosophy:ethics:state consequentialism", {}},
    {0, 10, "philosophy:epistemology:truth", {}},
    {0, 11, "philosophy:epistemology:perception", {}},
    {0, 12, "philosophy:epistemology:justification", {}},
    {0, 13, "philosophy:epistemology:belief", {}},
    {0, 14, "philosophy:metaphysics:existence", {}},
    {0, 15, "philosophy:metaphysics:time", {}},
    {0, 16, "philosophy:metaphysics:mind body", {}},
    {0, 17, "philosophy:metaphysics:objects and properties", {}},
    {0, 18, "philosophy:metaphysics:wholes and parts", {}},
    {0, 19, "philosophy:metaphysics:events", {}},
    {0, 20, "philosophy:metaphysics:processes", {}},
    {0, 21, "philosophy:metaphysics:causation", {}},
    {0, 22, "philosophy:ethics:applied military", {}},
    {0, 23, "philosophy:ethics:applied interpersonal conduct", {}},
    {0, 24, "philosophy:specialized:law", {}},
    {0, 25, "philosophy:specialized:education", {}},
    {0, 26, "philosophy:specialized:language grammar", {}},
    {0, 27, "philosophy:specialized:language etymology", {}},
    {0, 28, "philosophy:specialized:politics diplomacy", {}},
    {0, 29, "philosophy:specialized:politics government forms", {}},
    {0, 30, "philosophy:specialized:politics economic policy", {}},
    {0, 31, "philosophy:specialized:politics social welfare", {}},
    {1, 0, "philosophy:logic:inductive reasoning", {{K_ALL_KNOWN, 1, {{0, 0}}}}},
    {1, 1, "philosophy:logic:direct inference", {{K_ALL_KNOWN, 1, {{1, 0}}}}},
    {1, 2, "philosophy:aesthetics:nature of beauty", {}},
    {1, 3, "philosophy:aesthetics:value of art", {}},
    {1, 4, "philosophy:specialized:language dictionary", {}},
    {2, 0, "mathematics:method:proof by contradiction", {}},
    {2, 1, "mathematics:notation:zero", {}},
    {2, 2, "mathematics:notation:negative numbers", {}},
    {2, 3, "mathematics:notation:large numbers", {}},
    {2, 4, "mathematics:notation:positional", {}},
    {2, 5, "mathematics:geometry:basic objects", {}},
    {2, 6, "mathematics:method:exhaustion", {{K_ALL_KNOWN, 1, {{2, 5}}}}},
    {2, 7, "mathematics:geometry:similar and congruent triangles", {{K_ALL_KNOWN, 1, {{2, 5}}}}},
    {2, 8, "mathematics:geometry:geometric mean theorem", {{K_ALL_KNOWN, 1, {{2, 7}}}}},
    {2, 9, "mathematics:geometry:isosceles base angles equal", {{K_ALL_KNOWN, 1, {{2, 7}}}}},
    {2, 10, "mathematics:geometry:inscribed triangle on diameter is right", {{K_ALL_KNOWN, 1, {{2, 9}}}}},
    {2, 11, "mathematics:geometry:pythagorean theorem", {{K_ALL_KNOWN, 1, {{2, 7}}}}},
    {2, 12, "mathematics:geometry:pythagorean triples small", {{K_ALL_KNOWN, 1, {{2, 11}}}}},
    {2, 13, "mathematics:geometry:pythagorean triples 3 digit", {{K_ALL_KNOWN, 1, {{2, 12}}}}},
    {2, 14, "mathematics:geometry:pythagorean triples 4 digit", {{K_ALL_KNOWN, 1, {{2, 13}}}}},
    {2, 15, "mathematics:geometry:existence of incommensurable ratios", {{K_ALL_KNOWN, 2, {{2, 0}, {2, 11}}}}},
    {2, 16, "mathematics:method:axiomatic reasoning", {}},
    {2, 17, "mathematics:numbers:unique prime factorization", {{K_ALL_KNOWN, 2, {{2, 0}, {2, 18}}}}},
    {2, 18, "mathematics:numbers:algorithm for computing gcd", {{K_ALL_KNOWN, 1, {{2, 23}}}}},
    {2, 19, "mathematics:geometry:volume of pyramid", {{K_ALL_KNOWN, 1, {{2, 11}}}}},
    {2, 20, "mathematics:geometry:volume of cone", {{K_ALL_KNOWN, 2, {{2, 19}, {2, 26}}}}},
    {2, 21, "mathematics:geometry:volume of sphere", {{K_ALL_KNOWN, 2, {{2, 6}, {2, 20}}}}},
    {2, 22, "mathematics:geometry:pi to 4 digits", {{K_ALL_KNOWN, 1, {{2, 6}}}, {K_ALL_UNKNOWN, 1, {{2, 27}}}}},
    {2, 23, "mathematics:numbers:division algorithm", {}},
    {2, 24, "mathematics:geometry:table of chord values", {{K_ALL_KNOWN, 1, {{2, 11}}}}},
    {2, 25, "mathematics:geometry:area of triangle from side lengths", {{K_ALL_KNOWN, 1, {{2, 11}}}}},
    {2, 26, "mathematics:geometry:area of circle", {{K_ALL_KNOWN, 2, {{2, 6}, {2, 11}}}}},
    {2, 27, "mathematics:geometry:pi to 6 digits", {{K_ALL_KNOWN, 2, {{2, 6}, {2, 26}}}}},
    {2, 28, "mathematics:geometry:definitions and basic properties of conic sections", {{K_ALL_KNOWN, 1, {{2, 20}}}}},
    {2, 29, "mathematics:numbers:chinese remainder algorithm", {{K_ALL_KNOWN, 1, {{2, 18}}}}},
    {2, 30, "mathematics:geometry:area enclosed by line and parabola", {{K_ALL_KNOWN, 1, {{2, 28}}}}},
    {2, 31, "mathematics:numbers:sieve algorithm for primes", {{K_ALL_KNOWN, 1, {{2, 17}}}}},
    {3, 0, "mathematics:numbers:root 2 to 5 digits", {{K_ALL_KNOWN, 1, {{2, 6}}}}},
    {3, 1, "mathematics:numbers:infinite primes", {{K_ALL_KNOWN, 1, {{2, 17}}}}},
    {3, 2, "mathematics:numbers:root 2 irrational", {{K_ALL_KNOWN, 3, {{2, 15}, {2, 17}, {2, 18}}}}},
    {3, 3, "mathematics:geometry:surface area of sphere", {{K_ALL_KNOWN, 1, {{2, 26}}}}},
    {3, 4, "mathematics:algebra:finite summation formulas", {}},
    {3, 5, "mathematics:algebra:solving linear systems", {{K_ALL_KNOWN, 1, {{3, 6}}}}},
    {3, 6, "mathematics:algebra:balancing and completion", {}},
    {3, 7, "mathematics:algebra:quadratic by completing square", {{K_ALL_KNOWN, 1, {{3, 6}}}}},
    {3, 8, "mathematics:algebra:quadratic formula", {{K_ALL_KNOWN, 1, {{3, 6}}}}},
    {3, 9, "mathematics:notation:syncopated algebra", {{K_ALL_KNOWN, 1, {{3, 6}}}}},
    {3, 10, "mathematics:geometry:law of sines", {{K_ALL_KNOWN, 2, {{2, 10}, {3, 16}}}}},
    {3, 11, "mathematics:geometry:angle sum difference trig identities", {{K_ALL_KNOWN, 2, {{2, 10}, {3, 16}}}}},
    {3, 12, "mathematics:algebra:pascal's triangle", {{K_ALL_KNOWN, 1, {{3, 6}}}}},
    {3, 13, "mathematics:algebra:solving higher order polynomials", {{K_ONE_OF, 2, {{3, 7}, {3, 8}}}}},
    {3, 14, "mathematics:notation:early symbols for operations", {{K_ALL_KNOWN, 1, {{3, 9}}}}},
    {3, 15, "mathematics:algebra:divergence of harmonic series", {{K_ALL_KNOWN, 2, {{2, 0}, {3, 4}}}}},
    {3, 16, "mathematics:geometry:properties of chords", {{K_ALL_KNOWN, 1, {{2, 11}}}}},
    {4, 0, "history:sourcing:basic reliability", {}},
    {4, 1, "history:sourcing:role of systemic bias", {{K_ALL_KNOWN, 3, {{0, 12}, {0, 13}, {4, 0}}}}},
    {4, 2, "history:sourcing:role of state bias and propaganda", {{K_ALL_KNOWN, 2, {{0, 29}, {4, 0}}}}},
    {4, 3, "history:sourcing:personal interviews", {}},
    {4, 4, "history:theory:historical causation", {}},
    {4, 5, "history:theory:historical cycles", {{K_ALL_KNOWN, 1, {{4, 4}}}, {K_YEAR, 0, {}}}},
    {4, 6, "history:theory:social cohesion", {{K_ALL_KNOWN, 2, {{0, 29}, {4, 5}}}}},
    {4, 7, "history:theory:social conflict", {{K_ALL_KNOWN, 2, {{0, 29}, {4, 5}}}}},
    {4, 8, "history:form:biography", {}},
    {4, 9, "history:form:comparative biography", {{K_ALL_KNOWN, 1, {{4, 8}}}}},
    {4, 10, "history:form:biographical dictionaries", {{K_ALL_KNOWN, 1, {{4, 9}}}, {K_YEAR, 0, {}}}},
    {4, 11, "history:form:autobiographical adventure", {}},
    {4, 12, "history:form:genealogy", {{K_YEAR, 0, {}}}},
    {4, 13, "history:form:encyclopedia", {{K_YEAR, 0, {}}}},
    {4, 14, "history:form:cultural history", {}},
    {4, 15, "history:form:cultural comparison", {{K_ALL_KNOWN, 1, {{4, 14}}}}},
    {4, 16, "history:sourcing:role of cultural differences", {{K_ALL_KNOWN, 1, {{4, 15}}}}},
    {4, 17, "history:form:alternate history", {{K_YEAR, 0, {}}}},
    {4, 18, "history:sourcing:basic archaeology", {{K_YEAR, 0, {}}}},
    {4, 19, "history:form:treatise on tech evolution", {{K_ALL_KNOWN, 1, {{4, 18}}}}},
    {5, 0, "astronomy:phases of the moon", {}},
    {5, 1, "astronomy:summer winter moon", {{K_LATITUDE, 0, {}}}},
    {5, 2, "astronomy:path of the moon", {}},
    {5, 3, "astronomy:tides and the moon", {{K_ALL_KNOWN, 1, {{5, 0}}}}},
    {5, 4, "astronomy:height of tides vs moon and sun", {{K_ALL_KNOWN, 1, {{5, 3}}}}},
    {5, 5, "astronomy:summer winter sun", {{K_LATITUDE, 0, {}}}},
    {5, 6, "astronomy:relationship between lunar solar year", {{K_ALL_KNOWN, 2, {{5, 0}, {5, 18}}}}},
    {5, 7, "astronomy:daylight variation with solar year", {{K_LATITUDE, 0, {}}}},
    {5, 8, "astronomy:geocentric model", {}},
    {5, 9, "astronomy:heliocentric model", {}},
    {5, 10, "astronomy:dates of lunar and solar eclipses", {{K_ALL_KNOWN, 3, {{5, 2}, {5, 18}, {13, 12}}}, {K_YEAR, 0, {}}}},
    {5, 11, "astronomy:star charts", {}},
    {5, 12, "astronomy:star catalogues 100", {{K_ALL_KNOWN, 3, {{5, 11}, {5, 18}, {13, 12}}}}},
    {5, 13, "astronomy:star catalogues 1000", {{K_ALL_KNOWN, 1, {{5, 12}}}}},
    {5, 14, "astronomy:star color classification", {{K_ALL_KNOWN, 1, {{5, 13}}}}},
    {5, 15, "astronomy:star magnitude classification", {{K_ALL_KNOWN, 1, {{5, 13}}}}},
    {5, 16, "astronomy:shape of the world", {{K_ALL_KNOWN, 1, {{2, 24}}}}},
    {5, 17, "astronomy:precession of equinoxes", {{K_ALL_KNOWN, 3, {{5, 5}, {5, 18}, {13, 12}}}, {K_YEAR, 0, {}}, {K_LATITUDE, 0, {}}}},
    {5, 18, "astronomy:method empirical observation", {}},
    {5, 19, "astronomy:method path models", {{K_ALL_KNOWN, 2, {{5, 18}, {13, 12}}}}},
    {6, 0, "naturalist:method:dissection", {}},
    {6, 1, "naturalist:observation:anatomy", {{K_ALL_KNOWN, 1, {{6, 0}}}}},
    {6, 2, "naturalist:theory:comparative anatomy", {{K_ALL_KNOWN, 1, {{6, 1}}}}},
    {6, 3, "naturalist:theory:classification by physical features", {}},
    {6, 4, "naturalist:observation:migration patterns", {}},
    {6, 5, "naturalist:observation:reproductive behavior", {}},
    {6, 6, "naturalist:observation:foraging behavior and diet", {}},
    {6, 7, "naturalist:theory:food chain", {{K_ALL_KNOWN, 1, {{6, 6}}}}},
    {6, 8, "naturalist:observation:social behavior", {}},
    {6, 9, "naturalist:observation:diseases", {}},
    {6, 10, "naturalist:theory:climatic adaptation", {}},
    {6, 11, "naturalist:observation:embriological development", {{K_ALL_KNOWN, 1, {{6, 0}}}}},
    {6, 12, "naturalist:theory:struggle for existence", {{K_ALL_KNOWN, 1, {{6, 7}}}}},
    {7, 0, "chemistry:classification:combustibles", {}},
    {7, 1, "chemistry:classification:ores", {}},
    {7, 2, "chemistry:metallurgy:alloys", {{K_ALL_KNOWN, 1, {{7, 1}}}}},
    {7, 3, "chemistry:classification:scratch test", {}},
    {7, 4, "chemistry:classification:elemental theory", {{K_ALL_KNOWN, 1, {{7, 0}}}}},
    {7, 5, "chemistry:chemicals:adhesives", {}},
    {7, 6, "chemistry:laboratory:blast furnace", {{K_ALL_KNOWN, 2, {{7, 0}, {7, 2}}}}},
    {7, 7, "chemistry:laboratory:alembic", {{K_ALL_KNOWN, 2, {{7, 9}, {7, 13}}}}},
    {7, 8, "chemistry:laboratory:theory of liquid-liquid extraction", {{K_ALL_KNOWN, 4, {{7, 12}, {7, 13}, {7, 14}, {7, 16}}}}},
    {7, 9, "chemistry:laboratory:theory of distillation", {{K_ALL_KNOWN, 1, {{7, 13}}}}},
    {7, 10, "chemistry:laboratory:theory of evaporation", {{K_ALL_KNOWN, 1, {{7, 13}}}}},
    {7, 11, "chemistry:classification:alkali and acids", {{K_ALL_KNOWN, 1, {{7, 12}}}}},
    {7, 12, "chemistry:laboratory:systematic experiments", {{K_ALL_KNOWN, 3, {{7, 0}, {7, 9}, {7, 10}}}}},
    {7, 13, "chemistry:laboratory:glass flask", {}},
    {7, 14, "chemistry:laboratory:glass beaker", {}},
    {7, 15, "chemistry:laboratory:glass vial", {{K_ALL_KNOWN, 1, {{7, 13}}}}},
    {7, 16, "chemistry:laboratory:glass funnel", {}},
    {7, 17, "chemistry:laboratory:crucible", {{K_ALL_KNOWN, 1, {{7, 0}}}}},
    {7, 18, "chemistry:chemicals:nitric acid", {{K_ALL_KNOWN, 1, {{7, 11}}}}},
    {7, 19, "chemistry:chemicals:sulfuric acid", {{K_ALL_KNOWN, 1, {{7, 11}}}}},
    {7, 20, "chemistry:chemicals:aqua regia", {{K_ALL_KNOWN, 1, {{7, 18}}}}},
    {7, 21, "chemistry:laboratory:glass ampoule", {{K_ALL_KNOWN, 1, {{7, 15}}}}},
    {7, 22, "chemistry:laboratory:glass retort", {{K_ALL_KNOWN, 1, {{7, 7}}}}},
    {7, 23, "chemistry:laboratory:lab ovens", {{K_ALL_KNOWN, 1, {{7, 17}}}}},
    {8, 0, "geography:surveying:basic", {}},
    {8, 1, "geography:surveying:staff", {{K_ALL_KNOWN, 1, {{8, 0}}}, {K_ALL_UNKNOWN, 1, {{13, 12}}}}},
    {8, 2, "geography:cartography:basic", {{K_ALL_KNOWN, 1, {{12, 0}}}, {K_ONE_OF, 3, {{8, 0}, {8, 1}, {13, 12}}}}},
    {8, 3, "geography:surveying:triangulation", {{K_ALL_KNOWN, 4, {{2, 24}, {8, 0}, {12, 0}, {13, 12}}}}},
    {8, 4, "geography:surveying:cartographical", {{K_ALL_KNOWN, 2, {{8, 2}, {8, 3}}}}},
    {8, 5, "geography:surveying:land", {{K_ALL_KNOWN, 1, {{8, 3}}}}},
    {8, 6, "geography:surveying:military", {{K_ALL_KNOWN, 1, {{8, 3}}}}},
    {8, 7, "geography:surveying:engineering", {{K_ALL_KNOWN, 1, {{8, 3}}}}},
    {8, 8, "geography:cartography:geological", {{K_ALL_KNOWN, 1, {{8, 2}}}}},
    {8, 9, "geography:cartography:grid system", {{K_ALL_KNOWN, 1, {{8, 3}}}}},
    {8, 10, "geography:cartography:distance scale", {{K_ALL_KNOWN, 1, {{12, 24}}}}},
    {8, 11, "geography:cartography:height measurements", {{K_ALL_KNOWN, 2, {{2, 24}, {13, 12}}}}},
    {8, 12, "geography:method:economic data collection", {}},
    {8, 13, "geography:cartography:economic", {{K_ALL_KNOWN, 1, {{8, 12}}}}},
    {8, 14, "geography:form:atlas", {{K_ALL_KNOWN, 1, {{8, 2}}}}},
    {8, 15, "geography:theory:delta formation", {{K_ALL_KNOWN, 1, {{8, 2}}}}},
    {8, 16, "geography:theory:wind patterns", {}},
    {8, 17, "geography:theory:origin of rainfall from evap condense", {}},
    {8, 18, "geography:theory:water cycle", {{K_ALL_KNOWN, 1, {{8, 17}}}}},
    {8, 19, "geography:theory:latitude climate zones", {{K_ALL_KNOWN, 1, {{5, 16}}}}},
    {8, 20, "geography:cartography:accurate maps", {{K_ALL_KNOWN, 2, {{8, 9}, {8, 10}}}}},
    {8, 21, "geography:cartography:map projections", {{K_ALL_KNOWN, 2, {{5, 16}, {8, 20}}}}},
    {9, 0, "medicine:theory:disease and fouled water", {}},
    {9, 1, "medicine:method:physical examination", {}},
    {9, 2, "medicine:method:autopsy", {{K_ALL_KNOWN, 1, {{10, 14}}}}},
    {9, 3, "medicine:theory:prognosis", {}},
    {9, 4, "medicine:tool:herbal remedies", {}},
    {9, 5, "medicine:tool:animal remedies", {}},
    {9, 6, "medicine:tool:mineral remedies", {}},
    {9, 7, "medicine:tool:bandages", {}},
    {9, 8, "medicine:theory:disease classification", {}},
    {9, 9, "medicine:theory:toxicology", {}},
    {9, 10, "medicine:theory:acute and chronic conditions", {{K_ALL_KNOWN, 2, {{9, 3}, {9, 8}}}}},
    {9, 11, "medicine:theory:endemic disease", {{K_ALL_KNOWN, 1, {{9, 8}}}}},
    {9, 12, "medicine:theory:epidemic disease", {{K_ALL_KNOWN, 1, {{9, 8}}}}},
    {9, 13, "medicine:theory:exacerbation", {{K_ALL_KNOWN, 1, {{9, 3}}}}},
    {9, 14, "medicine:theory:paroxysm", {{K_ALL_KNOWN, 1, {{9, 3}}}}},
    {9, 15, "medicine:theory:relapse", {{K_ALL_KNOWN, 1, {{9, 10}}}}},
    {9, 16, "medicine:theory:convalescence", {{K_ALL_KNOWN, 1, {{9, 3}}}}},
    {9, 17, "medicine:method:treatment of traumatic injuries", {}},
    {9, 18, "medicine:method:fracture treatment", {{K_ALL_KNOWN, 1, {{9, 17}}}}},
    {9, 19, "medicine:theory:fracture classification", {{K_ALL_KNOWN, 1, {{9, 18}}}}},
    {9, 20, "medicine:tool:traction bench", {{K_ALL_KNOWN, 1, {{9, 19}}}, {K_ONE_OF, 2, {{12, 8}, {12, 12}}}}},
    {9, 21, "medicine:method:fracture immobilization", {{K_ALL_KNOWN, 1, {{9, 18}}}}},
    {9, 22, "medicine:tool:orthopedic cast", {{K_ALL_KNOWN, 1, {{9, 21}}}}},
    {9, 23, "medicine:method:surgery excision", {}},
    {9, 24, "medicine:method:surgery incision", {}},
    {9, 25, "medicine:method:hernia surgery", {{K_ALL_KNOWN, 1, {{9, 24}}}}},
    {9, 26, "medicine:method:tracheotomy surgery", {{K_ALL_KNOWN, 2, {{9, 24}, {10, 13}}}}},
    {9, 27, "medicine:method:lithotomy surgery", {{K_ALL_KNOWN, 2, {{9, 24}, {10, 14}}}}},
    {9, 28, "medicine:method:surgery scraping", {}},
    {9, 29, "medicine:method:surgery draining", {}},
    {9, 30, "medicine:method:surgery probing", {}},
    {9, 31, "medicine:method:surgery suturing", {}},
    {10, 0, "medicine:method:surgery ligature", {{K_ALL_KNOWN, 1, {{9, 31}}}}},
    {10, 1, "medicine:theory:surgical models", {{K_ONE_OF, 6, {{9, 23}, {9, 24}, {9, 28}, {9, 29}, {9, 30}, {9, 31}}}}},
    {10, 2, "medicine:tool:mud bags as surgical models", {{K_ALL_KNOWN, 1, {{10, 1}}}}},
    {10, 3, "medicine:tool:plants as surgical models", {{K_ALL_KNOWN, 1, {{10, 1}}}}},
    {10, 4, "medicine:tool:animals as surgical models", {{K_ALL_KNOWN, 1, {{10, 1}}}}},
    {10, 5, "medicine:theory:specialized surgical instruments", {{K_ONE_OF, 6, {{9, 23}, {9, 24}, {9, 28}, {9, 29}, {9, 30}, {9, 31}}}}},
    {10, 6, "medicine:tool:forceps", {{K_ALL_KNOWN, 2, {{9, 24}, {10, 5}}}}},
    {10, 7, "medicine:tool:scalpel", {{K_ALL_KNOWN, 1, {{10, 5}}}, {K_ONE_OF, 2, {{9, 23}, {9, 24}}}}},
    {10, 8, "medicine:tool:surgical scissors", {{K_ALL_KNOWN, 1, {{10, 5}}}, {K_ONE_OF, 2, {{9, 23}, {9, 24}}}}},
    {10, 9, "medicine:tool:surgical needles", {{K_ALL_KNOWN, 1, {{10, 5}}}, {K_ONE_OF, 2, {{9, 29}, {9, 31}}}}},
    {10, 10, "medicine:method:cataract surgery", {{K_ALL_KNOWN, 2, {{10, 9}, {10, 16}}}}},
    {10, 11, "medicine:method:cauterization", {{K_ONE_OF, 3, {{9, 17}, {9, 23}, {9, 24}}}}},
    {10, 12, "medicine:method:anesthesia", {}},
    {10, 13, "medicine:theory:pulmonary medicine", {}},
    {10, 14, "medicine:theory:anatomical studies", {}},
    {10, 15, "medicine:theory:classification of bodily fluids", {{K_ONE_OF, 2, {{9, 29}, {10, 14}}}}},
    {10, 16, "medicine:theory:eye anatomy", {{K_ALL_KNOWN, 1, {{10, 14}}}}},
    {10, 17, "medicine:theory:motor vs sensory nerves", {{K_ALL_KNOWN, 1, {{10, 14}}}}},
    {10, 18, "medicine:theory:nervous system function", {{K_ALL_KNOWN, 1, {{10, 17}}}}},
    {10, 19, "medicine:theory:reaction time", {{K_ALL_KNOWN, 1, {{10, 18}}}}},
    {10, 20, "medicine:theory:blood vessels", {{K_ALL_KNOWN, 1, {{10, 14}}}}},
    {10, 21, "medicine:theory:pulmonary circulation", {{K_ALL_KNOWN, 2, {{10, 13}, {10, 20}}}}},
    {10, 22, "medicine:theory:comparative anatomy", {{K_ALL_KNOWN, 1, {{10, 14}}}}},
    {10, 23, "medicine:theory:the voice", {{K_ALL_KNOWN, 1, {{10, 14}}}}},
    {10, 24, "medicine:theory:classification of muscles", {{K_ALL_KNOWN, 1, {{10, 14}}}}},
    {10, 25, "medicine:theory:classification of mental illnesses", {{K_ALL_KNOWN, 1, {{0, 16}}}}},
    {10, 26, "medicine:theory:treatment of mental illnesses", {{K_ALL_KNOWN, 1, {{10, 25}}}}},
    {10, 27, "medicine:tool:dedicated hospitals", {{K_ALL_KNOWN, 1, {{0, 31}}}}},
    {10, 28, "medicine:method:professional hospital staff", {{K_ALL_KNOWN, 1, {{10, 27}}}}},
    {10, 29, "medicine:method:specialized wards", {{K_ALL_KNOWN, 1, {{10, 27}}}}},
    {10, 30, "medicine:method:hospital lab", {{K_ALL_KNOWN, 1, {{10, 27}}}, {K_ONE_OF, 3, {{9, 4}, {9, 5}, {9, 6}}}}},
    {10, 31, "medicine:method:medical school", {{K_ALL_KNOWN, 2, {{0, 25}, {10, 27}}}}},
    {11, 0, "medicine:method:asylum for mentally ill", {{K_ALL_KNOWN, 2, {{10, 27}, {10, 25}}}}},
    {12, 0, "engineering:horology:shadow clock", {}},
    {12, 1, "engineering:horology:water clock", {{K_ALL_KNOWN, 1, {{12, 0}}}}},
    {12, 2, "engineering:horology:conical water clock", {{K_ALL_KNOWN, 1, {{12, 1}}}}},
    {12, 3, "engineering:horology:water clock reservoir", {{K_ALL_KNOWN, 1, {{12, 1}}}}},
    {12, 4, "engineering:horology:astrarium", {{K_ALL_KNOWN, 2, {{12, 27}, {13, 17}}}}},
    {12, 5, "engineering:horology:hourglass", {{K_ALL_KNOWN, 1, {{13, 4}}}}},
    {12, 6, "engineering:horology:mechanical clock", {{K_ALL_KNOWN, 2, {{12, 1}, {12, 30}}}}},
    {12, 7, "engineering:machine:theory of pulley", {}},
    {12, 8, "engineering:machine:pulley", {}},
    {12, 9, "engineering:machine:theory of screw", {}},
    {12, 10, "engineering:machine:screw", {}},
    {12, 11, "engineering:machine:theory of wheel-and-axle", {}},
    {12, 12, "engineering:machine:windlass", {}},
    {12, 13, "engineering:machine:theory of wedge", {}},
    {12, 14, "engineering:machine:theory of lever", {}},
    {12, 15, "engineering:machine:lever", {}},
    {12, 16, "engineering:machine:straight-beam balance", {{K_ALL_KNOWN, 1, {{12, 15}}}}},
    {12, 17, "engineering:machine:theory of gears", {}},
    {12, 18, "engineering:machine:warded lock", {}},
    {12, 19, "engineering:machine:tumbler lock", {}},
    {12, 20, "engineering:machine:padlock", {{K_ONE_OF, 2, {{12, 18}, {12, 19}}}}},
    {12, 21, "engineering:machine:camshaft", {{K_ALL_KNOWN, 1, {{12, 17}}}}},
    {12, 22, "engineering:machine:crankshaft", {{K_ALL_KNOWN, 2, {{13, 24}, {13, 25}}}}},
    {12, 23, "engineering:machine:water-powered sawmill", {{K_ALL_KNOWN, 1, {{12, 22}}}}},
    {12, 24, "engineering:machine:chariot odometer", {{K_ALL_KNOWN, 1, {{12, 21}}}}},
    {12, 25, "engineering:machine:chain drive", {{K_ALL_KNOWN, 1, {{12, 17}}}}},
    {12, 26, "engineering:machine:mechanical compass", {{K_ALL_KNOWN, 1, {{12, 27}}}}},
    {12, 27, "engineering:machine:differential gear", {{K_ALL_KNOWN, 1, {{12, 17}}}}},
    {12, 28, "engineering:machine:combination lock", {{K_ALL_KNOWN, 2, {{12, 18}, {12, 21}}}}},
    {12, 29, "engineering:machine:verge escapement", {{K_ALL_KNOWN, 1, {{12, 17}}}}},
    {12, 30, "engineering:machine:balance wheel", {{K_ALL_KNOWN, 1, {{12, 29}}}}},
    {12, 31, "engineering:fluid:theory of siphon", {}},
    {13, 0, "engineering:fluid:valves", {}},
    {13, 1, "engineering:fluid:force pump", {{K_ALL_KNOWN, 3, {{12, 31}, {13, 0}, {13, 24}}}}},
    {13, 2, "engineering:optics:crystal lens", {}},
    {13, 3, "engineering:optics:water-filled spheres", {{K_ALL_KNOWN, 1, {{13, 2}}}}},
    {13, 4, "engineering:optics:glass lens", {{K_ALL_KNOWN, 1, {{13, 2}}}}},
    {13, 5, "engineering:optics:camera obscura", {}},
    {13, 6, "engineering:optics:parabolic mirror", {{K_ALL_KNOWN, 1, {{2, 28}}}}},
    {13, 7, "engineering:optics:theory of color", {{K_ONE_OF, 2, {{13, 3}, {13, 4}}}}},
    {13, 8, "engineering:optics:theory of rainbows", {{K_ALL_KNOWN, 2, {{8, 17}, {13, 7}}}}},
    {13, 9, "engineering:optics:law of refraction", {{K_ALL_KNOWN, 2, {{2, 24}, {13, 4}}}}},
    {13, 10, "engineering:design:models and templates", {{K_AT_MOST_ONE_OF, 6, {{12, 7}, {12, 9}, {12, 11}, {12, 13}, {12, 14}, {12, 17}}}}},
    {13, 11, "engineering:construction:wood lamination", {{K_ALL_KNOWN, 1, {{7, 5}}}}},
    {13, 12, "engineering:astronomy:dioptra", {{K_ALL_KNOWN, 1, {{5, 18}}}}},
    {13, 13, "engineering:astronomy:astrolabe", {{K_ALL_KNOWN, 1, {{13, 12}}}}},
    {13, 14, "engineering:astronomy:armillary sphere", {{K_ALL_KNOWN, 2, {{13, 12}, {13, 25}}}}},
    {13, 15, "engineering:astronomy:spherical astrolabe", {{K_ALL_KNOWN, 4, {{5, 2}, {5, 11}, {13, 13}, {13, 14}}}}},
    {13, 16, "engineering:astronomy:mural instrument", {{K_ALL_KNOWN, 2, {{5, 19}, {13, 12}}}}},
    {13, 17, "engineering:astronomy:orrery", {{K_ALL_KNOWN, 2, {{12, 17}, {13, 15}}}}},
    {13, 18, "engineering:machine:water-powered trip hammer", {{K_ALL_KNOWN, 3, {{12, 21}, {13, 28}, {13, 29}}}}},
    {13, 19, "engineering:machine:double-acting piston bellows", {{K_ALL_KNOWN, 2, {{13, 24}, {13, 26}}}}},
    {13, 20, "engineering:fluid:archimedes principle", {}},
    {13, 21, "engineering:optics:atmospheric refraction", {{K_ALL_KNOWN, 1, {{13, 9}}}}},
    {13, 22, "engineering:optics:cause of twilight", {{K_ALL_KNOWN, 1, {{13, 21}}}}},
    {13, 23, "engineering:optics:height of atmosphere", {{K_ALL_KNOWN, 1, {{13, 22}}}}},
    {13, 24, "engineering:machine:piston", {{K_ALL_KNOWN, 1, {{12, 15}}}}},
    {13, 25, "engineering:machine:crank", {{K_ALL_KNOWN, 2, {{12, 11}, {12, 15}}}}},
    {13, 26, "engineering:machine:bellows", {{K_ALL_KNOWN, 1, {{12, 15}}}}},
    {13, 27, "engineering:machine:water-powered piston bellows", {{K_ALL_KNOWN, 3, {{12, 22}, {13, 19}, {13, 28}}}}},
    {13, 28, "engineering:machine:water wheel", {{K_ALL_KNOWN, 1, {{12, 11}}}}},
    {13, 29, "engineering:machine:trip hammer", {{K_ALL_KNOWN, 1, {{12, 17}}}}},
};
// Taken from the array itself, so it follows the table when rows are added or removed.
constexpr size_t TOPIC_COUNT = sizeof(TOPICS) / sizeof(TOPICS[0]);
// Stops the build when a row is added or lost without this number being changed too. It checks the
// total alone: two swapped rows, or a count in `WORD_TOPICS` that no longer fits, would still
// compile. The counts below add up to the same 312.
static_assert(TOPIC_COUNT == 312);

// How many rows each word has in the table. The position of every later word is summed from these
// counts, so a row added to word 1 without raising its 5 would shift the lookup for all words
// after it. The bits of a word run from 0 without gaps, so a count of 17 for word 3 means bits 0
// to 16.
const int32_t WORD_TOPICS[KNOWLEDGE_WORD_COUNT] = {32, 5, 32, 17, 20, 20, 13,
                                                   24, 22, 32, 32, 1,  32, 30};

// Gives the index in `TOPICS` of the row for bit 0 of a word, by adding up the sizes of the words
// before it. Word 3 gives 32 + 5 + 32 = 69, and word 0 gives 0. There is no range check;
// `find_topic` makes one before calling.
int32_t first_of_word(int32_t word)
{
    int32_t first = 0;
    for (int32_t w = 0; w < word; ++w)
        first += WORD_TOPICS[w];
    return first;
}

// Finds the row of a topic from its word and one-bit mask, or null if there is none. Mask 4096 in
// word 13 matches at k = 12; the word starts at row 282, so the result is row 294, the dioptra.
// The pointer leads into the constant table and stays valid for the whole run.
const topicst *find_topic(int32_t word, uint32_t bit_mask)
{
    // Must come first, because the word is used as an index into `WORD_TOPICS` just below.
    if (word < 0 || word >= KNOWLEDGE_WORD_COUNT)
        return nullptr;
    // The whole mask is compared, so a mask of 0 or one with several bits set matches no row. The
    // 1 is made unsigned because k goes up to 31 in a full word, which would reach the sign bit of
    // a signed int.
    for (int32_t k = 0; k < WORD_TOPICS[word]; ++k)
        if (bit_mask == (uint32_t(1) << k))
            return &TOPICS[first_of_word(word) + k];
    // Also the end for a valid word with a bit past its last topic, such as bit 5 of word 1, which
    // has five topics in bits 0 to 4.
    return nullptr;
}

// Expects an address from the table and does not check it; the references there go no higher than
// word 13 and bit 31.
bool is_known(const knowledge_flagsst &known, topic_refst r)
{
    // The wanted bit is moved to the lowest place and the rest cut off, so the result is exactly 0
    // or 1. The counting loop in `holds` adds these results up and relies on that.
    return (known.word[r.word] >> r.bit) & 1;
}

// Tests one condition against what is known. Year and latitude matter only to their own kinds, and
// the topic kinds look at the first `count` references. Prerequisites are checked one step deep:
// propositional logic at {0, 4} asks for {0, 3} and does not ask whether {0, 2}, which {0, 3}
// itself requires, is known.
bool holds(const conditionst &c, const knowledge_flagsst &known, int32_t year, bool latitude)
{
    int32_t count = 0;
    const int32_t n = c.count;
    switch (c.kind) {
    // An unused slot must hold, since the caller requires all three slots of a row; a false here
    // would close nearly the whole table.
    case K_NONE:
        return true;
    case K_YEAR:
        // The limit itself counts, so year 100 is enough.
        return year >= 100;
    case K_LATITUDE:
        return latitude;
    // Stops at the first unknown topic. An empty list would hold, as nothing in it could fail.
    case K_ALL_KNOWN:
        for (int32_t i = 0; i < n; ++i)
            if (!is_known(known, c.refs[i]))
                return false;
        return true;
    // The reverse of the test above: one known topic from the list is enough to fail. The two rows
    // that use it list a single topic each.
    case K_ALL_UNKNOWN:
        for (int32_t i = 0; i < n; ++i)
            if (is_known(known, c.refs[i]))
                return false;
        return true;
    // Both kinds need the number of known topics and differ only in the limit put on it, so they
    // share the loop.
    case K_ONE_OF:
    case K_AT_MOST_ONE_OF:
        for (int32_t i = 0; i < n; ++i)
            count += is_known(known, c.refs[i]);
        // With three of the six theories of {13, 10} known, the count is 3 and the at-most-one
        // test fails, while a one-of test on the same list would hold. With none known the results
        // are the other way round.
        return c.kind == K_ONE_OF ? count >= 1 : count <= 1;
    }
    // Every kind returns inside the switch, so this is reached only by a value outside the enum;
    // such a condition blocks nothing.
    return true;
}

} // namespace

// Tells whether a topic can be learned now: it must not be known yet, and every condition of its
// row must hold. The knowledge is read and not changed, so recording a learned topic is left to
// the caller. Since some conditions ask for topics to be unknown, an answer of true can turn false
// later without the topic itself being learned; ask again after each change.
bool knowledge_topic_learnable(const knowledge_flagsst &known, int32_t word, uint32_t bit_mask,
                               int32_t year, bool latitude_condition)
{
    // Comes before `known.word` is indexed. A word outside the range has no row and so no
    // condition, and the answer is true, not false: callers that need a real topic must check the
    // range themselves.
    if (word < 0 || word >= KNOWLEDGE_WORD_COUNT)
        return true;
    // A known topic is refused before its conditions are looked at. With several bits in the mask,
    // one known bit among them is enough for false.
    if (known.word[word] & bit_mask)
        return false;
    const topicst *t = find_topic(word, bit_mask);
    // A bit without a row has no conditions either, so it counts as learnable until its flag is
    // set. A mask of 0 also ends here with true, as it overlaps no known bit and matches no topic.
    if (!t)
        return true;
    // All three slots are visited and the first that fails decides. For the precession of
    // equinoxes at {5, 17}, with its three topics known in year 120 but the latitude flag false,
    // the first two slots hold and the third gives false. Basic cartography at {8, 2} needs the
    // shadow clock and, in its second slot, any one of three surveying topics.
    for (const conditionst &c : t->conditions)
        if (!holds(c, known, year, latitude_condition))
            return false;
    return true;
}

// Gives the full name with its parts split by colons, such as "astronomy:star charts", or null
// when the word or mask fits no topic, so the result must be tested before use. The text is a
// constant of the program and must not be freed.
const char *knowledge_topic_name(int32_t word, uint32_t bit_mask)
{
    const topicst *t = find_topic(word, bit_mask);
    return t ? t->name : nullptr;
}

// Because a word's topics fill its bits from 0 upward, a caller can visit them all with masks 1 <<
// 0 up to 1 << (count - 1). Word 11 gives 1, so only its bit 0 is a topic.
int32_t knowledge_topic_count(int32_t word)
{
    // A word outside the range gives 0, so a loop over its topics simply does not run.
    return word >= 0 && word < KNOWLEDGE_WORD_COUNT ? WORD_TOPICS[word] : 0;
}
