// One entry list per translated program, as the single source of its entry
// functions' declarations, their role names, its ModuleEntry table and the
// rows its module test expects.
//
// A program's list is an X-macro in <program>_entries.h:
//
//     #define BOOT_ENTRIES(X, p)
//         X(p, 0x0000, 0x0100, 0100, _, 0x7dc6c11b9da1011full, 3)
//         X(p, 0x0000, 0x01A6, 01a6, main, 0xd680c1b494e8d40aull, 8)
//
// (each line but the last ending in a backslash)
//
// One row per entry address, in ascending (segment, offset) order:
// segment relative to the load segment, offset, the function's name without
// the program prefix (its function is p_name), its role name without the
// prefix or _ for none (an alias p_role), the stated code hash or
// RT_CODE_HASH_FROM_FILE, and the code length. The prefix p comes from the
// expansion, so that the same list can be expanded again under another
// prefix (the English build's table of the same routines).
#pragma once
#include "runtime/core/module.h"

// Role column: _ for none, else a name.
#define RT_ENTRY_CAT_(a, b) a##b
#define RT_ENTRY_CAT(a, b) RT_ENTRY_CAT_(a, b)
#define RT_ENTRY_SECOND_(a, b, ...) b
#define RT_ENTRY_SECOND(...) RT_ENTRY_SECOND_(__VA_ARGS__)
#define RT_ENTRY_ROLE_PROBE__ ~, 0
#define RT_ENTRY_HAS_ROLE(role) RT_ENTRY_SECOND(RT_ENTRY_ROLE_PROBE_##role, 1, ~)
#define RT_ENTRY_IF_ROLE_0(...)
#define RT_ENTRY_IF_ROLE_1(...) __VA_ARGS__
#define RT_ENTRY_IF_ROLE(role) RT_ENTRY_CAT(RT_ENTRY_IF_ROLE_, RT_ENTRY_HAS_ROLE(role))

// Declarations: the entry function, and the role name as an alias of it.
#define RT_ENTRY_DECLARE_(p, seg, off, name, role, hash, len) \
    void p##_##name(CpuState* cpu);                           \
    RT_ENTRY_IF_ROLE(role)(constexpr TranslatedFn p##_##role = p##_##name;)
#define RT_DECLARE_ENTRIES(LIST, p) LIST(RT_ENTRY_DECLARE_, p)

// The English build's names of the same functions: en_p_name and en_p_role
// for every p_name and p_role (the English launcher's en_boot_0100).
#define RT_ENTRY_EN_ALIAS_(p, seg, off, name, role, hash, len) \
    constexpr TranslatedFn en_##p##_##name = p##_##name;        \
    RT_ENTRY_IF_ROLE(role)(constexpr TranslatedFn en_##p##_##role = p##_##role;)
#define RT_DECLARE_EN_ALIASES(LIST, p) LIST(RT_ENTRY_EN_ALIAS_, p)

// The ModuleEntry rows, then the row that ends the table.
#define RT_ENTRY_ROW_(p, seg, off, name, role, hash, len) {seg, off, p##_##name, hash, len},
#define RT_ENTRY_ROWS(LIST, p) LIST(RT_ENTRY_ROW_, p)
#define RT_ENTRY_END {0, 0, nullptr, 0, 0}

// The number of rows.
#define RT_ENTRY_ONE_(p, seg, off, name, role, hash, len) +1
#define RT_ENTRY_COUNT(LIST) (0 LIST(RT_ENTRY_ONE_, ~))
