// The machine's entries of the core's machine record, filled when the
// program starts, before main: every program linked with the machine has
// them whatever it starts first.
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "runtime/pc98/video.h"

void pc98_wire_core() {
    rt_machine.vram_read8 = video_vram_read8;
    rt_machine.vram_write8 = video_vram_write8;
    rt_machine.vram_read16 = video_vram_read16;
    rt_machine.vram_write16 = video_vram_write16;
    rt_machine.vram_move_words = video_vram_move_words;
    rt_machine.vram_movs = video_vram_movs;
    rt_machine.vram_move_bytes = video_vram_move_bytes;
    rt_machine.vram_store = video_vram_store;
    rt_machine.run_scheduler = pc98_run_scheduler;
    rt_machine.in8 = pc98_in8;
    rt_machine.in16 = pc98_in16;
    rt_machine.out8 = pc98_out8;
    rt_machine.out16 = pc98_out16;
    rt_machine.pic_eoi = pic_default_eoi;
}

[[maybe_unused]] static const bool wired = (pc98_wire_core(), true);
