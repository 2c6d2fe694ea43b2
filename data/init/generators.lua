-- Runs when a world, an arena or a saved world sets up its scripts, after
-- globals.lua and before each content set's scripts/init.lua.
--
-- Every object generation run calls `generate` with the tables `world`,
-- `random_object_parameters` and `raws` in place; new definitions go back as
-- tables of definition lines through the `raws` register functions. The base
-- game makes none of its own here: content sets add theirs by wrapping it.
function generate()
end
