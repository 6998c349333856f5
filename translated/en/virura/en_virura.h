// The English build's graphics driver "en/VIRURA.COM": the Japanese driver's
// code at the same offsets, its one entry list and table, the same role
// names (grp_..., shared by both builds). Only the code conversion at 48AEh
// differs, by its immediates, which the English build record holds.
#pragma once
#include "translated/ja/virura/virura.h"

// en_virura_<offset> for every entry of the list: the Japanese function. The
// role names carry no program prefix and are the same for both builds.
#define EN_VIRURA_ALIAS_(p, seg, off, name, role, hash, len) constexpr TranslatedFn en_##p##_##name = p##_##name;
VIRURA_ENTRIES(EN_VIRURA_ALIAS_, virura)
#undef EN_VIRURA_ALIAS_

// The English build's record of the driver's values.
extern const ViruraBuild virura_build_en;
