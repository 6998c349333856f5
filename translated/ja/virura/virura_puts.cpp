// The sprite put dispatcher: the mask through the GRCG in the put colour,
// then, for colour 0, the four planes ORed in. Widths up to 40 bytes go to
// the member for that width through grp_put_width_table (read from the image
// at every put, widths 0 and 1 included); wider sprites take the two
// byte-loop passes. The bodies are shared with the build without the EGC
// (grpput.h).
#include "translated/ja/virura/virura.h"

GRPPUT_INSTANTIATE(virura, VIRURA_PUT_FAMILY, grp_put_rows, grp_put_colour)

static const GrpDispatchLayout virura_dispatch = {
    grp_put_width, grp_put_rows, grp_put_colour, grp_put_width_table, virura_4739, 0x1644,
    virura_1660, virura_1684, virura_16a0, 0x1663, {0x1671, 0x1677, 0x167D, 0x1683},
    0x1699, 0x16B7, 0x16BD,
};

void virura_163b(CpuState* cpu) { grpput_dispatch(cpu, &virura_dispatch); }
void virura_1660(CpuState* cpu) { grpput_wide(cpu, &virura_dispatch, GRPPUT_WIDE_AT_START); }
void virura_1680(CpuState* cpu) { grpput_wide(cpu, &virura_dispatch, GRPPUT_WIDE_AT_LAST_PLANE); }
void virura_1684(CpuState* cpu) { grpput_wide_mask_pass(cpu, &virura_dispatch); }
void virura_16a0(CpuState* cpu) { grpput_wide_plane_pass(cpu, &virura_dispatch); }
