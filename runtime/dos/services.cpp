// DOS interrupt services: the routing of every INT, the INT 21h services with
// their emulated time, memory blocks and EXEC.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <time.h>

#include "runtime/core/dispatch.h"
#include "runtime/core/game.h"
#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "runtime/core/settings.h"
#include "runtime/dos/console.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/files.h"
#include "runtime/pc98/bios.h"
#include "runtime/pc98/pc98.h"

// AH 09h-4Ah; the services in between that have no entry of their own cost 15.
const double dos_int21_cost_us[0x4A - 0x09 + 1] = {
    850, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15,  // 09h-18h
    15,  15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 12, 15, 15, 15,  // 19h-28h (25h: 12)
    15,  15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 13, 15, 15, 15,  // 29h-38h (35h: 13)
    15,  15, 700, 15, 4140, 26, 290, 23, 15, 17, 15, 17, 15, 15, 15, 42,  // 39h-48h
    15,  19,                                                          // 49h-4Ah
};

// Microseconds charged for one INT 21h call. The table starts at AH 09h, so AH 3Dh reads entry 34h
// (52) and costs 4140; an AH outside 09h-4Ah costs the flat 15.
static double service_cost(uint8_t ah) {
    if (ah >= 0x09 && ah <= 0x4A) return dos_int21_cost_us[ah - 0x09];
    return 15;
}

// Changes the carry bit alone in the live flags; the caller's other flags pass through a service
// untouched.
static void set_cf(CpuState* cpu, int cf) {
    cpu->flags = (uint16_t)(cf ? (cpu->flags | RT_CF) : (cpu->flags & ~RT_CF));
}

// The DOS error convention: the code in AX and carry set. A service that reports success must
// clear carry itself through set_cf, as nothing here does it beforehand.
static void fail(CpuState* cpu, uint16_t code) {
    cpu->ax = code;
    set_cf(cpu, 1);
}

// ASCIIZ guest text at seg:off (the offset wraps in the segment), at most max bytes.
static void read_guest_text(CpuState* cpu, uint16_t seg, uint16_t off, char* out, size_t max) {
    size_t n = 0;
    for (; n < max; n++) {
        uint8_t b = rt_read8(cpu, seg, (uint16_t)(off + n));
        if (!b) break;
        out[n] = (char)b;
    }
    // The terminator may land at out[max], so the buffer must hold max + 1 bytes.
    out[n] = 0;
}

// ---------------------------------------------------------------------------
// Console output.

static void svc_char_out(CpuState* cpu) { con_putc(cpu, rt_lo(cpu->dx)); }

// DL FFh is the DOS request for input, not a character, so it is not printed.
static void svc_direct_io(CpuState* cpu) {
    if (rt_lo(cpu->dx) != 0xFF) con_putc(cpu, rt_lo(cpu->dx));
}

static void svc_string_out(CpuState* cpu) {
    // A string without '$' ends after one whole segment.
    for (uint32_t i = 0; i < 0x10000; i++) {
        // The cast wraps the offset inside DS: with DX = FFFEh the third byte comes from DS:0000.
        // The '$' itself is not printed.
        uint8_t b = rt_read8(cpu, cpu->ds, (uint16_t)(cpu->dx + i));
        if (b == '$') return;
        con_putc(cpu, b);
    }
    rt_log("string output at %04x:%04x has no '$' in its segment: stopped after 65536 bytes",
           cpu->ds, cpu->dx);
}

// ---------------------------------------------------------------------------
// Disk, vectors, date, version.

static void svc_select_disk(CpuState* cpu) { rt_set_lo(&cpu->ax, 4); }
// AL 0 is drive A:, the drive that the environment written by the loader names in PATH and
// COMSPEC.
static void svc_current_disk(CpuState* cpu) { rt_set_lo(&cpu->ax, 0); }

// A vector is four bytes in segment 0, the offset word first and then the segment: INT 21h lies at
// 0084h and 0086h. svc_get_vector reads the same layout back.
static void svc_set_vector(CpuState* cpu) {
    uint8_t n = rt_lo(cpu->ax);
    rt_write16(cpu, 0, (uint16_t)(4 * n), cpu->dx);
    rt_write16(cpu, 0, (uint16_t)(4 * n + 2), cpu->ds);
    rt_log("set vector %02xh = %04x:%04x", n, cpu->ds, cpu->dx);
}

static void svc_get_vector(CpuState* cpu) {
    uint8_t n = rt_lo(cpu->ax);
    cpu->bx = rt_read16(cpu, 0, (uint16_t)(4 * n));
    cpu->es = rt_read16(cpu, 0, (uint16_t)(4 * n + 2));
}

// Takes the machine's clock, not the host's, as its source, so DOS date and time follow emulated
// time. If the conversion fails, the structure is all zeros rather than undefined.
static struct tm local_clock() {
    time_t t = (time_t)pc98_clock_seconds();
    struct tm tm;
    if (!localtime_r(&t, &tm)) memset(&tm, 0, sizeof tm);
    return tm;
}

// tm_year counts from 1900 and tm_mon from 0, hence the two corrections. DH is the month and DL
// the day, so 15 March gives DX = 030Fh; AL is the weekday with Sunday as 0.
static void svc_date(CpuState* cpu) {
    struct tm tm = local_clock();
    cpu->cx = (uint16_t)(tm.tm_year + 1900);
    cpu->dx = (uint16_t)(((tm.tm_mon + 1) << 8) | tm.tm_mday);
    rt_set_lo(&cpu->ax, (uint8_t)tm.tm_wday);
}

// CH is the hour and CL the minute, so 14:30 gives CX = 0E1Eh. DH is the second; DL, the
// hundredths, stays 0 because the clock is read in whole seconds.
static void svc_time(CpuState* cpu) {
    struct tm tm = local_clock();
    cpu->cx = (uint16_t)((tm.tm_hour << 8) | tm.tm_min);
    cpu->dx = (uint16_t)(tm.tm_sec << 8);
}

// AL is the major version and AH the minor one, so 1406h reads as DOS 6.20.
static void svc_version(CpuState* cpu) {
    cpu->ax = 0x1406;
    cpu->bx = 0;
}

// DX already counts paragraphs, unlike INT 27h, which gives bytes. The call does not come back:
// dos_end_program jumps to the run's frame.
static void svc_keep_resident(CpuState* cpu) { dos_end_program(rt_lo(cpu->ax), cpu->dx); }

static void svc_ctrl_break(CpuState* cpu) {
    if (rt_lo(cpu->ax) == 0) rt_set_lo(&cpu->dx, 0);
}

// Succeeds without reading the path. EXEC likewise drops the folder part of a name and keeps only
// its base name.
static void svc_change_folder(CpuState* cpu) { set_cf(cpu, 0); }

// ---------------------------------------------------------------------------
// Files (the handle table is in files.cpp).

static void svc_create(CpuState* cpu) { dos_open(cpu, 1); }
static void svc_open(CpuState* cpu) { dos_open(cpu, 0); }
static void svc_close(CpuState* cpu) { dos_close(cpu); }
static void svc_read(CpuState* cpu) { dos_read(cpu); }
static void svc_seek(CpuState* cpu) { dos_seek(cpu); }

// Handles 1 and 2, standard output and error, go straight to the console; other handles go to the
// handle table.
static void svc_write(CpuState* cpu) {
    if (cpu->bx != 1 && cpu->bx != 2) {
        dos_write(cpu);
        return;
    }
    for (uint32_t i = 0; i < cpu->cx; i++)
        con_putc(cpu, rt_read8(cpu, cpu->ds, (uint16_t)(cpu->dx + i)));
    // The whole count is reported as written, since a program may take a smaller AX for a full
    // disk.
    cpu->ax = cpu->cx;
    set_cf(cpu, 0);
}

// Bit 7 of DX tells a character device from a disk file: the five standard handles 0-4 report a
// device (80D3h), higher ones a file (0002h). Subfunctions other than 0 change nothing and
// succeed.
static void svc_device_info(CpuState* cpu) {
    if (rt_lo(cpu->ax) == 0) cpu->dx = cpu->bx < 5 ? 0x80D3 : 0x0002;
    set_cf(cpu, 0);
}

// ---------------------------------------------------------------------------
// Memory blocks.

static void svc_alloc(CpuState* cpu) {
    int found;
    uint16_t largest;
    // First fit takes the lowest free stretch that is large enough. Programs often ask for FFFFh
    // paragraphs just to learn the largest size: with 2000h free that fails with AX = 8 and BX =
    // 2000h.
    uint16_t seg = dos_first_fit(cpu->bx, &found, &largest);
    if (found && dos_block_count < DOS_MAX_BLOCKS) {
        DosMemBlock& b = dos_blocks[dos_block_count++];
        b.segment = seg;
        b.paragraphs = cpu->bx;
        b.in_use = 1;
        // The current PSP owns the block, so finish_run frees it with the program unless the
        // program stays resident.
        b.owner = dos_psp;
        rt_log("alloc %04x paragraphs -> %04x", cpu->bx, seg);
        cpu->ax = seg;
        set_cf(cpu, 0);
        return;
    }
    rt_log("alloc %04x paragraphs: fail (largest %04x)", cpu->bx, largest);
    cpu->bx = largest;
    fail(cpu, 8);
}

// A resident program removed by freeing its block (its own removal option, or
// another program) loses its loaded-program row with it, so that its
// translation no longer answers for whatever is loaded there next. A block of
// a program still running keeps its row until the run ends.
static void drop_rows_in_block(uint16_t seg, uint16_t paragraphs) {
    for (int r = 0; r < dos_run_depth; r++)
        if (dos_run_frames[r].psp == seg) return;
    // Walked from the end because rt_module_remove takes rows out of the table during the loop.
    for (int i = rt_loaded_count - 1; i >= 0; i--) {
        uint16_t base = rt_loaded_modules[i].base;
        // A COM program's base is its PSP and an MZ program's is PSP + 10h, so the whole block is
        // searched, not only its first paragraph. The sum is made in 32 bits so that a block near
        // the top of the segment range cannot wrap.
        if (base >= seg && (uint32_t)base < (uint32_t)seg + paragraphs) {
            const ModuleDescriptor* mod = rt_loaded_modules[i].module;
            rt_log("free %04x: %s at %04x leaves the loaded-program table", seg, mod ? mod->name : "(none)", base);
            rt_module_remove(base);
        }
    }
}

static void svc_free(CpuState* cpu) {
    int i = dos_find_block(cpu->es);
    if (i < 0) {
        fail(cpu, 9);
        return;
    }
    // Must come before dos_remove_block, which overwrites row i with the last row of the table.
    drop_rows_in_block(dos_blocks[i].segment, dos_blocks[i].paragraphs);
    dos_remove_block(i);
    set_cf(cpu, 0);
}

// The room runs from the block's own start to the next used block or the top, so it compares
// directly with the new total size. For a block at 3000h with the next at 3400h, BX = 0500h fails
// with AX = 8 and BX = 0400h, and the block keeps its old size.
static void svc_resize(CpuState* cpu) {
    int i = dos_find_block(cpu->es);
    if (i < 0) {
        fail(cpu, 9);
        return;
    }
    uint16_t room = dos_room_above(cpu->es);
    if (cpu->bx > room) {
        cpu->bx = room;
        fail(cpu, 8);
    } else {
        dos_blocks[i].paragraphs = cpu->bx;
        set_cf(cpu, 0);
    }
    rt_log("resize block %04x -> CF=%d BX=%04x", cpu->es, cpu->flags & RT_CF, cpu->bx);
}

// ---------------------------------------------------------------------------
// EXEC.

static int exec_limit() {
    const char* v = settings_get("KESTO_EXEC_LIMIT");
    if (!v) return 20;
    char* end;
    long n = strtol(v, &end, 10);
    // The whole text must be a number, so "12x" falls back to 20. A value too large for long comes
    // back from strtol as its extreme, which the range test also turns away.
    if (end == v || *end || n < -1000000000L || n > 1000000000L) {
        char shown[64];
        rt_log("KESTO_EXEC_LIMIT=\"%s\" is not a number: the limit stays 20",
               con_escape(v, shown, sizeof shown));
        return 20;
    }
    return (int)n;
}

// The return code configured for a program without translation: the first
// entry "NAME=code" of KESTO_EXEC_CODES whose name is the key (any case).
static uint8_t exec_code(const char* key) {
    const char* list = settings_get("KESTO_EXEC_CODES");
    if (!list) list = "ONGCHK.COM=3";
    size_t klen = strlen(key);
    const char* p = list;
    while (*p) {
        const char* e = strchr(p, ',');
        size_t len = e ? (size_t)(e - p) : strlen(p);
        // The length test keeps p[klen] inside this entry, and the '=' there demands the full
        // name: key "ONGCHK" does not match "ONGCHK.COM=3". For key "ONGCHK.COM" the '=' is at
        // index 10 and strtol reads 3, stopping at a comma if more entries follow.
        if (len > klen && strncasecmp(p, key, klen) == 0 && p[klen] == '=')
            return (uint8_t)strtol(p + klen + 1, nullptr, 10);
        if (!e) break;
        p = e + 1;
    }
    return 0;
}

// Runs the child to its end inside this call; finish_run then puts the caller's registers back.
// Carry is clear both after a real run and after a program without translation, whose configured
// code is reported instead. The caller fetches the code through AH 4Dh.
void dos_exec(CpuState* cpu) {
    char name[DOS_NAME_MAX + 1];
    char tail[DOS_NAME_MAX + 1];
    read_guest_text(cpu, cpu->ds, cpu->dx, name, DOS_NAME_MAX);
    char shown[4 * DOS_NAME_MAX + 1];
    con_escape(name, shown, sizeof shown);
    // A longer name is refused: cut, it could name a different program.
    if (rt_read8(cpu, cpu->ds, (uint16_t)(cpu->dx + DOS_NAME_MAX)) && strlen(name) == DOS_NAME_MAX) {
        rt_log("EXEC %s...: the name is longer than %d characters: file not found", shown, DOS_NAME_MAX);
        fail(cpu, 2);
        return;
    }
    // ES:BX is the EXEC parameter block, with the far pointer to the command tail at +2 and +4.
    // The tail starts with its length byte, so the text begins one byte further on. The
    // environment word at +0 is not used: load_image builds a fresh environment for each program.
    uint16_t tail_off = rt_read16(cpu, cpu->es, (uint16_t)(cpu->bx + 2));
    uint16_t tail_seg = rt_read16(cpu, cpu->es, (uint16_t)(cpu->bx + 4));
    size_t tail_len = rt_read8(cpu, tail_seg, tail_off);
    if (tail_len > DOS_NAME_MAX) tail_len = DOS_NAME_MAX;
    for (size_t i = 0; i < tail_len; i++) tail[i] = (char)rt_read8(cpu, tail_seg, (uint16_t)(tail_off + 1 + i));
    tail[tail_len] = 0;

    int32_t r = dos_run_file(cpu, dos_base_name(name), tail);
    if (r == -1) {
        rt_log("EXEC %s: file not found", shown);
        fail(cpu, 2);
        return;
    }
    if (r == -2) {
        dos_exec_count++;
        // Counts only programs without translation and compares after the increment: with the
        // limit at 20, the twenty-first one stops the process.
        if (dos_exec_count > exec_limit()) {
            rt_log("EXEC limit reached: stop");
            rt_end_process(0);
        }
        const char* key = strrchr(name, '\\');
        uint8_t code = exec_code(key ? key + 1 : name);
        // No run took place, so finish_run did not set the code; it is stored here for AH 4Dh.
        dos_last_code = code;
        char tail_shown[4 * DOS_NAME_MAX + 1];
        printf("EXEC %-14s tail=\"%s\" -> return code %u\n", shown,
               con_escape(tail, tail_shown, sizeof tail_shown), code);
        fflush(stdout);
    }
    set_cf(cpu, 0);
}

static void svc_exec(CpuState* cpu) { dos_exec(cpu); }

// ---------------------------------------------------------------------------
// Program end and PSP.

static void svc_exit(CpuState* cpu) { dos_end_program(rt_lo(cpu->ax), -1); }
static void svc_return_code(CpuState* cpu) { cpu->ax = dos_last_code; }
// Later allocations take this PSP as owner. The end of the run is unaffected: finish_run works
// from the PSP in the run frame and restores the one saved there.
static void svc_set_psp(CpuState* cpu) { dos_psp = cpu->bx; }
static void svc_get_psp(CpuState* cpu) { cpu->bx = dos_psp; }

// ---------------------------------------------------------------------------
// Dispatch.

typedef void (*DosService)(CpuState* cpu);

// Indexed by AH, so position is meaning: an entry put in or left out shifts every later service. A
// null entry makes dos_int stop with a fatal error. AH 51h and 62h share one handler.
static const DosService dos_int21[DOS_INT21_LAST + 1] = {
    /* 00h */ nullptr, nullptr, svc_char_out, nullptr, nullptr, nullptr, svc_direct_io, nullptr,
    /* 08h */ nullptr, svc_string_out, nullptr, nullptr, nullptr, nullptr, svc_select_disk, nullptr,
    /* 10h */ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    /* 18h */ nullptr, svc_current_disk, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    /* 20h */ nullptr, nullptr, nullptr, nullptr, nullptr, svc_set_vector, nullptr, nullptr,
    /* 28h */ nullptr, nullptr, svc_date, nullptr, svc_time, nullptr, nullptr, nullptr,
    /* 30h */ svc_version, svc_keep_resident, nullptr, svc_ctrl_break, nullptr, svc_get_vector, nullptr, nullptr,
    /* 38h */ nullptr, nullptr, nullptr, svc_change_folder, svc_create, svc_open, svc_close, svc_read,
    /* 40h */ svc_write, nullptr, svc_seek, nullptr, svc_device_info, nullptr, nullptr, nullptr,
    /* 48h */ svc_alloc, svc_free, svc_resize, svc_exec, svc_exit, svc_return_code, nullptr, nullptr,
    /* 50h */ svc_set_psp, svc_get_psp, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    /* 58h */ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    /* 60h */ nullptr, nullptr, svc_get_psp,
};

// Routes an interrupt in order: a handler hooked by the program comes first, even for INT 21h,
// then the DOS services, then the program-end interrupts, and the BIOS last. An interrupt that
// none of them takes is fatal.
void dos_int(CpuState* cpu, uint8_t n) {
    int hooked = rt_vector_hooked(cpu, n);
    // A keyboard read is no progress: a loop that only waits for a key stays
    // an idle loop, which the polling point can skip to its next event.
    if (hooked || !bios_keyboard_read_only(n, rt_hi(cpu->ax))) rt_progress_counter++;
    if (hooked) {
        rt_int_guest(cpu, n);
        return;
    }
    if (n == 0x21) {
        // Kept from before the call, because services overwrite AX and the cost is looked up
        // afterwards. A service that ends the program jumps away and never reaches the charge.
        uint8_t ah = rt_hi(cpu->ax);
        DosService service = ah <= DOS_INT21_LAST ? dos_int21[ah] : nullptr;
        if (!service) rt_fatal("unsupported INT 21h AH=%02xh", ah);
        service(cpu);
        pc98_charge_us(cpu, service_cost(ah));
        return;
    }
    if (n == 0x20) dos_end_program(0, -1);
    // DX is a size in bytes, rounded up to paragraphs: 0123h gives 13h. The 32-bit sum keeps FFFFh
    // from wrapping, giving 1000h.
    if (n == 0x27) dos_end_program(0, (int)(((uint32_t)cpu->dx + 15) >> 4));
    if (!bios_int(cpu, n)) rt_fatal("unsupported INT %02xh (AX=%04x)", n, cpu->ax);
}

// The fallback buffers of the driver interrupts (bios_song_segment,
// bios_effect_segment) come from the top of DOS's lower memory.
static int music_driver_translated() {
    if (!rt_music_driver_name) return 0;
    for (const ModuleDescriptor* const* m = rt_registry_all(); *m; m++) {
        if (strcmp((*m)->name, rt_music_driver_name) == 0) return 1;
    }
    return 0;
}

// Reserves nothing when INT 60h is already hooked or a translated driver exists. With the top at
// A000h the song buffer is at 9C00h (16 KB) and the effect buffer below it at 9400h (32 KB).
// dos_lower_mem_top does not look at the block table, so this belongs before programs occupy the
// top, and after dos_reset, which puts the top back.
void bios_init_music_buffers(CpuState* cpu) {
    if (rt_vector_hooked(cpu, 0x60)) return;
    if (music_driver_translated()) return;
    bios_song_segment = dos_lower_mem_top(1024);
    bios_effect_segment = dos_lower_mem_top(2048);
    rt_log("bios: PMD song buffer %04x:0000, PPS buffer %04x:0000", bios_song_segment,
           bios_effect_segment);
}
