#pragma once
// unitst_make_own: the operation outside tools call to make a unit on the
// map a member of the player's keepstead. Nothing happens outside keepstead
// mode, nor to a unit that is undead, cannot learn, is berserk, crazed or
// opposed to life, or is kept apart by its flags. Otherwise the unit lets go
// of its wandering, visiting and hostile marks; its figure loses its links to
// other sites and its memberships, offices and bonds in site governments, and
// becomes a member of the player's civilisation (settled at the player's
// site) and of its site government, whichever of those exists.

struct unitst;

void unitst_make_own(unitst *unit);
