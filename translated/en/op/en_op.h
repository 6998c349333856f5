// The English build's opening runs the Japanese opening's code at the same
// offsets: its entries are the Japanese functions under their en_ names, and
// two inner stretches of the main routine (013Eh, 01E0h) that only its table
// lists.
#pragma once
#include "translated/ja/op/op.h"

RT_DECLARE_EN_ALIASES(OP_ENTRIES, op)

enum { EN_OP_ENTRY_COUNT = RT_ENTRY_EN_COUNT(OP_ENTRIES) };
