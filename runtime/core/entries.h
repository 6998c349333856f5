// One entry list per translated program, as the single source of its entry
// functions' declarations, their role names, its ModuleEntry tables (the
// Japanese build's and the English build's) and the rows its module test
// expects.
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
// prefix.
//
// A row may carry one mark after the length, for the English build that runs
// the same list:
//     RT_EN_ONLY       only the English build has the entry: its function is
//                      English-only code, en_p_name, and the hash column is
//                      the English one;
//     RT_JA_ONLY       only the Japanese build has it;
//     RT_EN_HASH(h)    both have it, the English code hash is h.
// A row without a mark is in both builds with one hash. The marks are words
// the expansions below read by pasting; they are not macros.
//
// The Japanese expansions (RT_DECLARE_ENTRIES, RT_ENTRY_ROWS, RT_ENTRY_COUNT)
// leave English-only rows out. The English ones (RT_DECLARE_EN_ALIASES,
// RT_ENTRY_EN_ROWS, RT_ENTRY_EN_ROWS_FROM_FILE, RT_ENTRY_EN_COUNT) leave
// Japanese-only rows out and name every shared function under its en_ alias.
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

// Mark column: the kind of row (both, en, ja, enh) and the English hash of an
// enh row. The mark is pasted before anything expands it.
#define RT_ENTRY_MARK_ both, ~
#define RT_ENTRY_MARK_RT_EN_ONLY en, ~
#define RT_ENTRY_MARK_RT_JA_ONLY ja, ~
#define RT_ENTRY_MARK_RT_EN_HASH(h) enh, h
#define RT_ENTRY_PICK1_(a, b) a
#define RT_ENTRY_PICK1(...) RT_ENTRY_PICK1_(__VA_ARGS__)
#define RT_ENTRY_PICK2_(a, b) b
#define RT_ENTRY_PICK2(...) RT_ENTRY_PICK2_(__VA_ARGS__)
#define RT_ENTRY_KIND(...) RT_ENTRY_PICK1(RT_ENTRY_MARK_##__VA_ARGS__)
#define RT_ENTRY_MARK_HASH(...) RT_ENTRY_PICK2(RT_ENTRY_MARK_##__VA_ARGS__)
// kind_what(args) of a row: RT_ENTRY_BY_KIND(what, mark...)(args).
#define RT_ENTRY_BY_KIND_(what, kind) what##kind
#define RT_ENTRY_BY_KIND(what, kind) RT_ENTRY_BY_KIND_(what, kind)

// Declarations: the entry function, and the role name as an alias of it.
#define RT_ENTRY_FN_DECLARE_(p, name, role) \
    void p##_##name(CpuState* cpu);         \
    RT_ENTRY_IF_ROLE(role)(constexpr TranslatedFn p##_##role = p##_##name;)
#define RT_ENTRY_DECL_both(p, name, role) RT_ENTRY_FN_DECLARE_(p, name, role)
#define RT_ENTRY_DECL_enh(p, name, role) RT_ENTRY_FN_DECLARE_(p, name, role)
#define RT_ENTRY_DECL_ja(p, name, role) RT_ENTRY_FN_DECLARE_(p, name, role)
#define RT_ENTRY_DECL_en(p, name, role)
#define RT_ENTRY_DECLARE_(p, seg, off, name, role, hash, len, ...) \
    RT_ENTRY_BY_KIND(RT_ENTRY_DECL_, RT_ENTRY_KIND(__VA_ARGS__))(p, name, role)
#define RT_DECLARE_ENTRIES(LIST, p) LIST(RT_ENTRY_DECLARE_, p)

// The English build's names of the same functions: en_p_name and en_p_role
// for every shared p_name and p_role (the English launcher's en_boot_0100),
// and the declarations of the English-only entries.
#define RT_ENTRY_EN_ALIAS_both(p, name, role)               \
    constexpr TranslatedFn en_##p##_##name = p##_##name; \
    RT_ENTRY_IF_ROLE(role)(constexpr TranslatedFn en_##p##_##role = p##_##role;)
#define RT_ENTRY_EN_ALIAS_enh(p, name, role) RT_ENTRY_EN_ALIAS_both(p, name, role)
#define RT_ENTRY_EN_ALIAS_en(p, name, role) RT_ENTRY_FN_DECLARE_(en_##p, name, role)
#define RT_ENTRY_EN_ALIAS_ja(p, name, role)
#define RT_ENTRY_EN_ALIAS_(p, seg, off, name, role, hash, len, ...) \
    RT_ENTRY_BY_KIND(RT_ENTRY_EN_ALIAS_, RT_ENTRY_KIND(__VA_ARGS__))(p, name, role)
#define RT_DECLARE_EN_ALIASES(LIST, p) LIST(RT_ENTRY_EN_ALIAS_, p)

// The Japanese ModuleEntry rows, then the row that ends a table.
#define RT_ENTRY_JA_ROW_both(fn, seg, off, hash, len, en_hash) {seg, off, fn, hash, len},
#define RT_ENTRY_JA_ROW_enh RT_ENTRY_JA_ROW_both
#define RT_ENTRY_JA_ROW_ja RT_ENTRY_JA_ROW_both
#define RT_ENTRY_JA_ROW_en(fn, seg, off, hash, len, en_hash)
#define RT_ENTRY_ROW_(p, seg, off, name, role, hash, len, ...)                          \
    RT_ENTRY_BY_KIND(RT_ENTRY_JA_ROW_, RT_ENTRY_KIND(__VA_ARGS__))(p##_##name, seg, off, \
                                                                  hash, len, ~)
#define RT_ENTRY_ROWS(LIST, p) LIST(RT_ENTRY_ROW_, p)
#define RT_ENTRY_END {0, 0, nullptr, 0, 0}

// The English rows: every function under its en_ name, the English hash (the
// row's own, or an RT_EN_HASH mark's); RT_ENTRY_EN_ROWS_FROM_FILE takes every
// English hash from the verified file instead.
#define RT_ENTRY_EN_ROW_both(fn, seg, off, hash, len, en_hash) {seg, off, fn, hash, len},
#define RT_ENTRY_EN_ROW_en RT_ENTRY_EN_ROW_both
#define RT_ENTRY_EN_ROW_enh(fn, seg, off, hash, len, en_hash) {seg, off, fn, en_hash, len},
#define RT_ENTRY_EN_ROW_ja(fn, seg, off, hash, len, en_hash)
#define RT_ENTRY_EN_ROW_(p, seg, off, name, role, hash, len, ...)                             \
    RT_ENTRY_BY_KIND(RT_ENTRY_EN_ROW_, RT_ENTRY_KIND(__VA_ARGS__))(en_##p##_##name, seg, off, \
                                                                  hash, len,                 \
                                                                  RT_ENTRY_MARK_HASH(__VA_ARGS__))
#define RT_ENTRY_EN_ROWS(LIST, p) LIST(RT_ENTRY_EN_ROW_, p)
#define RT_ENTRY_EN_FILE_ROW_(p, seg, off, name, role, hash, len, ...)                        \
    RT_ENTRY_BY_KIND(RT_ENTRY_EN_ROW_, RT_ENTRY_KIND(__VA_ARGS__))(en_##p##_##name, seg, off, \
                                                                  RT_CODE_HASH_FROM_FILE, len, \
                                                                  RT_CODE_HASH_FROM_FILE)
#define RT_ENTRY_EN_ROWS_FROM_FILE(LIST, p) LIST(RT_ENTRY_EN_FILE_ROW_, p)

// The number of rows of each build.
#define RT_ENTRY_ONE_both +1
#define RT_ENTRY_ONE_enh +1
#define RT_ENTRY_ONE_ja +1
#define RT_ENTRY_ONE_en
#define RT_ENTRY_ONE_(p, seg, off, name, role, hash, len, ...) \
    RT_ENTRY_BY_KIND(RT_ENTRY_ONE_, RT_ENTRY_KIND(__VA_ARGS__))
#define RT_ENTRY_COUNT(LIST) (0 LIST(RT_ENTRY_ONE_, ~))
#define RT_ENTRY_EN_ONE_both +1
#define RT_ENTRY_EN_ONE_enh +1
#define RT_ENTRY_EN_ONE_en +1
#define RT_ENTRY_EN_ONE_ja
#define RT_ENTRY_EN_ONE_(p, seg, off, name, role, hash, len, ...) \
    RT_ENTRY_BY_KIND(RT_ENTRY_EN_ONE_, RT_ENTRY_KIND(__VA_ARGS__))
#define RT_ENTRY_EN_COUNT(LIST) (0 LIST(RT_ENTRY_EN_ONE_, ~))
