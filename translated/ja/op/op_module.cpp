// The opening's descriptor and its entry table.
#include "translated/ja/op/op.h"
#include "translated/programs/programs.h"

// All 105 entries in address order.
static const ModuleEntry op_entries[] = {RT_ENTRY_ROWS(OP_ENTRIES, op) RT_ENTRY_END};
static_assert(RT_ENTRY_COUNT(OP_ENTRIES) == 105, "the Japanese table");

const ModuleDescriptor op_module = {"OP.COM", OP_IMAGE, op_entries, 0xe45d942869dc9594ull};
