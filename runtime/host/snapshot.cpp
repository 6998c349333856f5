// Whole-machine snapshot in a fixed order; the same calls save and load.
#include "runtime/host/snapshot.h"

#include "runtime/core/registry.h"
#include "runtime/dos/console.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/board.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"

int state_serialize_machine(CpuState* cpu, StateStream* s) {
    if (!s->error) {
        uint16_t* words[RT_REG_WORDS] = {&cpu->ax, &cpu->bx, &cpu->cx,    &cpu->dx,     &cpu->si,
                                         &cpu->di, &cpu->bp, &cpu->sp,    &cpu->cs,     &cpu->ds,
                                         &cpu->es, &cpu->ss, &cpu->flags, &cpu->ret_ip, &cpu->ret_cs};
        for (int i = 0; i < RT_REG_WORDS; i++) state_io(s, words[i], 2);
        state_io(s, &cpu->cycles, 8);
        state_io(s, cpu->mem, RT_MEM_SIZE);
    }
    int ok = 1;
    ok &= pc98_save_state(s) != 0;
    // The loaded counter against the loaded machine time (the registers and
    // the counter came first).
    if (state_is_loading(s) && !s->error && ok) ok &= pc98_loaded_counter_fits(cpu);
    ok &= video_save_state(s) != 0;
    ok &= board_save_state(s) != 0;
    ok &= dos_save_state(s) != 0;
    ok &= con_save_state(s) != 0;
    ok &= host_keyboard_save_state(s) != 0;
    replay_save_state(s);
    replay_god_save_state(s);
    rt_save_opened_modules(s);
    return ok;
}
