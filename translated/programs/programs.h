// The one list of all translated programs: one record per program and build
// (<stem>_module; en_<stem>_module for the English build), each defined in
// its program's own folder, in the fixed order that decides which program an
// image is taken for when two match and which unknown code file is reported
// first. A new program or a new build of one adds its record here.
#pragma once
#include "runtime/core/module.h"

#define ALL_PROGRAMS(X) \
    X(boot_module) X(ongchk_module) X(vornlogo_module) X(op_module) X(devirer_module) \
    X(pdr_module) X(ppsdrv_module) X(pmdb2_module) X(enemy10_module) X(enemy1_module) \
    X(enemy2_module) X(enemy3_module) X(enemy4_module) X(enemy5_module) X(enemy6_module) \
    X(enemy7_module) X(enemy8_module) X(enemy9_module) X(virura_module) X(grpgdc_module) \
    X(jo_module) X(magload_module) X(story10_module) X(story1_module) X(story2_module) \
    X(story3_module) X(story4_module) X(story5_module) X(story6_module) X(story7_module) \
    X(story8_module) X(story9_module) X(vorada_module) X(en_boot_module) X(en_op_module) \
    X(en_jo_module) X(en_virura_module) X(en_vorada_module) X(en_story1_module) \
    X(en_story2_module) X(en_story3_module) X(en_story4_module) X(en_story5_module) \
    X(en_story6_module) X(en_story7_module) X(en_story8_module) X(en_story9_module) \
    X(en_story10_module) X(en_enemy4_module) X(en_enemy9_module) X(en_enemy10_module)

#define ALL_PROGRAMS_DECLARE_(record) extern const ModuleDescriptor record;
ALL_PROGRAMS(ALL_PROGRAMS_DECLARE_)
#undef ALL_PROGRAMS_DECLARE_
