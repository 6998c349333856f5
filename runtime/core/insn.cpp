// The repeated string instructions of the instruction layer.
#include "runtime/core/insn.h"

// Pointer to the first element of a run of `count` elements of `size` bytes
// at seg:off, stepping downward when `down`, when the whole run lies in plain
// memory and wraps neither its segment nor the 1 MB address space; null
// otherwise (the run then goes through the memory rule element by element).
static uint8_t* plain_run(CpuState* cpu, uint16_t seg, uint16_t off, uint32_t count,
                          uint32_t size, int down) {
    uint32_t bytes = count * size;
    uint32_t low_off;
    if (down) {
        uint32_t below = (count - 1) * size;
        if (off < below || (uint32_t)off + size > 0x10000u) return nullptr;
        low_off = off - below;
    } else {
        if ((uint32_t)off + bytes > 0x10000u) return nullptr;
        low_off = off;
    }
    uint32_t low = (uint32_t)seg * 16u + low_off;
    uint32_t high = low + bytes;  // one past the run
    if (high > 0x100000u) return nullptr;
    if (low < 0xE8000u && high > 0xA8000u) return nullptr;  // touches the window
    return cpu->mem + (uint32_t)seg * 16u + off;
}

// Elements of size bytes from offset off on (downward when down) that lie
// inside the segment: 0 when the first lies across its end.
static inline uint32_t room_in_segment(uint32_t off, uint32_t size, int down) {
    return down ? (off + size <= 0x10000u ? off / size + 1 : 0) : (0x10000u - off) / size;
}

// Stores one element (size 1 or 2 bytes, low byte first) in plain memory;
// answers how many bytes changed.
static inline unsigned put_element(uint8_t* d, uint8_t lo, uint8_t hi, uint32_t size) {
    unsigned changed = d[0] != lo;
    d[0] = lo;
    if (size == 2) {
        changed += d[1] != hi;
        d[1] = hi;
    }
    return changed;
}

// MOVS over CX elements. Element by element in order, so that overlapping
// runs repeat what was just copied, as the processor does.
__attribute__((always_inline)) static inline void rep_movs(CpuState* cpu, uint16_t src,
                                                            uint32_t size) {
    uint32_t n = cpu->cx;
    if (n == 0) return;
    cpu->cycles += n;
    int down = (cpu->flags & RT_DF) != 0;
    uint16_t step = rt_str_step(cpu, (uint16_t)size);
    uint8_t* s = plain_run(cpu, src, cpu->si, n, size, down);
    uint8_t* d = s ? plain_run(cpu, cpu->es, cpu->di, n, size, down) : nullptr;
    if (d) {
        long delta = down ? -(long)size : (long)size;
        uint64_t changed = 0;
        for (uint32_t i = 0; i < n; i++, s += delta, d += delta)
            changed += put_element(d, s[0], size == 2 ? s[1] : 0, size);
        rt_progress_counter += changed;
        cpu->si = (uint16_t)(cpu->si + step * n);
        cpu->di = (uint16_t)(cpu->di + step * n);
        cpu->cx = 0;
        return;
    }
    // Word moves with a side in the graphics window: the machine may take the
    // run a part at a time, element by element in the same order, each part
    // inside both segments. The element after a part (one that lies across the end
    // of a plane's window or of a segment, or the first of the next) goes
    // through the memory rule; a rest the machine does not start on goes so
    // whole.
    while (size == 2 && cpu->cx) {
        uint32_t room = room_in_segment(cpu->si, 2, down), di_room = room_in_segment(cpu->di, 2, down);
        if (di_room < room) room = di_room;
        if (room) {
            uint32_t k = rt_machine.vram_move_words(cpu, rt_linear(src, cpu->si), rt_linear(cpu->es, cpu->di),
                                                    cpu->cx < room ? cpu->cx : room, down);
            if (k == 0) break;
            cpu->si = (uint16_t)(cpu->si + step * k);
            cpu->di = (uint16_t)(cpu->di + step * k);
            cpu->cx = (uint16_t)(cpu->cx - k);
            if (!cpu->cx) break;
        }
        rt_movsw_seg(cpu, src);
        cpu->cx--;
    }
    for (; cpu->cx; cpu->cx--) {
        if (size == 2)
            rt_movsw_seg(cpu, src);
        else
            rt_movsb_seg(cpu, src);
    }
}

// STOS over m elements from DI that lie inside the segment, in plain memory
// in one tight loop or taken whole by the machine inside the graphics
// window (with the writes of the element-by-element path): steps DI, takes
// m from CX and answers nonzero; zero, with nothing done, for any other run.
static inline int stos_part(CpuState* cpu, uint32_t m, uint32_t size, int down, uint16_t step) {
    uint8_t* d = plain_run(cpu, cpu->es, cpu->di, m, size, down);
    if (d) {
        long delta = down ? -(long)size : (long)size;
        uint8_t lo = rt_lo(cpu->ax), hi = rt_hi(cpu->ax);
        uint64_t changed = 0;
        for (uint32_t i = 0; i < m; i++, d += delta) changed += put_element(d, lo, hi, size);
        rt_progress_counter += changed;
    } else if (!rt_machine.vram_store(cpu, rt_linear(cpu->es, cpu->di), m, (int)size, down,
                                      size == 2 ? cpu->ax : rt_lo(cpu->ax))) {
        return 0;
    }
    cpu->di = (uint16_t)(cpu->di + step * m);
    cpu->cx = (uint16_t)(cpu->cx - m);
    return 1;
}

// STOS over CX elements. A run that wraps its segment goes in parts, in its
// order: the elements up to the wrap, an element that straddles it (two
// bytes, one at each end of the segment), the elements after it. A part
// that neither plain memory nor the machine takes, and all after it, go
// element by element through the memory rule.
__attribute__((always_inline)) static inline void rep_stos(CpuState* cpu, uint32_t size) {
    uint32_t n = cpu->cx;
    if (n == 0) return;
    cpu->cycles += n;
    int down = (cpu->flags & RT_DF) != 0;
    uint16_t step = rt_str_step(cpu, (uint16_t)size);
    while (cpu->cx) {
        uint32_t room = room_in_segment(cpu->di, size, down);
        if (room == 0) {
            if (size == 2)
                rt_stosw(cpu);
            else
                rt_stosb(cpu);
            cpu->cx--;
            continue;
        }
        if (!stos_part(cpu, cpu->cx < room ? cpu->cx : room, size, down, step)) break;
    }
    for (; cpu->cx; cpu->cx--) {
        if (size == 2)
            rt_stosw(cpu);
        else
            rt_stosb(cpu);
    }
}

void rt_rep_movsb_seg(CpuState* cpu, uint16_t src) { rep_movs(cpu, src, 1); }

void rt_movsb_loop(CpuState* cpu, uint16_t src, uint16_t ip, uint32_t cost) {
    int down = (cpu->flags & RT_DF) != 0;
    uint16_t step = rt_str_step(cpu, 1);
    for (;;) {
        if (!rt_irq_pending && cpu->cycles + cost < rt_poll_deadline) {
            // Passes whose poll comes before the deadline, inside both segments.
            uint64_t quiet = (rt_poll_deadline - cpu->cycles - 1) / cost;
            uint32_t n = cpu->cx ? cpu->cx : 0x10000u;
            uint32_t room = room_in_segment(cpu->si, 1, down), di_room = room_in_segment(cpu->di, 1, down);
            if (di_room < room) room = di_room;
            if (room < n) n = room;
            if (quiet < n) n = (uint32_t)quiet;
            uint32_t k = rt_machine.vram_move_bytes(cpu, rt_linear(src, cpu->si), rt_linear(cpu->es, cpu->di), n, down);
            if (k) {
                cpu->cycles += (uint64_t)cost * k;
                cpu->si = (uint16_t)(cpu->si + step * k);
                cpu->di = (uint16_t)(cpu->di + step * k);
                cpu->cx = (uint16_t)(cpu->cx - k);
                // What each of those polls did: a new count at the same key.
                rt_poll_last_key = ((uint32_t)cpu->cs << 16) | ip;
                rt_poll_last_count = rt_progress_counter;
                rt_loop_snapshot.valid = 0;
                if (!cpu->cx) return;
                continue;
            }
        }
        cpu->cycles += cost;
        rt_movsb_seg(cpu, src);
        rt_poll(cpu, ip);
        if (!--cpu->cx) return;
    }
}
void rt_rep_movsw_seg(CpuState* cpu, uint16_t src) { rep_movs(cpu, src, 2); }
void rt_rep_stosb(CpuState* cpu) { rep_stos(cpu, 1); }
void rt_rep_stosw(CpuState* cpu) { rep_stos(cpu, 2); }

// REP LODS keeps only the last element; every read still goes through the
// memory rule (a read in the window has effects of its own).
void rt_rep_lodsb_seg(CpuState* cpu, uint16_t src) {
    for (; cpu->cx; cpu->cx--) {
        cpu->cycles++;
        rt_lodsb_seg(cpu, src);
    }
}
void rt_rep_lodsw_seg(CpuState* cpu, uint16_t src) {
    for (; cpu->cx; cpu->cx--) {
        cpu->cycles++;
        rt_lodsw_seg(cpu, src);
    }
}

// The compares: stop_zf is the ZF value that ends the run (0 for REPE, ZF
// for REPNE), tested after each repetition.
#define RT_REP_COMPARE_(name, params, element, stop_zf) \
    void name params {                                  \
        while (cpu->cx) {                               \
            cpu->cycles++;                              \
            element;                                    \
            cpu->cx--;                                  \
            if ((cpu->flags & RT_ZF) == (stop_zf)) break; \
        }                                               \
    }

RT_REP_COMPARE_(rt_repe_cmpsb_seg, (CpuState * cpu, uint16_t src), rt_cmpsb_seg(cpu, src), 0)
RT_REP_COMPARE_(rt_repe_cmpsw_seg, (CpuState * cpu, uint16_t src), rt_cmpsw_seg(cpu, src), 0)
RT_REP_COMPARE_(rt_repne_cmpsb_seg, (CpuState * cpu, uint16_t src), rt_cmpsb_seg(cpu, src), RT_ZF)
RT_REP_COMPARE_(rt_repne_cmpsw_seg, (CpuState * cpu, uint16_t src), rt_cmpsw_seg(cpu, src), RT_ZF)
RT_REP_COMPARE_(rt_repe_scasb, (CpuState * cpu), rt_scasb(cpu), 0)
RT_REP_COMPARE_(rt_repe_scasw, (CpuState * cpu), rt_scasw(cpu), 0)
RT_REP_COMPARE_(rt_repne_scasb, (CpuState * cpu), rt_scasb(cpu), RT_ZF)
RT_REP_COMPARE_(rt_repne_scasw, (CpuState * cpu), rt_scasw(cpu), RT_ZF)

// The one out-of-line copy of each cold form.
#define RT_COLD_DEF_(p, ret, name, params, args, body) \
    __attribute__((noinline)) ret rt_cold_##name params { return (ret)(body); }
RT_COLD_HELPER_LIST(RT_COLD_DEF_, _)
#undef RT_COLD_DEF_
