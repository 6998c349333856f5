// The driver's descriptor and its entry table.
#include "translated/ja/grpgdc/grpgdc.h"
#include "translated/programs/programs.h"

const ModuleEntry grpgdc_entries[] = {RT_ENTRY_ROWS(GRPGDC_ENTRIES, grpgdc) RT_ENTRY_END};

const ModuleDescriptor grpgdc_module = {"GRPGDC.COM", 0, 0x1c5137afeea0e60bull, 0xFFFFFFFFu,
                                        grpgdc_entries, 0xfc7a23c8e5446e5bull};
