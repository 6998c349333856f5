// The halftone fill, the cell puts and the entries inside them, the tile
// store and the two map-draw flags, on the bodies shared with the GRCG build.
#include "translated/ja/virura/virura.h"
#include "translated/modules/grpput/grpcell.h"

static const GrpCellLayout virura_cells = {
    grp_background_saved, grp_attribute_flag, virura_4739, virura_4779, 0x077C, 0x079A, 0x0795,
};

void virura_0725(CpuState* cpu) { grpcell_clear_background_saved(cpu, &virura_cells); }
void virura_076a(CpuState* cpu) { grpcell_halftone(cpu, &virura_cells); }
void virura_079f(CpuState* cpu) { grpcell_set_attribute_flag(cpu, &virura_cells); }
void virura_12b2(CpuState* cpu) { grpcell_put(cpu, GRPCELL_AT_START); }
void virura_12c0(CpuState* cpu) { grpcell_put(cpu, GRPCELL_AT_MULTIPLY); }
void virura_1360(CpuState* cpu) { grpcell_put(cpu, GRPCELL_AT_ROW(1, 7)); }
void virura_13b0(CpuState* cpu) { grpcell_put(cpu, GRPCELL_AT_ROW(3, 3)); }
void virura_13d5(CpuState* cpu) { grpcell_put_tall(cpu, GRPCELL_TALL_AT_START); }
void virura_1400(CpuState* cpu) { grpcell_put_tall(cpu, GRPCELL_TALL_AT_MASK_SEGMENT); }
void virura_1598(CpuState* cpu) { grpcell_store_tile(cpu, &virura_cells); }
