#include "tests/support/kt_diff.h"

#include <gtest/gtest.h>
#include <setjmp.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "runtime/core/front_end.h"
#include "runtime/core/insn_length.h"
#include "runtime/core/interp.h"
#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "runtime/dos/console.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/files.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_check.h"

namespace {

// Everything a run may change that the two runs are started from, and
// compared on.
struct Machine {
    CpuState cpu;
    std::vector<uint8_t> mem, vram, egc, kanji;
    Grcg grcg;
    GraphicsGdc gdc;
    VideoFlags flags;
    AnalogPalette palette;
    Pc98Clock clock;
    Pc98Pic pic;
    PitCounter pit;
    Pc98Ports ports;
    uint64_t progress, last_count, deadline;
    uint32_t last_key, irq_pending;
    RtLoopSnapshot snapshot;
    // DOS's block table, current program and last code; the console.
    DosMemBlock blocks[DOS_MAX_BLOCKS];
    int32_t block_count, exec_count;
    uint16_t arena_start, mem_top, psp;
    uint8_t last_code;
    int32_t con_row, con_col, con_escape_state, con_escape_length;
    uint8_t con_attr, con_lead, con_escape_buffer[CON_ESCAPE_BUFFER];
};

// What the comparison reads of a machine: a saved record's or the live
// globals' (the translated run's end is compared where it stands, uncopied).
struct MachineView {
    const uint8_t *mem, *vram, *egc;
    const Grcg* grcg;
    const GraphicsGdc* gdc;
    const VideoFlags* flags;
    const AnalogPalette* palette;
    const Pc98Pic* pic;
    const PitCounter* pit;
    const Pc98Ports* ports;
    const DosMemBlock* blocks;
    int32_t block_count;
    uint16_t psp;
    uint8_t last_code;
};

// A record's view, its memory at `mem` (a record of the compared parts
// alone leaves its memory where the run left it).
MachineView view_of(const Machine& m, const uint8_t* mem) {
    return {mem,    m.vram.data(), m.egc.data(), &m.grcg,  &m.gdc,         &m.flags, &m.palette,
            &m.pic, &m.pit,        &m.ports,     m.blocks, m.block_count, m.psp,    m.last_code};
}

MachineView view_of_live(const uint8_t* mem) {
    return {mem,        (const uint8_t*)&video_vram, (const uint8_t*)&video_egc, &video_grcg,     &video_gdc,
            &video_flags, &video_palette,             &pc98_pic,                  &pc98_pit,       &pc98_ports,
            dos_blocks, dos_block_count,             dos_psp,                    dos_last_code};
}

// Copies every global of the machine into the record (saving) or back.
void transfer(Machine* m, bool saving) {
    auto io = [saving](void* record, void* global, size_t n) {
        if (saving)
            memcpy(record, global, n);
        else
            memcpy(global, record, n);
    };
    if (saving) {
        m->vram.resize(sizeof video_vram);
        m->egc.resize(sizeof video_egc);
        m->kanji.resize(sizeof video_kanji);
    }
#define KT_FIELD(record, global) io(&(record), &(global), sizeof(global))
    io(m->vram.data(), &video_vram, sizeof video_vram);
    io(m->egc.data(), &video_egc, sizeof video_egc);
    io(m->kanji.data(), &video_kanji, sizeof video_kanji);
    KT_FIELD(m->grcg, video_grcg);
    KT_FIELD(m->gdc, video_gdc);
    KT_FIELD(m->flags, video_flags);
    KT_FIELD(m->palette, video_palette);
    KT_FIELD(m->clock, pc98_clock);
    KT_FIELD(m->pic, pc98_pic);
    KT_FIELD(m->pit, pc98_pit);
    KT_FIELD(m->ports, pc98_ports);
    KT_FIELD(m->progress, rt_progress_counter);
    KT_FIELD(m->last_key, rt_poll_last_key);
    KT_FIELD(m->last_count, rt_poll_last_count);
    KT_FIELD(m->deadline, rt_poll_deadline);
    KT_FIELD(m->irq_pending, rt_irq_pending);
    KT_FIELD(m->snapshot, rt_loop_snapshot);
    KT_FIELD(m->blocks, dos_blocks);
    KT_FIELD(m->block_count, dos_block_count);
    KT_FIELD(m->exec_count, dos_exec_count);
    KT_FIELD(m->arena_start, dos_arena_start);
    KT_FIELD(m->mem_top, dos_mem_top);
    KT_FIELD(m->psp, dos_psp);
    KT_FIELD(m->last_code, dos_last_code);
    KT_FIELD(m->con_row, con_row);
    KT_FIELD(m->con_col, con_col);
    KT_FIELD(m->con_escape_state, con_escape_state);
    KT_FIELD(m->con_escape_length, con_escape_length);
    KT_FIELD(m->con_attr, con_attr);
    KT_FIELD(m->con_lead, con_lead);
    KT_FIELD(m->con_escape_buffer, con_escape_buffer);
#undef KT_FIELD
}

void save(const CpuState* cpu, Machine* m) {
    m->cpu = *cpu;
    m->mem.assign(cpu->mem, cpu->mem + RT_MEM_SIZE);
    transfer(m, true);
}

void load(CpuState* cpu, Machine& m) {
    uint8_t* mem = cpu->mem;
    *cpu = m.cpu;
    cpu->mem = mem;
    memcpy(mem, m.mem.data(), RT_MEM_SIZE);
    transfer(&m, false);
}

// The record of what the comparison reads of the machine but its memory
// (MachineView): the end of a run compared with the end of the next.
void save_compared(const CpuState* cpu, Machine* m) {
    m->cpu = *cpu;
    m->vram.resize(sizeof video_vram);
    m->egc.resize(sizeof video_egc);
    memcpy(m->vram.data(), &video_vram, sizeof video_vram);
    memcpy(m->egc.data(), &video_egc, sizeof video_egc);
    m->grcg = video_grcg;
    m->gdc = video_gdc;
    m->flags = video_flags;
    m->palette = video_palette;
    m->pic = pc98_pic;
    m->pit = pc98_pit;
    m->ports = pc98_ports;
    memcpy(m->blocks, dos_blocks, sizeof dos_blocks);
    m->block_count = dos_block_count;
    m->psp = dos_psp;
    m->last_code = dos_last_code;
}

// The record put back but its memory, which the caller gives the machine.
void load_but_memory(CpuState* cpu, Machine& m) {
    uint8_t* mem = cpu->mem;
    *cpu = m.cpu;
    cpu->mem = mem;
    transfer(&m, false);
}

// ---------------------------------------------------------------------------
// The runs. A stop at a polling point leaves them by longjmp from the poll
// hook; the frames between hold no objects with destructors.

const ModuleEntry NO_ENTRIES[] = {{0, 0, nullptr, 0, 0}};

jmp_buf run_jump;
const char* run_end;
uint16_t stop_key;
int stop_count, stop_seen;
uint64_t stop_after, stop_base;
size_t poll_limit;
const char* poll_limit_end;
const char* const poll_limit_if_clear =
    "polling point limit reached: interrupts disabled (IF clear) while an interrupt is requested or armed";
void (*user_hook)(CpuState*, const KtPoll&);

void poll_hook(CpuState* cpu, const KtPoll& p) {
    if (stop_count && (uint16_t)p.key == stop_key && ++stop_seen == stop_count) {
        run_end = "stop";
        longjmp(run_jump, 1);
    }
    if (stop_after && p.cycles - stop_base >= stop_after) {
        run_end = "stop";
        longjmp(run_jump, 1);
    }
    if (user_hook) user_hook(cpu, p);
    if (kt_polls().size() > poll_limit) {
        run_end = poll_limit_end;
        // A wait for an interrupt that cannot come: say why.
        if (!(cpu->flags & RT_IF) && (pc98_pic.pic_irr || pc98_pic.vsync_armed))
            run_end = poll_limit_if_clear;
        longjmp(run_jump, 1);
    }
}

// A fatal error ends the run with its text (the frames between hold no
// objects with destructors), in place of the process.
char fatal_text[1100];
void fatal_box(const char* text) {
    snprintf(fatal_text, sizeof fatal_text, "fatal error: %s", text);
    run_end = fatal_text;
    longjmp(run_jump, 1);
}

char left_text[128];

bool is_prefix(uint8_t op) {
    return op == 0x26 || op == 0x2E || op == 0x36 || op == 0x3E || op == 0xF0 || op == 0xF2 || op == 0xF3;
}

// A backward Jcc, JMP or LOOP at CS:ip: a polling point of translated code.
bool polling_jump(CpuState* cpu, uint16_t ip) {
    uint8_t op = rt_read8(cpu, cpu->cs, ip);
    for (int i = 0; i < 4; i++) {
        if (op != 0x26 && op != 0x2E && op != 0x36 && op != 0x3E && op != 0xF0 && op != 0xF2 && op != 0xF3)
            break;
        ip++;
        op = rt_read8(cpu, cpu->cs, ip);
    }
    if ((op >= 0x70 && op <= 0x7F) || (op >= 0xE0 && op <= 0xE2) || op == 0xEB)
        return (int8_t)rt_read8(cpu, cpu->cs, (uint16_t)(ip + 1)) < 0;
    if (op == 0xE9) return (int16_t)rt_read16(cpu, cpu->cs, (uint16_t)(ip + 1)) < 0;
    return false;
}

struct Exit {
    uint16_t cs, ip, sp;
};

// An indirect CALL or JMP, near or far (FFh /2-/5), at CS:ip.
bool indirect_transfer(CpuState* cpu, uint16_t ip) {
    uint8_t op = rt_read8(cpu, cpu->cs, ip);
    for (int i = 0; i < 4 && (op == 0x26 || op == 0x2E || op == 0x36 || op == 0x3E || op == 0xF0 || op == 0xF2 ||
                              op == 0xF3); i++)
        op = rt_read8(cpu, cpu->cs, ++ip);
    const uint8_t reg = (uint8_t)((rt_read8(cpu, cpu->cs, (uint16_t)(ip + 1)) >> 3) & 7);
    return op == 0xFF && reg >= 2 && reg <= 5;
}

// The opcode at CS:ip past its prefixes, with the offset it lies at.
uint8_t opcode_at(CpuState* cpu, uint16_t* ip) {
    uint8_t op = rt_read8(cpu, cpu->cs, *ip);
    for (int i = 0; i < 4 && (op == 0x26 || op == 0x2E || op == 0x36 || op == 0x3E || op == 0xF0 || op == 0xF2 ||
                              op == 0xF3); i++)
        op = rt_read8(cpu, cpu->cs, ++*ip);
    return op;
}

// IN or OUT of a byte or word (not the string forms).
bool port_access(CpuState* cpu, uint16_t ip) {
    const uint8_t op = opcode_at(cpu, &ip);
    return (op >= 0xE4 && op <= 0xE7) || (op >= 0xEC && op <= 0xEF);
}

// The instructions after the one at CS:ip up to the end of its block as the
// bytes give it: up to and including the next jump, call, return, INT or
// HLT, or up to the target of that jump where it lies after CS:ip (a loop
// head further on begins a block of its own).
uint64_t block_rest(CpuState* cpu, uint16_t ip) {
    uint16_t at[33];
    int n = 0;
    for (;;) {
        uint8_t code[16];
        for (int i = 0; i < 16; i++) code[i] = rt_read8(cpu, cpu->cs, (uint16_t)(ip + i));
        const unsigned len = rt_insn_length(code, 16, nullptr);
        if (len == 0 || n == 32) return (uint64_t)n;
        ip = (uint16_t)(ip + len);
        at[n++] = ip;
        uint16_t p = ip;
        const uint8_t op = opcode_at(cpu, &p);
        const uint8_t reg = (uint8_t)((rt_read8(cpu, cpu->cs, (uint16_t)(p + 1)) >> 3) & 7);
        int32_t target = -1;  // a direct jump's target
        if ((op >= 0x70 && op <= 0x7F) || (op >= 0xE0 && op <= 0xE3) || op == 0xEB)
            target = (uint16_t)(p + 2 + (int8_t)rt_read8(cpu, cpu->cs, (uint16_t)(p + 1)));
        else if (op == 0xE9)
            target = (uint16_t)(p + 3 + rt_read16(cpu, cpu->cs, (uint16_t)(p + 1)));
        const bool closes = target >= 0 || op == 0xE8 || op == 0xEA || op == 0x9A || (op >= 0xC2 && op <= 0xC3) ||
                            (op >= 0xCA && op <= 0xCF) || op == 0xF4 || (op == 0xFF && reg >= 2 && reg <= 5);
        if (!closes) continue;
        for (int k = 0; k < n; k++)
            if (at[k] == target) return (uint64_t)k;
        return (uint64_t)n;
    }
}

// Whether CS:ip is an entry of the routine's program (or a native callee),
// or lies in a native segment or outside the program's bytes.
bool is_entry(const KtDiffRoutine& routine, uint16_t cs, uint16_t ip) {
    for (uint16_t seg : routine.native_segments)
        if (cs == seg) return true;
    const long at = ((long)cs - routine.seg) * 16 + ip;
    if (at < 0 || (size_t)at >= routine.held->size()) return true;
    for (const KtDiffCallee& c : routine.callees)
        if (cs == (c.seg < 0 ? routine.seg : (uint16_t)(routine.seg + c.seg)) && ip == c.off) return true;
    for (const ModuleEntry* e = routine.module->entries; e && e->func; e++)
        if ((long)e->seg * 16 + e->off == at) return true;
    return false;
}

// One instruction of the listing. Translated code leaves the interpreter's
// count of a quiet stretch alone, so the listing's steps do too: code that
// both runs interpret (a fake far target, a native callee's) polls alike.
// An INT (`nested`) keeps the count its handler's run leaves: a handler
// that is guest code runs in the interpreter in both runs, and the
// translation's INT keeps what that run counted.
uint16_t step(CpuState* cpu, uint16_t ip, bool nested) {
    const uint64_t mark = rt_interp_quiet_mark();
    ip = rt_interp_step(cpu, ip);
    if (!nested) rt_interp_set_quiet_mark(mark);
    return ip;
}

// The return addresses on the stack of an interpreted run: the sentinel's
// and each CALL's, by linear address, with the word put there; a record goes
// when the stack pointer rises above it. (Static: a run may end by longjmp.)
// `moved`: an INT's handler moved the stack pointer while the record was
// the nearest above it (a handler that returns by RETF leaves FLAGS).
struct ReturnSlot {
    uint32_t at;
    uint16_t word;
    bool moved;
};
std::vector<ReturnSlot> return_slots;
// The lowest and highest address of the records: a step whose stack
// releases none of them (most steps; a run that calls on without returning
// holds thousands) costs no pass over them.
uint32_t slots_low = UINT32_MAX, slots_high = 0;

void clear_return_slots() {
    return_slots.clear();
    slots_low = UINT32_MAX, slots_high = 0;
}

void note_return_slot(CpuState* cpu, uint16_t sp) {
    const uint32_t at = ((uint32_t)cpu->ss * 16 + sp) % RT_MEM_SIZE;
    return_slots.push_back({at, rt_read16(cpu, cpu->ss, sp), false});
    slots_low = std::min(slots_low, at), slots_high = std::max(slots_high, at);
}

void drop_released_slots(CpuState* cpu) {
    const uint32_t base = (uint32_t)cpu->ss * 16, top = base + cpu->sp;
    if (slots_low >= top || slots_high < base) return;
    return_slots.erase(std::remove_if(return_slots.begin(), return_slots.end(),
                                      [base, top](const ReturnSlot& r) { return r.at >= base && r.at < top; }),
                       return_slots.end());
    slots_low = UINT32_MAX, slots_high = 0;
    for (const ReturnSlot& r : return_slots) slots_low = std::min(slots_low, r.at), slots_high = std::max(slots_high, r.at);
}

// Whether the word at SS:sp is a return address that the run stored over.
bool stored_over(CpuState* cpu, uint16_t sp) {
    const uint32_t at = ((uint32_t)cpu->ss * 16 + sp) % RT_MEM_SIZE;
    for (const ReturnSlot& r : return_slots)
        if (r.at == at) return rt_read16(cpu, cpu->ss, sp) != r.word;
    return false;
}

// The record nearest above SS:sp or at it (that of the call a return there
// returns from), null when none.
ReturnSlot* nearest_slot(CpuState* cpu, uint16_t sp) {
    const uint32_t at = ((uint32_t)cpu->ss * 16 + sp) % RT_MEM_SIZE;
    ReturnSlot* nearest = nullptr;
    for (ReturnSlot& r : return_slots)
        if (r.at >= at && (!nearest || r.at < nearest->at)) nearest = &r;
    return nearest;
}

// Whether a return at SS:sp returns below the return address of the call
// it returns from, through another word, after an INT's handler moved the
// stack under that address: the translation's return check sees another
// address there and unwinds its callers, where the listing's run would go
// on at the word. (A return below the address in a stack that did not
// move is a PUSH and RET that jumps, which the translation follows.)
const ReturnSlot* returns_below_moved(CpuState* cpu, uint16_t sp) {
    const ReturnSlot* r = nearest_slot(cpu, sp);
    const uint32_t at = ((uint32_t)cpu->ss * 16 + sp) % RT_MEM_SIZE;
    return r && r->moved && r->at != at && rt_read16(cpu, cpu->ss, sp) != r->word ? r : nullptr;
}

// The linear addresses that a run's `original` holds: all of memory, or
// where only the code the run may reach was copied, that stretch.
uint32_t original_from = 0, original_to = RT_MEM_SIZE;

// Steps the listing until it returns to `exit`, stops at a polling point or
// reaches the bound.
const char* interpret(CpuState* cpu, const KtDiffRoutine& routine, uint16_t code_cs, Exit exit,
                      const uint8_t* original) {
    uint16_t ip = routine.entry;
    // The caller's frame (the pushed words) on the stack as the run starts;
    // its words from `frame_live` up not popped yet (a popped one's place
    // is the routine's own again).
    const uint16_t frame_ss = cpu->ss, frame_sp = cpu->sp;
    const uint16_t frame_top = (uint16_t)(frame_sp + 2 * routine.pushed.size());
    uint16_t frame_live = frame_sp;
    clear_return_slots();
    if (routine.held) {
        // The sentinel's return address: its IP, and CS above it (then FLAGS
        // for an interrupt).
        const int words = routine.far_call ? (routine.interrupt ? 3 : 2) : 1;
        const uint16_t at = (uint16_t)(exit.sp - routine.popped - 2 * words);
        note_return_slot(cpu, at);
        if (routine.far_call) note_return_slot(cpu, (uint16_t)(at + 2));
    }
    for (uint64_t n = 0;; n++) {
        if (cpu->cs == exit.cs && ip == exit.ip && cpu->sp == exit.sp) return "return";
        if (routine.far_call && cpu->cs == code_cs && ip == exit.ip && cpu->sp == (uint16_t)(exit.sp - 2))
            return "near return";
        if (n >= routine.max_instructions) return "instruction limit reached";
        bool native = false;
        for (const KtDiffCallee& c : routine.callees) {
            if (cpu->cs != (c.seg < 0 ? code_cs : (uint16_t)(routine.seg + c.seg)) || ip != c.off) continue;
            // The callee runs as in the translated run, under the real
            // descriptor (its indirect calls find their entries).
            const ModuleDescriptor* listing_module = cpu->module;
            cpu->module = routine.module;
            rt_call(cpu, c.fn);
            cpu->module = listing_module;
            if (c.far) cpu->cs = cpu->ret_cs;
            ip = cpu->ret_ip;
            native = true;
            break;
        }
        for (uint16_t seg : routine.native_segments) {
            if (cpu->cs != seg || native) continue;
            // The far call's return address is on the stack already.
            rt_far_call(cpu, seg, ip);
            cpu->cs = cpu->ret_cs;
            ip = cpu->ret_ip;
            native = true;
        }
        if (native) continue;
        // The instruction's bytes as read once below (have_code), where all
        // 16 lie in plain memory below the window, as rt_read8 reads them.
        uint8_t code[16];
        bool have_code = false;
        if (routine.held) {
            const long at = ((long)cpu->cs - routine.seg) * 16 + ip;
            if (at < 0 || (size_t)at >= routine.held->size() || !(*routine.held)[(size_t)at]) {
                snprintf(left_text, sizeof left_text, "left the listing's bytes at %04X:%04Xh", cpu->cs, ip);
                return left_text;
            }
            // An instruction whose bytes the run has stored into: code that
            // no translation follows.
            static_assert(0xFFFF0 + 0xFFFF < RT_MEM_SIZE, "a segment base and an offset stay in memory");
            const uint32_t base = (uint32_t)cpu->cs * 16;
            if (ip <= 0xFFF0) {
                memcpy(code, cpu->mem + base + ip, sizeof code);
                have_code = base + ip + sizeof code <= RT_WINDOW_BASE;
            } else {
                for (int i = 0; i < 16; i++) code[i] = cpu->mem[base + (uint16_t)(ip + i)];
            }
            const unsigned len = rt_insn_length(code, 16, nullptr);
            for (unsigned i = 0; i < len; i++) {
                const uint32_t at_start = base + (uint16_t)(ip + i);
                if (at_start < original_from || at_start >= original_to) {
                    fprintf(stderr, "kt_diff: the run's copy of its code holds no byte at %05Xh\n", at_start);
                    abort();
                }
                if (code[i] == original[at_start]) continue;
                snprintf(left_text, sizeof left_text, "ran the bytes it stored at %04X:%04Xh", cpu->cs, ip);
                return left_text;
            }
        }
        // An indirect CALL or JMP (FFh /2-/5) must reach an entry: the
        // translation's transfers through a computed address find only those.
        // From the bytes read once: the opcode past up to 4 prefixes, as
        // indirect_transfer, opcode_at, port_access and polling_jump find it.
        unsigned k = 0;
        if (have_code)
            while (k < 4 && is_prefix(code[k])) k++;
        const bool indirect = have_code ? code[k] == 0xFF && ((code[k + 1] >> 3) & 7) >= 2 && ((code[k + 1] >> 3) & 7) <= 5
                                        : routine.held && indirect_transfer(cpu, ip);
        uint16_t op_ip = ip;
        uint8_t op = 0;
        if (have_code) {
            op_ip = (uint16_t)(ip + k);
            op = code[k];
        } else if (routine.held) {
            op = opcode_at(cpu, &op_ip);
        }
        // An INT (INTO included), whose handler may move the stack.
        uint8_t int_op = op;
        if (!have_code && !routine.held) {
            uint16_t p = ip;
            int_op = opcode_at(cpu, &p);
        }
        const bool interrupt = int_op == 0xCC || int_op == 0xCD || int_op == 0xCE;
        const uint16_t ss_before = cpu->ss, sp_before = cpu->sp;
        const bool call =
            op == 0xE8 || op == 0x9A ||
            (op == 0xFF && (((have_code ? code[k + 1] : rt_read8(cpu, cpu->cs, (uint16_t)(op_ip + 1))) >> 3) & 6) == 2);
        if (routine.held) {
            drop_released_slots(cpu);
            if (cpu->ss == frame_ss && cpu->sp > frame_live) frame_live = cpu->sp < frame_top ? cpu->sp : frame_top;
            // A return through a return address that the run stored over (a
            // buffer at a drawn offset over the stack): the translation's
            // return check unwinds its callers there, no translation follows.
            const bool far_return = op == 0xCA || op == 0xCB || op == 0xCF;
            const bool ret = op == 0xC2 || op == 0xC3 || far_return;
            if (ret && (stored_over(cpu, cpu->sp) || (far_return && stored_over(cpu, (uint16_t)(cpu->sp + 2))))) {
                snprintf(left_text, sizeof left_text, "returned through the return address stored over at %04X:%04Xh",
                         cpu->ss, cpu->sp);
                return left_text;
            }
            // A return below the return address of the call it returns
            // from, the stack moved under it by an INT's handler.
            if (const ReturnSlot* r = ret ? returns_below_moved(cpu, cpu->sp) : nullptr) {
                snprintf(left_text, sizeof left_text,
                         "returned at %04X:%04Xh below the return address at %04X:%04Xh (an interrupt's handler "
                         "moved the stack)",
                         cpu->ss, cpu->sp, cpu->ss, (uint16_t)(r->at - (uint32_t)cpu->ss * 16));
                return left_text;
            }
            // A return through a word of the caller's frame (the routine
            // popped fewer than the frame holds): the translation's routine
            // returns to its caller there.
            if (ret && cpu->ss == frame_ss && cpu->sp >= frame_live && cpu->sp < frame_top) {
                snprintf(left_text, sizeof left_text,
                         "returned through its caller's frame after popping %d of its words", (cpu->sp - frame_sp) / 2);
                return left_text;
            }
        }
        // A port access sees its whole block counted in translated code, at
        // the block's top: the listing's sees the rest of its block too.
        const bool port = have_code ? (op >= 0xE4 && op <= 0xE7) || (op >= 0xEC && op <= 0xEF) : port_access(cpu, ip);
        const uint64_t ahead = port ? block_rest(cpu, ip) : 0;
        bool polling = false;
        if (!have_code)
            polling = polling_jump(cpu, ip);
        else if ((op >= 0x70 && op <= 0x7F) || (op >= 0xE0 && op <= 0xE2) || op == 0xEB)
            polling = (int8_t)code[k + 1] < 0;
        else if (op == 0xE9)
            polling = (int16_t)(code[k + 1] | code[k + 2] << 8) < 0;
        if (polling) {
            // Translated code counts the jump before its polling point.
            cpu->cycles++;
            rt_poll(cpu, ip);
            cpu->cycles--;
            // The interpreter's own polling point of a taken jump (keyed by
            // its target) is not noted.
            kt_polls_pause(true);
            ip = step(cpu, ip, false);
            kt_polls_pause(false);
        } else {
            cpu->cycles += ahead;
            ip = step(cpu, ip, interrupt);
            cpu->cycles -= ahead;
        }
        if (interrupt && routine.held && cpu->ss == ss_before && cpu->sp != sp_before)
            if (ReturnSlot* r = nearest_slot(cpu, sp_before)) r->moved = true;
        if (call) {
            note_return_slot(cpu, cpu->sp);
            if (op == 0x9A || (op == 0xFF && ((rt_read8(cpu, cpu->cs, (uint16_t)(op_ip + 1)) >> 3) & 7) == 3))
                note_return_slot(cpu, (uint16_t)(cpu->sp + 2));
        }
        if (indirect && !is_entry(routine, cpu->cs, ip)) {
            snprintf(left_text, sizeof left_text, "left the listing's bytes at %04X:%04Xh (no entry)", cpu->cs, ip);
            return left_text;
        }
    }
}

const char* translate(CpuState* cpu, const KtDiffRoutine& routine, Exit exit) {
    rt_call(cpu, routine.fn);
    if (routine.far_call) cpu->cs = cpu->ret_cs;  // as the far caller does
    if (cpu->cs == exit.cs && cpu->ret_ip == exit.ip && cpu->sp == exit.sp) return "return";
    return "returned to another address";
}

// One side from the base state (or, restore false, from the machine as it
// stands, base holding its registers); the end state is left in the machine.
// The sound board's port writes of the run, and the observer that was
// set before it (a test's own record, still fed).
std::vector<std::pair<uint16_t, uint8_t>>* opna_run;
void (*opna_before)(uint16_t port, uint8_t value, int64_t ns);
void opna_observe(uint16_t port, uint8_t value, int64_t ns) {
    opna_run->push_back({port, value});
    if (opna_before) opna_before(port, value, ns);
}

// One side from the machine as it stands, `start` holding its registers and
// `original` its memory (the bytes of every instruction the listing's run
// may reach, at their linear addresses); the end state is left in the machine.
void run_from(CpuState* cpu, const CpuState& start, const uint8_t* original, const KtDiffRoutine& routine, bool listing,
              Exit exit, const ModuleDescriptor* module, KtDiffRun* out) {
    out->opna.clear();
    opna_run = &out->opna;
    opna_before = pc98_opna_write_observer;
    pc98_opna_write_observer = opna_observe;
    cpu->module = module;
    kt_polls_start();
    kt_polls_set_hook(poll_hook);
    stop_key = routine.stop_key;
    stop_count = routine.stop_count;
    stop_seen = 0;
    stop_after = routine.stop_after;
    stop_base = start.cycles;
    user_hook = routine.on_poll;
    void (*error_box)(const char*) = rt_front_end.error_box;
    rt_front_end.error_box = fatal_box;
    const int depth = rt_call_depth;
    // Both runs count the interpreter's quiet stretch from their first
    // interpreted transfer on (a mark past the clock starts the count again).
    rt_interp_set_quiet_mark(UINT64_MAX);
    bool open_before[DOS_FILE_ROWS];
    for (int h = 0; h < DOS_FILE_ROWS; h++) open_before[h] = dos_files[h].in_use != 0;
    if (setjmp(run_jump) == 0) {
        run_end = listing ? interpret(cpu, routine, start.cs, exit, original)
                          : translate(cpu, routine, exit);
    } else {
        rt_call_depth = depth;
        rt_tail_next = nullptr;
    }
    if (routine.close_opened_files)
        for (int h = DOS_FIRST_FILE_HANDLE; h < DOS_FILE_ROWS; h++)
            if (dos_files[h].in_use && !open_before[h]) dos_close_file(&dos_files[h]);
    kt_polls_stop();
    pc98_opna_write_observer = opna_before;
    user_hook = nullptr;
    rt_front_end.error_box = error_box;
    out->end = run_end;
    out->regs = kt_regs(*cpu);
    out->cycles = cpu->cycles - start.cycles;
    out->polls = kt_polls();
    for (KtPoll& p : out->polls) p.cycles -= start.cycles;
}

void run_side(CpuState* cpu, Machine& base, const KtDiffRoutine& routine, bool listing, Exit exit,
              const ModuleDescriptor* module, KtDiffRun* out, bool restore = true) {
    if (restore) load(cpu, base);
    run_from(cpu, base.cpu, base.mem.data(), routine, listing, exit, module, out);
}

// The start of a case and the listing's end (its compared parts), kept from
// case to case: a machine's copy is more than a megabyte, and new buffers
// for every case cost more than the runs of most routines.
Machine case_base, case_listing;
// While the translation's end lies in case_base's memory: the machine's own
// memory (holding the listing's end), which kt_diff_settle gives it.
uint8_t* end_pending;
bool end_on_demand;

// The translation's run from the case's start, the machine put back but its
// memory, which is the start's record's for the run (the machine's own holds
// the listing's end); CS:IP and the other registers as the record holds them.
void run_translation_in_start(CpuState* cpu, const KtDiffRoutine& routine, Exit exit, KtDiffRun* out,
                              size_t listing_polls) {
    uint8_t* const own = cpu->mem;
    uint8_t* const start = case_base.mem.data();
    const bool text_layer = video_memory() == own;
    cpu->mem = start;
    if (text_layer) video_set_memory(start);
#ifdef KESTO_FUZZ
    // An end of the process inside the run (a fuzz build's, which ends one
    // input) leaves the machine in its own memory, with the run's end there.
    jmp_buf* const outer = rt_end_jump;
    jmp_buf inner;
    if (outer) {
        const int code = setjmp(inner);
        if (code) {
            memcpy(own, start, RT_MEM_SIZE);
            cpu->mem = own;
            if (text_layer) video_set_memory(own);
            rt_end_jump = outer;
            longjmp(*outer, code);
        }
        rt_end_jump = &inner;
    }
#endif
    poll_limit = listing_polls + 1000;
    poll_limit_end = "more polling points than the listing passed";
    run_from(cpu, case_base.cpu, start, routine, false, exit, routine.module, out);
#ifdef KESTO_FUZZ
    rt_end_jump = outer;
#endif
    cpu->mem = own;
    if (text_layer) video_set_memory(own);
}

// ---------------------------------------------------------------------------
// Comparison.

const char* const REG_NAMES[RT_REG_WORDS] = {"ax", "bx", "cx", "dx", "si", "di", "bp", "sp",
                                             "cs", "ds", "es", "ss", "flags", "ret_ip", "ret_cs"};

std::string hex(uint64_t v, int digits) {
    char b[32];
    snprintf(b, sizeof b, "%0*llx", digits, (unsigned long long)v);
    return b;
}

// First differing byte of two blocks, or -1.
long first_difference(const uint8_t* a, const uint8_t* b, size_t n, size_t* count) {
    long first = -1;
    *count = 0;
    for (size_t i = 0; i < n; i++) {
        if (a[i] == b[i]) continue;
        if (first < 0) first = (long)i;
        ++*count;
    }
    return first;
}

void compare_block(std::string* out, const char* what, const uint8_t* a, const uint8_t* b, size_t n,
                   const std::function<std::string(size_t)>& where) {
    // Most blocks are equal: memcmp tells so at the speed of the memory.
    if (memcmp(a, b, n) == 0) return;
    size_t count;
    long i = first_difference(a, b, n, &count);
    if (i < 0) return;
    *out += std::string(what) + " differs at " + where((size_t)i) + ": listing " + hex(a[i], 2) +
            ", translation " + hex(b[i], 2);
    if (count > 1) *out += " (" + std::to_string(count) + " bytes differ)";
    *out += "\n";
}

template <typename T>
void compare_record(std::string* out, const char* what, const T& a, const T& b) {
    compare_block(out, what, (const uint8_t*)&a, (const uint8_t*)&b, sizeof(T),
                  [](size_t i) { return "byte " + std::to_string(i); });
}

std::string poll_text(const KtPoll& p) {
    return hex(p.key >> 16, 4) + ":" + hex(p.key & 0xFFFF, 4) + " after " + std::to_string(p.cycles) + " instructions";
}

std::string compare(const KtDiffRun& lr, const MachineView& l, const KtDiffRun& tr, const MachineView& t) {
    std::string out;
    if (lr.end != tr.end) out += "end: listing " + lr.end + ", translation " + tr.end + "\n";
    std::string regs;
    for (int i = 0; i < RT_REG_WORDS; i++) {
        if (lr.regs.w[i] == tr.regs.w[i]) continue;
        regs += std::string(regs.empty() ? "" : ", ") + REG_NAMES[i] + " " + hex(lr.regs.w[i], 4) + "/" +
                hex(tr.regs.w[i], 4);
    }
    if (!regs.empty()) out += "registers (listing/translation): " + regs + "\n";
    // A fatal error ends the process: where both runs end with the same one,
    // translated code has counted the whole stretch it stopped in.
    const bool same_fatal = lr.end == tr.end && lr.end.rfind("fatal error: ", 0) == 0;
    if (lr.cycles != tr.cycles && !same_fatal)
        out += "instructions: listing " + std::to_string(lr.cycles) + ", translation " +
               std::to_string(tr.cycles) + "\n";
    compare_block(&out, "memory", l.mem, t.mem, RT_MEM_SIZE,
                  [](size_t i) { return hex(i, 5) + "h"; });
    compare_block(&out, "graphics VRAM", l.vram, t.vram, VIDEO_VRAM_BYTES, [](size_t i) {
        return "page " + std::to_string(i / VIDEO_PAGE_BYTES) + " plane " +
               std::to_string(i % VIDEO_PAGE_BYTES / VIDEO_PLANE_BYTES) + " offset " +
               hex(i % VIDEO_PLANE_BYTES, 4) + "h";
    });
    compare_block(&out, "VRAM page selection", l.vram + VIDEO_VRAM_BYTES,
                  t.vram + VIDEO_VRAM_BYTES, sizeof(VramPlanes) - VIDEO_VRAM_BYTES,
                  [](size_t i) { return std::string(i < 4 ? "display" : "access") + " page"; });
    compare_block(&out, "EGC", l.egc, t.egc, sizeof(Egc),
                  [](size_t i) { return "byte " + std::to_string(i) + " of its record"; });
    compare_record(&out, "GRCG", *l.grcg, *t.grcg);
    compare_record(&out, "GDC", *l.gdc, *t.gdc);
    compare_record(&out, "display flags", *l.flags, *t.flags);
    compare_block(&out, "palette", &l.palette->palette_rgb[0][0], &t.palette->palette_rgb[0][0], 48,
                  [](size_t i) { return "colour " + std::to_string(i / 3) + " component " + std::to_string(i % 3); });
    if (l.palette->palette_index != t.palette->palette_index)
        out += "palette index: listing " + hex(l.palette->palette_index, 2) + ", translation " +
               hex(t.palette->palette_index, 2) + "\n";
    if (l.block_count != t.block_count)
        out += "DOS blocks: listing " + std::to_string(l.block_count) + ", translation " +
               std::to_string(t.block_count) + "\n";
    else
        compare_block(&out, "DOS block table", (const uint8_t*)l.blocks, (const uint8_t*)t.blocks,
                      sizeof(DosMemBlock) * (size_t)l.block_count,
                      [](size_t i) { return "row " + std::to_string(i / sizeof(DosMemBlock)); });
    if (l.psp != t.psp || l.last_code != t.last_code)
        out += "DOS program and last code: listing " + hex(l.psp, 4) + " " + hex(l.last_code, 2) +
               ", translation " + hex(t.psp, 4) + " " + hex(t.last_code, 2) + "\n";
    // The interrupt controllers' requests, service and masks, the timer's
    // counter and the ports' latches that the programs set.
    const Pc98Pic &lp = *l.pic, &tp = *t.pic;
    if (lp.pic_irr != tp.pic_irr || lp.pic_isr != tp.pic_isr || lp.master_mask != tp.master_mask ||
        lp.slave_mask != tp.slave_mask || lp.vsync_armed != tp.vsync_armed)
        out += "interrupt controllers (requests service masks sync): listing " + hex(lp.pic_irr, 4) + " " +
               hex(lp.pic_isr, 4) + " " + hex(lp.master_mask, 2) + hex(lp.slave_mask, 2) + " " +
               hex((uint32_t)lp.vsync_armed, 1) + ", translation " + hex(tp.pic_irr, 4) + " " + hex(tp.pic_isr, 4) +
               " " + hex(tp.master_mask, 2) + hex(tp.slave_mask, 2) + " " + hex((uint32_t)tp.vsync_armed, 1) + "\n";
    compare_record(&out, "timer", *l.pit, *t.pit);
    if (memcmp(l.ports->opna_latch, t.ports->opna_latch, 2) != 0 || l.ports->a460_value != t.ports->a460_value ||
        l.ports->port31_value != t.ports->port31_value)
        out += "port latches (188h 18Ch A460h 31h): listing " + hex(l.ports->opna_latch[0], 2) + " " +
               hex(l.ports->opna_latch[1], 2) + " " + hex(l.ports->a460_value, 2) + " " + hex(l.ports->port31_value, 2) +
               ", translation " + hex(t.ports->opna_latch[0], 2) + " " + hex(t.ports->opna_latch[1], 2) + " " +
               hex(t.ports->a460_value, 2) + " " + hex(t.ports->port31_value, 2) + "\n";
    // The sound board's writes: the first that differs.
    const std::vector<std::pair<uint16_t, uint8_t>>&lo = lr.opna, &to = tr.opna;
    auto write = [](const std::vector<std::pair<uint16_t, uint8_t>>& v, size_t i) {
        return i < v.size() ? hex(v[i].second, 2) + "h to port " + hex(v[i].first, 4) + "h" : std::string("none");
    };
    for (size_t i = 0; i < lo.size() || i < to.size(); i++) {
        if (i < lo.size() && i < to.size() && lo[i] == to[i]) continue;
        out += "sound board write " + std::to_string(i) + " (of " + std::to_string(lo.size()) + "/" +
               std::to_string(to.size()) + "): listing " + write(lo, i) + ", translation " + write(to, i) + "\n";
        break;
    }
    size_t n = lr.polls.size() < tr.polls.size() ? lr.polls.size() : tr.polls.size();
    for (size_t i = 0; i < n; i++) {
        if (lr.polls[i].key == tr.polls[i].key && lr.polls[i].cycles == tr.polls[i].cycles) continue;
        out += "polling point " + std::to_string(i) + ": listing " + poll_text(lr.polls[i]) + ", translation " +
               poll_text(tr.polls[i]) + "\n";
        return out;
    }
    if (lr.polls.size() != tr.polls.size()) {
        const KtPoll& extra = lr.polls.size() > n ? lr.polls[n] : tr.polls[n];
        out += "polling points: listing " + std::to_string(lr.polls.size()) + ", translation " +
               std::to_string(tr.polls.size()) + " (first unmatched: " + poll_text(extra) + ")\n";
    }
    return out;
}

}  // namespace

KtDiffRoutine kt_diff_routine(const ModuleDescriptor* module, const KtImage& image, uint16_t entry,
                              TranslatedFn fn) {
    KtDiffRoutine s;
    s.module = module;
    s.image = image;
    s.entry = entry;
    s.fn = fn;
    return s;
}

void kt_diff_settle() {
    if (!end_pending) return;
    memcpy(end_pending, case_base.mem.data(), RT_MEM_SIZE);
    end_pending = nullptr;
}

void kt_diff_end_on_demand(bool on) {
    end_on_demand = on;
    if (!on) kt_diff_settle();
}

static KtDiffResult diff_case(CpuState* cpu, const KtDiffRoutine& routine, const KtDiffCase& input);

// The game check notes a case as its caller judges it: kt_diff_expect_ahead
// lets the translation run this far ahead at the polling points (-1: none).
static long long check_ahead = -1;
static std::string ahead_difference(const KtDiffResult& r, uint64_t ahead);

// The game check runs of a test program only the suites that its rows
// (kt_check_runners.cpp) name for a program of the build: a case of a suite
// and program no row names would be missed there.
static void expect_on_a_row(const KtDiffRoutine& routine) {
    const std::string& runner = kt_check_runner();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!routine.module || !test || !kt_check_is_runner(runner)) return;
    const std::string suite = test->test_suite_name();
    if (const char* note = getenv("KESTO_CHECK_NOTE_SUITES"))
        if (FILE* f = *note ? fopen(note, "a") : nullptr) {
            fprintf(f, "%s\t%s\t%s\n", runner.c_str(), suite.c_str(), routine.module->name);
            fclose(f);
        }
    if (!kt_check_suite_runs(runner, suite, routine.module->name))
        ADD_FAILURE() << "the game check does not know that " << suite << " of " << runner << " runs cases of "
                      << routine.module->name << ": add it to the rows of tests/support/kt_check_runners.cpp";
}

KtDiffResult kt_diff_case(CpuState* cpu, const KtDiffRoutine& routine, const KtDiffCase& input) {
    kt_diff_settle();
    if (!kt_check_diff_active()) {
        expect_on_a_row(routine);
        return diff_case(cpu, routine, input);
    }
    // The game check: the user's bytes in place of the listings.
    KtDiffRoutine checked = routine;
    int replaced = kt_check_diff_substitute(&checked);
    KtDiffResult r = diff_case(cpu, checked, input);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    kt_check_diff_note(checked, input, check_ahead < 0 ? r.difference : ahead_difference(r, (uint64_t)check_ahead),
                       replaced, test ? std::string(test->test_suite_name()) + "." + test->name() : "");
    return r;
}

// The machine as both runs start: the image placed, the input set up, the
// return address and the pushed words on the stack; the interpreted run's
// descriptor in *twin. "" or why the routine cannot start.
static std::string prepare(CpuState* cpu, const KtDiffRoutine& routine, const KtDiffCase& input, Exit* out,
                           ModuleDescriptor* twin_out) {
    const KtImage& image = routine.image;
    if (routine.entry < image.load_offset || (size_t)(routine.entry - image.load_offset) >= image.file.size())
        return "the image holds no byte at the entry " + hex(routine.entry, 4) + "h\n";
    // The interpreted run's descriptor: the real one's name, load offset and
    // signature, no entries.
    uint8_t first32[32] = {0};
    memcpy(first32, routine.image.file.data(), routine.image.file.size() < 32 ? routine.image.file.size() : 32);
    *twin_out = rt_module_twin(routine.module, first32);
    twin_out->entries = NO_ENTRIES;

    kt_place_image(*cpu, routine.seg, routine.image.load_offset, routine.image.file, routine.sp,
                   routine.module);
    cpu->flags = 0x0002;
    if (input.setup) input.setup(cpu);
    Exit exit{cpu->cs, 0xFEED, (uint16_t)(cpu->sp + routine.popped)};
    if (routine.far_call && routine.interrupt) rt_push16(cpu, cpu->flags);
    if (routine.far_call) {
        exit.cs = 0x1234;
        rt_push16(cpu, exit.cs);
    }
    rt_push16(cpu, exit.ip);
    for (uint16_t w : routine.pushed) rt_push16(cpu, w);
    *out = exit;
    return "";
}

// Both runs, unless is_case (where given) finds the listing's end no case:
// then the translation does not run, *ran is false, and the machine is put
// back as the runs start (put_back) or left where the listing's run ended.
static KtDiffResult diff_case_if(CpuState* cpu, const KtDiffRoutine& routine, const KtDiffCase& input,
                                 const std::function<bool(const std::string&)>* is_case, bool put_back, bool* ran) {
    KtDiffResult r;
    static ModuleDescriptor twin;
    Exit exit{0, 0, 0};
    *ran = true;
    r.difference = prepare(cpu, routine, input, &exit, &twin);
    if (!r.difference.empty()) {
        // The listing's end too, where it decides whether the input is a case.
        if (is_case) r.listing.end = r.difference;
        return r;
    }

    save(cpu, &case_base);
    poll_limit = routine.max_polls;
    poll_limit_end = "polling point limit reached";
    run_side(cpu, case_base, routine, true, exit, &twin, &r.listing, false);
    if (is_case && !(*is_case)(r.listing.end)) {
        *ran = false;
        if (put_back) load(cpu, case_base);
        return r;
    }
    // The listing's end stays in the machine's memory; the translation runs
    // in the start's record (no memory copied for either end).
    save_compared(cpu, &case_listing);
    uint8_t* const own = cpu->mem;
    load_but_memory(cpu, case_base);
    run_translation_in_start(cpu, routine, exit, &r.translation, r.listing.polls.size());
    r.difference =
        compare(r.listing, view_of(case_listing, own), r.translation, view_of_live(case_base.mem.data()));
    // The machine's memory takes the translation's end: now, or (while the
    // caller asks for it so) when it is next looked at.
    end_pending = own;
    if (!end_on_demand) kt_diff_settle();
    return r;
}

static KtDiffResult diff_case(CpuState* cpu, const KtDiffRoutine& routine, const KtDiffCase& input) {
    bool ran;
    return diff_case_if(cpu, routine, input, nullptr, false, &ran);
}

bool kt_diff_bytes_are_listings(const KtDiffRoutine& routine) {
    if (!kt_check_diff_active()) return true;
    KtDiffRoutine checked = routine;
    kt_check_diff_substitute(&checked);
    return checked.image.file == routine.image.file;
}

KtDiffResult kt_diff_case_if(CpuState* cpu, const KtDiffRoutine& routine, const KtDiffCase& input,
                             const std::function<bool(const std::string&)>& is_case, bool put_back, bool* ran) {
    kt_diff_settle();
    if (!kt_check_diff_active()) {
        KtDiffResult r = diff_case_if(cpu, routine, input, &is_case, put_back, ran);
        if (*ran) expect_on_a_row(routine);
        return r;
    }
    // The game check, where the user's bytes are the listings' own: the
    // case is noted as kt_diff_case notes it.
    KtDiffRoutine checked = routine;
    const int replaced = kt_check_diff_substitute(&checked);
    if (checked.image.file != routine.image.file) {
        fprintf(stderr, "kt_diff_case_if: the game check's cases on bytes other than the listings' probe the listing's bytes first\n");
        abort();
    }
    KtDiffResult r = diff_case_if(cpu, checked, input, &is_case, put_back, ran);
    if (*ran) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        kt_check_diff_note(checked, input, r.difference, replaced,
                           test ? std::string(test->test_suite_name()) + "." + test->name() : "");
    }
    return r;
}

// The machine as the last listing's run alone found it (prepared), and
// whether the machine has been left at that run's end.
static Machine listing_start;
static bool listing_start_due;

KtDiffRun kt_diff_listing_run(CpuState* cpu, const KtDiffRoutine& routine, const KtDiffCase& input, KtDiffAfter after) {
    kt_diff_settle();
    KtDiffRun run;
    static ModuleDescriptor twin;
    Exit exit{0, 0, 0};
    listing_start_due = false;
    run.end = prepare(cpu, routine, input, &exit, &twin);
    if (!run.end.empty()) return run;
    poll_limit = routine.max_polls;
    poll_limit_end = "polling point limit reached";
    if (after == KtDiffAfter::leave && routine.held) {
        // Nothing to put back: of the memory as prepared, the run needs only
        // the bytes of the instructions it may run (to tell those it stored
        // into), which lie among the listings' bytes (a 16-byte instruction
        // past their last, an offset wrapped a segment below the first).
        static std::vector<uint8_t> code_copy(RT_MEM_SIZE);
        const long first = (long)routine.seg * 16 - 0x10000, last = (long)routine.seg * 16 + (long)routine.held->size() + 16;
        original_from = (uint32_t)std::max(first, 0L);
        original_to = (uint32_t)std::min(last, (long)RT_MEM_SIZE);
        memcpy(code_copy.data() + original_from, cpu->mem + original_from, original_to - original_from);
        const CpuState start = *cpu;
        run_from(cpu, start, code_copy.data(), routine, true, exit, &twin, &run);
        original_from = 0, original_to = RT_MEM_SIZE;
        return run;
    }
    // From the machine as prepared, kept to be put back after the run.
    save(cpu, &listing_start);
    run_side(cpu, listing_start, routine, true, exit, &twin, &run, false);
    // The machine as the run found it: a case from the same input starts
    // where this run started.
    if (after == KtDiffAfter::put_back)
        load(cpu, listing_start);
    else if (after == KtDiffAfter::keep)
        listing_start_due = true;
    return run;
}

void kt_diff_listing_put_back(CpuState* cpu) {
    kt_diff_settle();
    if (listing_start_due) load(cpu, listing_start);
    listing_start_due = false;
}

static Machine kept;

void kt_diff_keep_machine(const CpuState* cpu) {
    kt_diff_settle();
    save(cpu, &kept);
}

void kt_diff_restore_machine(CpuState* cpu) {
    // All of the memory comes from the kept machine: a pending end is not
    // needed.
    end_pending = nullptr;
    listing_start_due = false;
    load(cpu, kept);
}

int kt_diff_expect(CpuState* cpu, const KtDiffRoutine& routine, const std::vector<KtDiffCase>& inputs) {
    int same = 0;
    for (const KtDiffCase& input : inputs) {
        KtDiffResult r = kt_diff_case(cpu, routine, input);
        if (r.difference.empty()) {
            same++;
            continue;
        }
        ADD_FAILURE() << (routine.module ? routine.module->name : "?") << " " << hex(routine.entry, 4) << "h, input \""
                      << input.name << "\": listing and translation differ\n"
                      << r.difference;
    }
    return same;
}

static std::string ahead_difference(const KtDiffResult& r, uint64_t ahead) {
    std::string d = r.difference;
    // The instruction count of both runs is the lead too, where it is within
    // the allowance (a run stopped at its budget, past the last polling point
    // a translated stretch counted on entering it). Where both returned,
    // every stretch has run to its end: the counts are equal.
    const bool returned = r.listing.end == r.translation.end &&
                          (r.listing.end == "return" || r.listing.end == "near return");
    if (!returned && d.rfind("instructions: ", 0) == 0 && r.translation.cycles >= r.listing.cycles &&
        r.translation.cycles <= r.listing.cycles + ahead)
        d.erase(0, d.find('\n') + 1);
    // The polling points are the last part compared: a line before them is a real difference.
    if (!d.empty() && d.rfind("polling point", 0) != 0) return d;
    const std::vector<KtPoll>&lp = r.listing.polls, &tp = r.translation.polls;
    if (lp.size() != tp.size())
        return "polling points: listing " + std::to_string(lp.size()) + ", translation " + std::to_string(tp.size()) +
               "\n";
    for (size_t i = 0; i < lp.size(); i++)
        if (lp[i].key != tp[i].key || tp[i].cycles < lp[i].cycles || tp[i].cycles > lp[i].cycles + ahead)
            return "polling point " + std::to_string(i) + ": listing " + poll_text(lp[i]) + ", translation " +
                   poll_text(tp[i]) + "\n";
    return "";
}

std::string kt_diff_ahead_difference(const KtDiffResult& r, uint64_t ahead) {
    std::string why = ahead_difference(r, ahead);
    // The game check takes the case noted last as judged here.
    if (kt_check_diff_active()) kt_check_diff_judged(why);
    return why;
}

int kt_diff_expect_ahead(CpuState* cpu, const KtDiffRoutine& routine, const std::vector<KtDiffCase>& inputs,
                         uint64_t ahead) {
    int same = 0;
    for (const KtDiffCase& input : inputs) {
        check_ahead = (long long)ahead;
        KtDiffResult r = kt_diff_case(cpu, routine, input);
        check_ahead = -1;
        std::string why = kt_diff_ahead_difference(r, ahead);
        if (why.empty()) {
            same++;
            continue;
        }
        ADD_FAILURE() << (routine.module ? routine.module->name : "?") << " " << hex(routine.entry, 4) << "h, input \""
                      << input.name << "\": listing and translation differ\n"
                      << why;
    }
    return same;
}

bool kt_interp_until(CpuState* cpu, uint16_t ip, uint16_t stop_ip, uint64_t max_instructions) {
    kt_diff_settle();
    const uint16_t cs = cpu->cs;
    for (uint64_t n = 0; n < max_instructions; n++) {
        if (cpu->cs == cs && ip == stop_ip) return true;
        ip = rt_interp_step(cpu, ip);
    }
    return cpu->cs == cs && ip == stop_ip;
}

// gap_to fills with GAP_FILL, 00h unless the source defines it before the
// head: the game check assembles each listing with two fills to tell the
// listing's own bytes from the gaps.
std::string kt_listing_head(uint16_t origin) {
    char org[16];
    snprintf(org, sizeof org, "%05Xh", origin);
    std::string o = org;
    std::string here = "($ - $$ + " + o + ")";
    return "bits 16\norg " + o +
           "\n"
           "%macro offset_is 1\n"
           "times -((%1) - " + here + ") * ((%1) - " + here + ") db 0\n"
           "%endmacro\n"
           "%ifndef GAP_FILL\n"
           "%define GAP_FILL 0\n"
           "%endif\n"
           "%macro gap_to 1\n"
           "times (%1) - " + here + " db GAP_FILL\n"
           "%endmacro\n";
}
