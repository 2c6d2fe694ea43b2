-- Runs when a world, an arena or a saved world sets up its scripts, after
-- globals.lua and before each content set's scripts/init.lua.
--
-- Every object generation run calls `generate` with the tables `world`,
-- `random_object_parameters` and `raws` in place; new definitions go back as
-- tables of definition lines, in the syntax of the object files, through
-- raws.register_inorganics, register_languages, register_creatures,
-- register_interactions, register_items, register_reactions,
-- register_entities and register_plants, for example
--   raws.register_plants({'[PLANT:MY_WEED]', '[GENERATED]', '[NAME:weed][NAME_PLURAL:weeds]'})
-- Draw random numbers with trandom and utterance only: they follow the run's
-- seed, so a world made again from its seed gets the same definitions.
-- The base game makes none of its own here: content sets add theirs by
-- wrapping it.
function generate()
end
