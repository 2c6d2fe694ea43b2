#pragma once
// What scripts see of a historical figure and of a name: plain tables built
// on the Lua stack, numbers shown as their vocabulary tokens ("NONE" for a
// number without one).

struct history_figurest;
struct histfig_state_profilest;
struct lua_State;
struct namest;

// Pushes {type, words}: the name type's token, and under each of the seven
// word slot tokens a table {index = word id + 1 (0 empty), aspect = word form
// token}.
void push_name_script_view(lua_State *state, const namest &name);
// Pushes {body_state, body_state_id, body_state_sub_id}.
void push_whereabouts_script_view(lua_State *state, const histfig_state_profilest &whereabouts);
// Pushes {flags, info}: flags holds one boolean per figure flag token, named
// as the token is spelled; info (only when the figure has a profile) holds
// state_profile when the figure has whereabouts.
void push_figure_script_view(lua_State *state, const history_figurest &figure);
