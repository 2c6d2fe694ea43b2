#pragma once
// The figures the keepstead is judged by, counted again from the world:
// its food and drink stocks, its created wealth and its population. Each
// count overwrites its own fields of the play state's statistics record and
// depends on no earlier count; callers run one just before they need it.

struct plotinfost;

// Food and drink stocks: the stack sizes of edible goods by kind.
void count_goods(plotinfost &p);
// Created wealth by category, the value of what citizens carry and of the
// goods brought from outside (not part of created wealth). Nothing in the
// arena.
void count_wealth(plotinfost &p);
// Citizens who can learn, and those of them who hold an office of the
// keepstead's group.
void count_population(plotinfost &p);
