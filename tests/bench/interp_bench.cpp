// Interpreted guest instructions per second on loop-heavy guest code
// (items_per_second is guest instructions per second).
#include <benchmark/benchmark.h>
#include <stdio.h>

#include "runtime/core/interp.h"
#include "tests/support/fakes/fakes.h"
#include "tests/support/kt.h"
#include "tests/support/kt_nasm.h"

namespace {

// Register arithmetic, a memory read-modify-write, a near call and the
// closing backward jumps: the mix of a typical game loop.
const char* const REGISTER_LOOP = R"(bits 16
org 100h
    mov dx, 200
outer:
    mov cx, 1000
    xor si, si
inner:
    mov ax, si
    add ax, cx
    xor bx, ax
    inc si
    mov di, bx
    and di, 0FFh
    add [di+400h], al
    shl ax, 1
    sub ax, 3
    cmp ax, bx
    jb skip
    mov bp, ax
skip:
    dec cx
    jnz inner
    call leaf
    dec dx
    jnz outer
    ret
leaf:
    push ax
    pop ax
    ret
)";

// String moves, counted per repetition.
const char* const STRING_LOOP = R"(bits 16
org 100h
    mov dx, 200
again:
    mov si, 1000h
    mov di, 3000h
    mov cx, 1000h
    rep movsw
    dec dx
    jnz again
    ret
)";

void run_program(benchmark::State& state, const char* source) {
    std::vector<uint8_t> image;
    std::string err;
    if (!kt_nasm(source, &image, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    KtMachine m;
    kt_fakes.clear();
    uint64_t instructions = 0;
    for (auto _ : state) {
        kt_place_image(m.cpu, 0x1000, 0x100, image);
        rt_poll_deadline = ~0ull;
        uint64_t before = m.cpu.cycles;
        rt_push16(&m.cpu, 0xBEEF);
        rt_interpret(&m.cpu, 0x100);
        instructions += m.cpu.cycles - before;
    }
    state.SetItemsProcessed((int64_t)instructions);
}

void BM_InterpretRegisterLoop(benchmark::State& state) { run_program(state, REGISTER_LOOP); }
void BM_InterpretStringMoves(benchmark::State& state) { run_program(state, STRING_LOOP); }

BENCHMARK(BM_InterpretRegisterLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterpretStringMoves)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
