/*
 * Puts test handlers on interrupt vectors through a small fake module of eight entries, and builds
 * the fake sound drivers on top of them. A hook takes a slot, keeps the old vector and points the
 * vector table at the slot's entry. A call then runs through the slot's trampoline into
 * fake_enter, which notes the registers, runs the handler and returns as an interrupt does. A
 * handler can hand the call on to the old vector with kt_int_pass. The sound handlers answer from
 * the shared kt_sound, which tests fill in.
 */
#include "tests/support/kt_sound.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "tests/support/kt.h"

std::vector<KtIntCall> kt_int_calls;
bool kt_calls_noted = true;
KtSound kt_sound;

enum { KT_FAKES = 8 };
// The extra row stays all zero: its null function ends the table, and hook writes rows 0 to 7 at
// most.
static ModuleEntry fake_entries[KT_FAKES + 1];
static const ModuleDescriptor fake_module = {"KTFAKES", 0, 0, 0, fake_entries};
static KtIntFn fake_fns[KT_FAKES];
static uint8_t fake_vectors[KT_FAKES];
static uint32_t fake_saved[KT_FAKES];  // the vector before the hook
static int fake_count;
static uint16_t fake_seg;

static void fake_enter(CpuState* cpu, int n) {
    // The interrupted code's flags and CS lie on the stack: FFFEh, CS, flags.
    uint16_t caller_cs = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 2));
    // Noted before the handler runs, so the record holds what the caller asked, not the answer,
    // and calls made inside the handler come after it in the list.
    if (kt_calls_noted)
        kt_int_calls.push_back(
            KtIntCall{fake_vectors[n], cpu->ax, cpu->bx, cpu->cx, cpu->dx, cpu->ds, cpu->es, caller_cs});
    fake_fns[n](cpu);
    // Taken before rt_iret, which reloads the flags from the stack and would lose the handler's CF
    // or ZF. A handler that sets CF and IF for a caller with IF clear thus returns with CF set and
    // IF clear.
    uint16_t status = (uint16_t)(cpu->flags & (RT_CF | RT_PF | RT_AF | RT_ZF | RT_SF | RT_OF));
    rt_iret(cpu);
    cpu->flags = (uint16_t)((cpu->flags & ~(RT_CF | RT_PF | RT_AF | RT_ZF | RT_SF | RT_OF)) | status);
}

// A translated function receives the CPU alone, so each slot needs a function of its own that
// carries its number.
#define KT_FAKE(n) \
    static void fake##n(CpuState* cpu) { fake_enter(cpu, n); }
KT_FAKE(0)
KT_FAKE(1)
KT_FAKE(2)
KT_FAKE(3)
KT_FAKE(4)
KT_FAKE(5)
KT_FAKE(6)
KT_FAKE(7)
static const TranslatedFn fake_trampolines[KT_FAKES] = {fake0, fake1, fake2, fake3,
                                                        fake4, fake5, fake6, fake7};

void kt_int_reset() {
    fake_count = 0;
    // A zero segment makes the next hook take a new one and add the module again. The vectors in
    // the machine's memory are not touched here.
    fake_seg = 0;
    for (auto& e : fake_entries) e = ModuleEntry{0, 0, nullptr, 0, 0};
    kt_int_calls.clear();
    kt_calls_noted = true;
    kt_sound = KtSound();
}

static void hook(CpuState* cpu, uint8_t vector, KtIntFn fn, bool apart) {
    if (!fake_seg) {
        fake_seg = dos_lower_mem_top(0x10);
        rt_module_add(&fake_module, fake_seg, 0x10);
    }
    int n = 0;
    while (n < fake_count && fake_vectors[n] != vector) n++;
    if (n == fake_count) {
        if (fake_count >= KT_FAKES) {
            ADD_FAILURE() << "too many hooked vectors";
            return;
        }
        fake_count++;
        fake_vectors[n] = vector;
        // The offset goes into the low word and the segment into the high word; for vector 60h
        // they are read from 0:0180h and 0:0182h.
        fake_saved[n] = rt_read16(cpu, 0, (uint16_t)(4 * vector)) |
                        (uint32_t)rt_read16(cpu, 0, (uint16_t)(4 * vector + 2)) << 16;
    } else {
        // Hooked again: when the vector no longer leads to a fake (the
        // machine started afresh, a driver installed since), the hook
        // passes on to what it leads to now.
        uint16_t seg = rt_read16(cpu, 0, (uint16_t)(4 * vector + 2));
        // The range covers both kinds of hook, as an apart hook uses fake_seg + n. Saving a fake's
        // own address here would make kt_int_pass call the same handler again without end.
        if (seg < fake_seg || seg >= fake_seg + KT_FAKES)
            fake_saved[n] = rt_read16(cpu, 0, (uint16_t)(4 * vector)) | (uint32_t)seg << 16;
    }
    // Entry n lies at fake_seg:0100h + 10h n, which is (fake_seg + n):0100h.
    fake_entries[n] = apart ? ModuleEntry{(uint16_t)n, 0x100, fake_trampolines[n], 0, 0}
                            : ModuleEntry{0, (uint16_t)(0x100 + 0x10 * n), fake_trampolines[n], 0, 0};
    fake_fns[n] = fn;
    kt_poke16(*cpu, 4u * vector, apart ? (uint16_t)0x100 : (uint16_t)(0x100 + 0x10 * n));
    kt_poke16(*cpu, 4u * vector + 2, apart ? (uint16_t)(fake_seg + n) : fake_seg);
}

void kt_int_hook(CpuState* cpu, uint8_t vector, KtIntFn fn) { hook(cpu, vector, fn, false); }
void kt_int_hook_apart(CpuState* cpu, uint8_t vector, KtIntFn fn) { hook(cpu, vector, fn, true); }

void kt_int_pass(CpuState* cpu, uint8_t vector) {
    int n = 0;
    while (n < fake_count && fake_vectors[n] != vector) n++;
    if (n == fake_count) {
        ADD_FAILURE() << "vector " << (int)vector << " is not hooked";
        return;
    }
    // Read back from memory rather than worked out again, so that either form of hook is restored
    // as it was.
    uint32_t hooked = kt_peek16(*cpu, 4u * vector) | (uint32_t)kt_peek16(*cpu, 4u * vector + 2) << 16;
    kt_poke16(*cpu, 4u * vector, (uint16_t)fake_saved[n]);
    kt_poke16(*cpu, 4u * vector + 2, (uint16_t)(fake_saved[n] >> 16));
    dos_int(cpu, vector);
    kt_poke16(*cpu, 4u * vector, (uint16_t)hooked);
    kt_poke16(*cpu, 4u * vector + 2, (uint16_t)(hooked >> 16));
}

std::vector<KtIntCall> kt_int_calls_of(uint8_t vector) {
    std::vector<KtIntCall> v;
    for (const KtIntCall& c : kt_int_calls)
        if (c.vector == vector) v.push_back(c);
    return v;
}

std::string kt_int_trace(const std::vector<KtIntCall>& calls) {
    // Written digit by digit: a whole run's trace holds a hundred thousand calls.
    static const char hex[] = "0123456789abcdef";
    std::string s;
    s.reserve(calls.size() * 6);
    for (const KtIntCall& c : calls) {
        if (!s.empty()) s += ' ';
        const unsigned ah = (unsigned)(c.ax >> 8);
        // There is no closing zero, hence the append with a length. Vector 60h with AX=0900h gives
        // "60:09".
        const char item[5] = {hex[c.vector >> 4], hex[c.vector & 15], ':', hex[ah >> 4], hex[ah & 15]};
        s.append(item, 5);
    }
    return s;
}

// ---------------------------------------------------------------------------
// Sound drivers.

static void fake_music(CpuState* cpu) {
    KtSound& s = kt_sound;
    switch (rt_hi(cpu->ax)) {
    case 0x00:
        s.song_at_start.clear();
        for (size_t i = 0; i < s.song_length; i++)
            s.song_at_start.push_back(rt_read8(cpu, s.song_seg, (uint16_t)(s.song_off + i)));
        for (uint8_t v : s.scribble) {
            rt_write16(cpu, 0, (uint16_t)(4 * v), 0);
            rt_write16(cpu, 0, (uint16_t)(4 * v + 2), 0);
        }
        break;
    case 0x06:
        cpu->ds = s.song_seg;
        cpu->dx = s.song_off;
        break;
    case 0x08:
        if (s.fade_queries > 0) {
            s.fade_queries--;
            rt_set_lo(&cpu->ax, 0x00);
        }
        break;
    case 0x09: rt_set_lo(&cpu->ax, s.status); break;
    case 0x0A:
        if (s.song_state >= 0) rt_set_lo(&cpu->ax, (uint8_t)s.song_state);
        break;
    case 0x16:
        // Runs before the list is looked at, so the callback can still change this very answer.
        if (s.on_joystick) s.on_joystick(cpu);
        if (s.joystick.empty()) {
            rt_set_lo(&cpu->ax, 0xFF);
        } else {
            rt_set_lo(&cpu->ax, s.joystick[s.joystick_index]);
            if (s.joystick_index + 1 < s.joystick.size()) s.joystick_index++;
        }
        break;
    default: break;
    }
}

static void fake_pcm(CpuState* cpu) {
    if (rt_hi(cpu->ax) == 0x02) rt_set_lo(&cpu->ax, kt_sound.pcm_status);
}

static void fake_effects(CpuState* cpu) {
    if (rt_hi(cpu->ax) == 0x02) rt_set_lo(&cpu->ax, kt_sound.effect_status);
    if (rt_hi(cpu->ax) != 0x04) return;
    // Interrupts stay on for the rest of the handler at most: the return in fake_enter takes IF
    // from the caller's saved flags.
    rt_sti(cpu);
    cpu->ds = kt_sound.effect_seg;
    cpu->dx = kt_sound.effect_off;
    cpu->cx = kt_sound.effect_cx;
}

static void install(CpuState* cpu, bool apart) {
    // A segment that is already set is kept, so a test can choose its own buffer beforehand, and a
    // second install reuses the first one's.
    if (!kt_sound.song_seg) kt_sound.song_seg = dos_lower_mem_top(0x1000);
    if (!kt_sound.effect_seg) kt_sound.effect_seg = dos_lower_mem_top(0x1000);
    hook(cpu, 0x60, fake_music, apart);
    hook(cpu, 0x63, fake_pcm, apart);
    hook(cpu, 0x64, fake_effects, apart);
}

void kt_sound_install(CpuState* cpu) { install(cpu, false); }
void kt_sound_install_apart(CpuState* cpu) { install(cpu, true); }
