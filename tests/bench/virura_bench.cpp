// Speed of the graphics driver's sprite puts (Google Benchmark; run by hand,
// never timed in the test suite):
//   Virura/SpriteFrame  a busy frame of 100 sprite puts through the service
//                       gate as the main program makes them: 25 objects of
//                       two pieces of 2-4 bytes x 16-32 rows, player and
//                       weapon of 4-6 bytes x 48 rows, 20 shots of 2 bytes x
//                       8 rows, 8 silhouettes, 20 more pieces; a third cut at
//                       an edge (items = puts).
//   Virura/CellLine     20 cell puts chained on CX, as the status line draws
//                       them (items = cells).
//   Virura/Character    one character from the font ROM over its shadow;
//                       argument: 0 double-byte, 1 single-byte, 2 and 3 the
//                       same at double height (items = characters).
//   Virura/Line         a line of 100 points (items = lines).
//   Virura/FilledBox    a filled box of 40 bytes x 100 lines (items = boxes).
//   Virura/RetraceWait  the wait for the start of the next retrace, called
//                       once a frame (items = waits; "reads" = status reads
//                       per wait).
//   Virura/Fade         a fade from black: 16 steps, one a retrace (items =
//                       fades).
// A frame lasts 17.7 ms of emulated time.
#include <benchmark/benchmark.h>

#include <random>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_virura.h"
#include "translated/ja/virura/virura.h"

namespace {

const uint16_t CALLER_DS = 0x5000, SHEET_TABLE = 0x0100, DATA_TABLE = 0x0200, SHEET = 0x1000, DATA_SEG = 0x6000;

struct Driver : KtViruraTest {
    void TestBody() override {}
    void up() {
        SetUp();
        place();
    }
    void down() { TearDown(); }
    CpuState* machine() { return cpu; }
    bool far_call(uint16_t offset) { return service(offset); }
};

struct SpriteKind {
    int w, h;
};
// Sheet entries: object pieces, player and weapon, shot.
const SpriteKind kinds[] = {{2, 16}, {3, 24}, {4, 32}, {2, 32}, {4, 48}, {6, 48}, {2, 8}};

struct PutRequest {
    uint16_t bx, cx, dx;
};

void sheet(CpuState* cpu) {
    kt_poke16(*cpu, kt_lin(CALLER_DS, SHEET_TABLE + 2), SHEET);  // slot 1
    kt_poke16(*cpu, kt_lin(CALLER_DS, DATA_TABLE + 4 + 2), DATA_SEG);
    uint16_t offset = 0;
    std::mt19937 r(1);
    for (int n = 0; n < 7; n++) {
        uint16_t e = (uint16_t)(SHEET + 8 + 12 * n);
        kt_poke16(*cpu, kt_lin(CALLER_DS, e), 0);
        kt_poke16(*cpu, kt_lin(CALLER_DS, (uint16_t)(e + 2)), offset);
        kt_poke16(*cpu, kt_lin(CALLER_DS, (uint16_t)(e + 4)), (uint16_t)(8 * kinds[n].w));
        kt_poke16(*cpu, kt_lin(CALLER_DS, (uint16_t)(e + 6)), (uint16_t)kinds[n].h);
        for (int i = 0; i < 5 * kinds[n].w * kinds[n].h; i++) kt_poke8(*cpu, kt_lin(DATA_SEG, offset++), (uint8_t)r());
    }
}

std::vector<PutRequest> busy_frame() {
    std::mt19937 r(2);
    std::vector<PutRequest> puts;
    auto add = [&](int kind, int colour, bool cut) {
        const SpriteKind& k = kinds[kind];
        int x, y;
        if (cut) {
            switch (r() % 4) {
            case 0: x = -(int)(r() % k.w) ; y = (int)(r() % (192 - k.h)); break;
            case 1: x = 80 - (int)(r() % k.w); y = (int)(r() % (192 - k.h)); break;
            case 2: x = (int)(r() % (80 - k.w)); y = -(int)(r() % k.h); break;
            default: x = (int)(r() % (80 - k.w)); y = 192 - (int)(r() % k.h); break;
            }
        } else {
            x = (int)(r() % (80 - k.w));
            y = (int)(r() % (192 - k.h));
        }
        puts.push_back({(uint16_t)(colour << 12 | 1 << 8 | kind), (uint16_t)x, (uint16_t)y});
    };
    int i = 0;
    for (int o = 0; o < 25; o++)
        for (int piece = 0; piece < 2; piece++) add(piece ? 3 : (int)(o % 3), 0, i++ % 3 == 0);
    add(4, 0, false);
    add(5, 0, false);
    for (int s = 0; s < 20; s++) add(6, 0, i++ % 3 == 0);
    for (int s = 0; s < 8; s++) add((int)(s % 3), 15, i++ % 3 == 0);
    for (int s = 0; s < 20; s++) add((int)(s % 4), 0, i++ % 3 == 0);
    return puts;
}

void Virura_SpriteFrame(benchmark::State& state) {
    Driver d;
    d.up();
    CpuState* cpu = d.machine();
    sheet(cpu);
    kt_poke16(*cpu, kt_lin(cpu->cs, grp_screen_lines), 192);
    std::vector<PutRequest> puts = busy_frame();
    for (auto _ : state) {
        for (const PutRequest& p : puts) {
            cpu->ds = CALLER_DS;
            cpu->si = SHEET_TABLE;
            cpu->di = DATA_TABLE;
            cpu->bx = p.bx;
            cpu->cx = p.cx;
            cpu->dx = p.dx;
            d.far_call(0x07D5);
        }
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)puts.size());
    state.counters["puts"] = (double)puts.size();
    d.down();
}
BENCHMARK(Virura_SpriteFrame)->Unit(benchmark::kMicrosecond);

void Virura_CellLine(benchmark::State& state) {
    Driver d;
    d.up();
    CpuState* cpu = d.machine();
    for (int i = 0; i < 16 * 80; i++) kt_poke8(*cpu, kt_lin(CALLER_DS, (uint16_t)(0x4000 + i)), (uint8_t)(i * 37));
    for (auto _ : state) {
        cpu->cx = 10;
        for (int c = 0; c < 20; c++) {
            cpu->ds = CALLER_DS;
            cpu->si = 0x4000;
            cpu->bx = (uint16_t)(c % 16);
            cpu->dx = 194;
            d.far_call(0x12B2);
        }
    }
    state.SetItemsProcessed(state.iterations() * 20);
    d.down();
}
BENCHMARK(Virura_CellLine)->Unit(benchmark::kMicrosecond);

void Virura_Character(benchmark::State& state) {
    Driver d;
    d.up();
    CpuState* cpu = d.machine();
    for (uint32_t i = 0; i < VIDEO_FONT_SIZE; i++) video_kanji.font_rom[i] = (uint8_t)(i * 37);
    const uint16_t code = state.range(0) % 2 ? 0x0041 : 0x889F;
    const uint16_t service = state.range(0) < 2 ? 0x477E : 0x47DF;
    for (auto _ : state) {
        cpu->bx = code;
        cpu->cx = 20;
        cpu->di = 100;
        cpu->dx = 3;
        d.far_call(service);
    }
    state.SetItemsProcessed(state.iterations());
    d.down();
}
BENCHMARK(Virura_Character)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// One service with the corner registers CX, DX, SI, DI and the colour BL.
void corner_service(benchmark::State& state, uint16_t service, const uint16_t (&regs)[5]) {
    Driver d;
    d.up();
    CpuState* cpu = d.machine();
    for (auto _ : state) {
        cpu->cx = regs[0], cpu->dx = regs[1], cpu->si = regs[2], cpu->di = regs[3], cpu->bx = regs[4];
        d.far_call(service);
    }
    state.SetItemsProcessed(state.iterations());
    d.down();
}

void Virura_Line(benchmark::State& state) { corner_service(state, 0x4B69, {100, 20, 200, 57, 5}); }
BENCHMARK(Virura_Line)->Unit(benchmark::kMicrosecond);

void Virura_FilledBox(benchmark::State& state) { corner_service(state, 0x4AFA, {80, 40, 400, 140, 9}); }
BENCHMARK(Virura_FilledBox)->Unit(benchmark::kMicrosecond);

// Status reads through the machine's port watch.
int64_t status_reads = 0;
void count_status_reads(uint16_t port, uint8_t, int write) {
    if (!write && port == 0xA0) status_reads++;
}

void Virura_RetraceWait(benchmark::State& state) {
    Driver d;
    d.up();
    status_reads = 0;
    pc98_port_watch = count_status_reads;
    for (auto _ : state) d.far_call(0x06DF);
    pc98_port_watch = nullptr;
    state.SetItemsProcessed(state.iterations());
    state.counters["reads"] = (double)status_reads / (double)state.iterations();
    d.down();
}
BENCHMARK(Virura_RetraceWait)->Unit(benchmark::kMicrosecond);

void Virura_Fade(benchmark::State& state) {
    Driver d;
    d.up();
    CpuState* cpu = d.machine();
    for (int i = 0; i < 48; i++) kt_poke8(*cpu, kt_lin(CALLER_DS, (uint16_t)(0x0300 + i)), (uint8_t)(i % 16));
    for (auto _ : state) {
        cpu->ds = CALLER_DS;
        cpu->si = 0x0300;
        d.far_call(0x117E);
    }
    state.SetItemsProcessed(state.iterations());
    d.down();
}
BENCHMARK(Virura_Fade)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
