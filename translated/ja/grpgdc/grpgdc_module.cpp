// The driver's descriptor, its entry table and its out-of-line helpers.
#include "translated/ja/grpgdc/grpgdc.h"
#include "translated/programs/programs.h"

RT_DEFINE_PROGRAM_HELPERS(grpgdc)
GRPSVC_DEFINE_FLAG_HELPERS(grpgdc)

const ModuleEntry grpgdc_entries[] = {RT_ENTRY_ROWS(GRPGDC_ENTRIES, grpgdc) RT_ENTRY_END};

const ModuleDescriptor grpgdc_module = {"GRPGDC.COM", 0, 0x1c5137afeea0e60bull, 0xFFFFFFFFu,
                                        grpgdc_entries, 0xfc7a23c8e5446e5bull};
