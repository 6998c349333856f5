// The English build's opening: the Japanese opening's signature, its rows and
// hashes, and the two English-only rows of the main routine.
#include "translated/en/op/en_op.h"
#include "translated/programs/programs.h"

static_assert(EN_OP_ENTRY_COUNT == 107, "the Japanese rows and 013Eh, 01E0h");

static const ModuleEntry en_op_entries[] = {RT_ENTRY_EN_ROWS(OP_ENTRIES, op) RT_ENTRY_END};

const ModuleDescriptor en_op_module = {"en/OP.COM", OP_IMAGE, en_op_entries, 0x053fd2e93c7c297cull,
                                       &op_module};
