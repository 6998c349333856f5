// The steps that the opening's picture scenes are made of, and their exits.
// A scene function holds `cpu` and a label `scene_exit` at its exit; every
// skip or failure jumps there with CF = 1, the normal path with CF = 0.
// Variables are reached in the program segment (CS = SS) whatever DS holds.
#pragma once
#include "translated/ja/op/op_second_half.h"

// word 3A24h := SS; word 3A28h := SP.
void op_scene_start(CpuState* cpu);
// MOV word [3A1Ah], value.
void op_set_ticks(CpuState* cpu, uint16_t value);
// PUSHF; until the tick counter is at least n; POPF. No key test.
void op_hold(CpuState* cpu, uint16_t n, uint16_t poll_ip);
// The background fade: hook 0DABh, palette P from level -16 to 0, one level
// every n retraces.
void op_bg_fade_in(CpuState* cpu, uint16_t palette, uint8_t n);
// The same hook from level 0 down to -16.
void op_bg_fade_out(CpuState* cpu, uint8_t n);
// The state of op_bg_fade_in without its CLI and STI.
void op_bg_fade_in_state(CpuState* cpu, uint16_t palette, uint8_t n);
// Hook 0F24h: k steps of m lines every t retraces.
void op_auto_scroll(CpuState* cpu, uint16_t k, uint16_t m, uint8_t t);
// The frame loops' cue: when the counter at `counter` (the retrace counter,
// or the tick counter in the page alternations) has reached t, the fade has
// ended and it was a fade-in, the fade-out at n retraces a step begins.
void op_fade_out_at(CpuState* cpu, uint16_t counter, uint16_t t, uint8_t n);
// The frame loops' end: 1 once the fade-out has run to its end, else 0. Its
// two jumps back poll each time they run: poll_step (the last fade not a
// fade-out), then poll_run (the fade still running).
int op_fade_out_done(CpuState* cpu, uint16_t poll_step, uint16_t poll_run);
// 1 when byte 39E5h is 0 (the auto-scroll has ended); flags of the compare.
int op_scroll_ended(CpuState* cpu);

// Exits; each ends with the scene's RET and keeps CF.
void op_exit_x1(CpuState* cpu);
void op_exit_x2(CpuState* cpu);
void op_exit_x3(CpuState* cpu, uint16_t ret_mode);
void op_exit_x4(CpuState* cpu, uint16_t ret_mode);
void op_exit_x5(CpuState* cpu, uint16_t ret_clear, uint16_t ret_scroll);
void op_exit_x6(CpuState* cpu, uint16_t ret_palette, uint16_t ret_clear, uint16_t ret_mask);

#define OP_STEP_CALL(fn, ret, count) \
    do {                             \
        cpu->cycles += (count);      \
        RT_NEAR_CALL(cpu, fn, ret);  \
    } while (0)

// The instructions of a skip or failure test's way to the exit: 1 (a JC)
// where the scene does not say otherwise; a scene whose tests are each a JNC
// over a JMP to its exit declares its own op_exit_jumps = 2.
static const int op_exit_jumps = 1;

#define OP_FAIL_TEST()                            \
    do {                                          \
        cpu->cycles += 1;                         \
        if (rt_jc(cpu)) {                         \
            cpu->cycles += op_exit_jumps - 1;     \
            goto scene_exit;                      \
        }                                         \
    } while (0)

#define OP_SKIP_TEST(ret)                         \
    do {                                          \
        OP_STEP_CALL(op_0277, ret, 1);            \
        OP_FAIL_TEST();                           \
    } while (0)

#define OP_WAIT(n, poll) op_tick_wait(cpu, (n), (poll))
#define OP_HOLD(n, poll) op_hold(cpu, (n), (poll))

// Until the low word of the retrace counter is at least t, or the skip.
#define OP_CUE(t, ret, poll)                                                  \
    do {                                                                      \
        for (;;) {                                                            \
            OP_SKIP_TEST(ret);                                                \
            cpu->cycles += 2;                                                 \
            op_sub16(cpu, op_read16(cpu, cpu->cs, OP_RETRACES), (t));         \
            op_poll(cpu, (poll));                                             \
            if (!rt_jc(cpu)) break;                                           \
        }                                                                     \
    } while (0)

// Until the background fade has finished, or the skip.
#define OP_WAIT_FADE(ret, poll)                                         \
    do {                                                                \
        for (;;) {                                                      \
            OP_SKIP_TEST(ret);                                          \
            cpu->cycles += 2;                                           \
            op_sub8(cpu, op_read8(cpu, cpu->cs, OP_FADE_RUN), 0);       \
            op_poll(cpu, (poll));                                       \
            if (rt_jz(cpu)) break;                                      \
        }                                                               \
    } while (0)

// Until the auto-scroll has ended, or the skip.
#define OP_WAIT_SCROLL(ret, poll)                                       \
    do {                                                                \
        for (;;) {                                                      \
            OP_SKIP_TEST(ret);                                          \
            cpu->cycles += 2;                                           \
            op_sub8(cpu, op_read8(cpu, cpu->cs, OP_SCROLL_RUN), 0);     \
            op_poll(cpu, (poll));                                       \
            if (rt_jz(cpu)) break;                                      \
        }                                                               \
    } while (0)

#define OP_PALETTE(p, ret)                \
    do {                                  \
        rt_set_lo(&cpu->bx, 0);           \
        cpu->si = (p);                    \
        OP_STEP_CALL(op_0cff, ret, 3);    \
    } while (0)

#define OP_FADE_IN(p, ret)                \
    do {                                  \
        cpu->si = (p);                    \
        cpu->bx = 0x00F0;                 \
        rt_set_lo(&cpu->dx, 0x01);        \
        OP_STEP_CALL(op_0d33, ret, 4);    \
    } while (0)

#define OP_FADE_OUT(p, ret)               \
    do {                                  \
        cpu->si = (p);                    \
        cpu->bx = 0xF000;                 \
        rt_set_lo(&cpu->dx, 0xFF);        \
        OP_STEP_CALL(op_0d33, ret, 4);    \
    } while (0)

// Rectangle (x, y, w, h) of the picture buffer named by the word at b to the
// VRAM offset d (FFFFh: where it lies in the buffer): MOV DS,SS:[b]; MOV
// AX,x; MOV BX,y; MOV CX,w; MOV DX,h; MOV DI,d; CALL 0BB0h.
#define OP_BLIT(b, x, y, w, h, d, ret)                        \
    do {                                                      \
        cpu->ds = op_read16(cpu, cpu->cs, (b));               \
        cpu->ax = (x);                                        \
        cpu->bx = (y);                                        \
        cpu->cx = (w);                                        \
        cpu->dx = (h);                                        \
        cpu->di = (d);                                        \
        OP_STEP_CALL(op_0bb0, ret, 7);                        \
    } while (0)

#define OP_PUSH_DS()                    \
    do {                                \
        cpu->cycles += 1;               \
        op_push16(cpu, cpu->ds);        \
    } while (0)
#define OP_POP_DS()                     \
    do {                                \
        cpu->cycles += 1;               \
        cpu->ds = op_pop16(cpu);        \
    } while (0)

#define OP_FILE_TO_VRAM(f, p, ret)       \
    do {                                 \
        cpu->dx = (f);                   \
        cpu->di = (p);                   \
        OP_STEP_CALL(op_0aee, ret, 3);   \
        OP_FAIL_TEST();                  \
    } while (0)

#define OP_FILE_TO_BUFFER(f, b, p, ret)               \
    do {                                              \
        cpu->dx = (f);                                \
        cpu->bx = op_read16(cpu, cpu->cs, (b));       \
        cpu->di = (p);                                \
        OP_STEP_CALL(op_0b25, ret, 4);                \
        OP_FAIL_TEST();                               \
    } while (0)

#define OP_KEPT_TO_VRAM(k, p, ret)                    \
    do {                                              \
        OP_PUSH_DS();                                 \
        cpu->ds = op_read16(cpu, cpu->cs, (k));       \
        cpu->di = (p);                                \
        OP_STEP_CALL(op_0b0d, ret, 3);                \
        OP_POP_DS();                                  \
        OP_FAIL_TEST();                               \
    } while (0)

#define OP_KEPT_TO_BUFFER(k, b, p, ret)               \
    do {                                              \
        OP_PUSH_DS();                                 \
        cpu->ds = op_read16(cpu, cpu->cs, (k));       \
        cpu->bx = op_read16(cpu, cpu->cs, (b));       \
        cpu->di = (p);                                \
        OP_STEP_CALL(op_0b44, ret, 4);                \
        OP_POP_DS();                                  \
        OP_FAIL_TEST();                               \
    } while (0)

#define OP_LOAD(f, k, ret)                            \
    do {                                              \
        cpu->dx = (f);                                \
        OP_STEP_CALL(op_07cf, ret, 2);                \
        OP_FAIL_TEST();                               \
        cpu->cycles += 1;                             \
        op_write16(cpu, cpu->cs, (k), cpu->ax);       \
    } while (0)

#define OP_FLIP(ret) OP_STEP_CALL(op_0a48, ret, 1)
#define OP_CLEAR(ret)                    \
    do {                                 \
        rt_set_al(cpu, 0);               \
        OP_STEP_CALL(op_0a78, ret, 2);   \
    } while (0)
#define OP_CLEAR_BOTH(ret)               \
    do {                                 \
        rt_set_al(cpu, 0);               \
        OP_STEP_CALL(op_0a67, ret, 2);   \
    } while (0)
#define OP_MODE(ret) OP_STEP_CALL(op_09fe, ret, 1)
#define OP_SCROLL(a, ret)                \
    do {                                 \
        cpu->ax = (a);                   \
        OP_STEP_CALL(op_0e4a, ret, 2);   \
    } while (0)
#define OP_SCROLL_RESET(ret) OP_STEP_CALL(op_0e22, ret, 1)
#define OP_LETTERBOX(ret) OP_STEP_CALL(op_1137, ret, 1)

#define OP_CAPTION(n, ret)               \
    do {                                 \
        op_set_ticks(cpu, 0);            \
        rt_set_al(cpu, (n));             \
        OP_STEP_CALL(op_372c, ret, 2);   \
        OP_FAIL_TEST();                  \
    } while (0)
