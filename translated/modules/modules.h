// The descriptors of all translated programs, one symbol per program:
// <stem>_module for the Japanese build, en_<stem>_module for the English one.
//
// translated/modules holds a weak placeholder for each (name, load offset,
// signature and mask, no entries: a program found by its signature then runs
// in the interpreter). A program's translation replaces its placeholder by
// defining the same symbol in translated/<build>/<program>/<program>_module.cpp
// after including this header (the extern declaration gives the definition
// external linkage; without it a const definition would stay local and the
// placeholder would silently remain):
//
//     #include "translated/modules/modules.h"
//     const ModuleDescriptor boot_module = {"BOOT.COM", 0x100, 0x424a751772b34f2dull,
//                                           0xFFFFFFFFu, boot_entries};
//
// The strong definition wins at link time; the placeholder line may then be
// deleted from all_modules.cpp, and the list and code-file table need no edit.
#pragma once

#include "runtime/core/module.h"

extern const ModuleDescriptor boot_module;
extern const ModuleDescriptor ongchk_module;
extern const ModuleDescriptor vornlogo_module;
extern const ModuleDescriptor op_module;
extern const ModuleDescriptor devirer_module;
extern const ModuleDescriptor pdr_module;
extern const ModuleDescriptor ppsdrv_module;
extern const ModuleDescriptor pmdb2_module;
extern const ModuleDescriptor enemy10_module;
extern const ModuleDescriptor enemy1_module;
extern const ModuleDescriptor enemy2_module;
extern const ModuleDescriptor enemy3_module;
extern const ModuleDescriptor enemy4_module;
extern const ModuleDescriptor enemy5_module;
extern const ModuleDescriptor enemy6_module;
extern const ModuleDescriptor enemy7_module;
extern const ModuleDescriptor enemy8_module;
extern const ModuleDescriptor enemy9_module;
extern const ModuleDescriptor virura_module;
extern const ModuleDescriptor grpgdc_module;
extern const ModuleDescriptor jo_module;
extern const ModuleDescriptor magload_module;
extern const ModuleDescriptor story10_module;
extern const ModuleDescriptor story1_module;
extern const ModuleDescriptor story2_module;
extern const ModuleDescriptor story3_module;
extern const ModuleDescriptor story4_module;
extern const ModuleDescriptor story5_module;
extern const ModuleDescriptor story6_module;
extern const ModuleDescriptor story7_module;
extern const ModuleDescriptor story8_module;
extern const ModuleDescriptor story9_module;
extern const ModuleDescriptor vorada_module;
extern const ModuleDescriptor en_boot_module;
extern const ModuleDescriptor en_op_module;
extern const ModuleDescriptor en_jo_module;
extern const ModuleDescriptor en_virura_module;
extern const ModuleDescriptor en_vorada_module;
extern const ModuleDescriptor en_story1_module;
extern const ModuleDescriptor en_story2_module;
extern const ModuleDescriptor en_story3_module;
extern const ModuleDescriptor en_story4_module;
extern const ModuleDescriptor en_story5_module;
extern const ModuleDescriptor en_story6_module;
extern const ModuleDescriptor en_story7_module;
extern const ModuleDescriptor en_story8_module;
extern const ModuleDescriptor en_story9_module;
extern const ModuleDescriptor en_story10_module;
extern const ModuleDescriptor en_enemy4_module;
extern const ModuleDescriptor en_enemy9_module;
extern const ModuleDescriptor en_enemy10_module;
