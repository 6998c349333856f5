// The halftone fill, the two cell puts, the tile store and the two map-draw
// flags, on the bodies shared with the EGC build.
#include "translated/ja/grpgdc/grpgdc.h"
#include "translated/modules/grpput/grpcell.h"

static const GrpCellLayout grpgdc_cells = {
    grp_tiles_locked, grp_attr_enable, grpgdc_46ec, grpgdc_472c, 0x072F, 0x074D, 0x0748,
};

void grpgdc_06d8(CpuState* cpu) { grpcell_clear_background_saved(cpu, &grpgdc_cells); }
void grpgdc_071d(CpuState* cpu) { grpcell_halftone(cpu, &grpgdc_cells); }
void grpgdc_0752(CpuState* cpu) { grpcell_set_attribute_flag(cpu, &grpgdc_cells); }
void grpgdc_1265(CpuState* cpu) { grpcell_put(cpu, GRPCELL_AT_START); }
void grpgdc_1388(CpuState* cpu) { grpcell_put_tall(cpu, GRPCELL_TALL_AT_START); }
void grpgdc_154b(CpuState* cpu) { grpcell_store_tile(cpu, &grpgdc_cells); }
