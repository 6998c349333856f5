// The entry list of the graphics driver "VIRURA.COM" (EGC build), in address
// order: one row per entry, X(offset, function, role name or none, stated
// code hash, code length). The header's declarations, the descriptor's table
// and the module test's rows all come from it; a build of the driver that
// shares these routines generates its own table from the same list.
//
// No code hash is stated: every one is taken from the user's file once build
// detection has verified it (F).
#pragma once

#define VIRURA_ENTRY_LIST(X)                                    \
    X(0x004C, virura_004c, none, F, 8)                          \
    X(0x004D, virura_004d, none, F, 8)                          \
    X(0x004E, virura_004e, none, F, 8)                          \
    X(0x0059, virura_0059, none, F, 8)                          \
    X(0x0094, virura_0094, none, F, 8)                          \
    X(0x00B9, virura_00b9, none, F, 8)                          \
    X(0x00C3, virura_00c3, none, F, 8)                          \
    X(0x00CC, virura_00cc, none, F, 8)                          \
    X(0x00CF, virura_00cf, none, F, 7)                          \
    X(0x00D2, virura_00d2, none, F, 4)                          \
    X(0x072C, virura_072c, grp_restore_background, F, 8)        \
    X(0x0730, virura_0730, none, F, 8)                          \
    X(0x1084, virura_1084, none, F, 8)                          \
    X(0x1085, virura_1085, none, F, 7)                          \
    X(0x108C, virura_108c, none, F, 8)                          \
    X(0x10B8, virura_10b8, none, F, 4)                          \
    X(0x10BC, virura_10bc, none, F, 8)                          \
    X(0x10E0, virura_10e0, none, F, 8)                          \
    X(0x1112, virura_1112, none, F, 8)                          \
    X(0x1130, virura_1130, none, F, 6)                          \
    X(0x1136, virura_1136, none, F, 8)                          \
    X(0x4695, virura_4695, grp_set_scroll, F, 8)                \
    X(0x46DB, virura_46db, grp_gdc_command, F, 8)               \
    X(0x46E6, virura_46e6, none, F, 8)                          \
    X(0x46F7, virura_46f7, none, F, 8)                          \
    X(0x4739, virura_4739, grp_set_tile_colour, F, 8)           \
    X(0x4779, virura_4779, grp_grcg_off, F, 5)
