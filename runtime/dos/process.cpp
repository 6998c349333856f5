// DOS process model: the block table, the loader of COM and MZ images (with
// EXEPACK unpacking), nested runs and their end.
//
// A run that ends by an exit service returns to its frame by longjmp across
// translated code and the services: no frame on that path holds an object
// with a destructor.
#include <stdio.h>
#include <string.h>

#include "runtime/core/dispatch.h"
#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "runtime/dos/console.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/exepack.h"
#include "runtime/dos/mz.h"
#include "runtime/dos/files.h"
#include "runtime/core/state_stream.h"

uint16_t dos_arena_start;
uint16_t dos_mem_top = 0xA000;
DosMemBlock dos_blocks[DOS_MAX_BLOCKS];
int32_t dos_block_count;
DosRunFrame dos_run_frames[DOS_MAX_RUNS];
int32_t dos_run_depth;
uint16_t dos_psp;
uint8_t dos_last_code;
int32_t dos_exec_count;
uint8_t dos_program_image[DOS_IMAGE_SIZE];
uint8_t dos_unpacked_image[DOS_IMAGE_SIZE];

// ---------------------------------------------------------------------------
// Block table. Row ends are computed in 32 bits and every comparison is
// strict, so rows of size 0 and rows that reach past the top (from a save
// state or a careless program) never stall or wrap a walk.

static uint32_t row_end(const DosMemBlock& b) { return (uint32_t)b.segment + b.paragraphs; }

void dos_reset(CpuState* cpu) {
    dos_reset_memory(cpu, 0);
    dos_mem_top = 0xA000;
    memset(dos_run_frames, 0, sizeof dos_run_frames);
    dos_run_depth = 0;
    dos_psp = 0;
    dos_last_code = 0;
    dos_exec_count = 0;
    dos_files_reset();
    con_reset();
}

void dos_reset_memory(CpuState* cpu, uint16_t arena_start) {
    (void)cpu;
    dos_block_count = 0;
    memset(dos_blocks, 0, sizeof dos_blocks);
    dos_arena_start = arena_start;
}

uint16_t dos_lower_mem_top(uint16_t paragraphs) {
    if (paragraphs > dos_mem_top - dos_arena_start)
        rt_fatal("cannot take %04x paragraphs from the top of DOS memory (%04x-%04x)", paragraphs,
                 dos_arena_start, dos_mem_top);
    dos_mem_top = (uint16_t)(dos_mem_top - paragraphs);
    return dos_mem_top;
}

int dos_find_block(uint16_t segment) {
    for (int i = 0; i < dos_block_count; i++)
        if (dos_blocks[i].in_use && dos_blocks[i].segment == segment) return i;
    return -1;
}

void dos_remove_block(int i) {
    dos_blocks[i] = dos_blocks[dos_block_count - 1];
    memset(&dos_blocks[dos_block_count - 1], 0, sizeof dos_blocks[0]);
    dos_block_count--;
}

// The lowest segment of a used row strictly above pos, or the top.
static uint32_t next_row_above(uint32_t pos) {
    uint32_t next = dos_mem_top;
    for (int i = 0; i < dos_block_count; i++) {
        const DosMemBlock& b = dos_blocks[i];
        if (b.in_use && b.segment > pos && b.segment < next) next = b.segment;
    }
    return next;
}

// Walks the free stretches from the arena start to the top. Reports the
// largest (the lowest of equal ones) and the first of at least `want`.
static void walk_arena(uint32_t want, uint32_t* fit, int* fit_found, uint32_t* best_seg,
                       uint32_t* best_size) {
    uint32_t pos = dos_arena_start;
    *best_seg = 0;
    *best_size = 0;
    *fit = 0;
    *fit_found = 0;
    while (pos < dos_mem_top) {
        bool covered = false;
        for (int i = 0; i < dos_block_count; i++) {
            const DosMemBlock& b = dos_blocks[i];
            if (b.in_use && b.segment <= pos && pos < row_end(b)) {
                pos = row_end(b);
                covered = true;
                break;
            }
        }
        if (covered) continue;
        uint32_t end = next_row_above(pos);
        uint32_t size = end - pos;
        if (size > *best_size) {
            *best_size = size;
            *best_seg = pos;
        }
        if (!*fit_found && size >= want) {
            *fit = pos;
            *fit_found = 1;
        }
        pos = end;
    }
}

uint16_t dos_largest_free(uint16_t* size) {
    uint32_t fit, seg, best;
    int found;
    walk_arena(0x10000, &fit, &found, &seg, &best);
    *size = (uint16_t)best;
    return (uint16_t)seg;
}

uint16_t dos_first_fit(uint16_t paragraphs, int* found, uint16_t* largest) {
    uint32_t fit, seg, best;
    walk_arena(paragraphs, &fit, found, &seg, &best);
    *largest = (uint16_t)best;
    return (uint16_t)fit;
}

uint16_t dos_room_above(uint16_t segment) {
    uint32_t end = next_row_above(segment);
    return end > segment ? (uint16_t)(end - segment) : 0;
}

static void add_block(uint16_t segment, uint16_t paragraphs, uint16_t owner) {
    DosMemBlock& b = dos_blocks[dos_block_count++];
    b.segment = segment;
    b.paragraphs = paragraphs;
    b.in_use = 1;
    b.owner = owner;
}

uint16_t dos_alloc_largest(uint16_t paragraphs, uint16_t owner) {
    uint16_t size;
    uint16_t seg = dos_largest_free(&size);
    if (size == 0 || size < paragraphs || dos_block_count >= DOS_MAX_BLOCKS)
        rt_fatal("no memory for %04x paragraphs", paragraphs);
    add_block(seg, paragraphs, owner);
    return seg;
}

static void remove_blocks_of(uint16_t owner) {
    for (int i = 0; i < dos_block_count;) {
        if (dos_blocks[i].owner == owner)
            dos_remove_block(i);
        else
            i++;
    }
}

// ---------------------------------------------------------------------------
// Loader.

static uint16_t rd16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

static void write_bytes(CpuState* cpu, uint16_t seg, uint16_t off, const char* text, size_t n) {
    for (size_t i = 0; i < n; i++) rt_write8(cpu, seg, (uint16_t)(off + i), (uint8_t)text[i]);
}

// "PATH=A:\", "COMSPEC=A:\COMMAND.COM", the end of the variables, the word
// 0001h and the program's path; at most 160 bytes with the final 00h.
static void write_environment(CpuState* cpu, uint16_t seg, const char* name) {
    static const char vars[] = "PATH=A:\\\0COMSPEC=A:\\COMMAND.COM\0\0\x01\0A:\\KESTO\\";
    size_t n = sizeof vars - 1;
    write_bytes(cpu, seg, 0, vars, n);
    size_t room = DOS_ENV_TEXT_MAX - 1 - n;
    size_t len = strlen(name);
    if (len > room) len = room;
    write_bytes(cpu, seg, (uint16_t)n, name, len);
    rt_write8(cpu, seg, (uint16_t)(n + len), 0);
}

static void write_psp(CpuState* cpu, uint16_t psp, uint16_t paragraphs, uint16_t env,
                      const char* tail) {
    for (unsigned i = 0; i < 256; i++) rt_write8(cpu, psp, (uint16_t)i, 0);
    rt_write8(cpu, psp, 0x00, 0xCD);
    rt_write8(cpu, psp, 0x01, 0x20);
    rt_write16(cpu, psp, 0x02, (uint16_t)(psp + paragraphs));
    rt_write16(cpu, psp, 0x16, dos_psp ? dos_psp : psp);
    rt_write16(cpu, psp, 0x2C, env);
    size_t len = strlen(tail);
    if (len > DOS_TAIL_MAX) len = DOS_TAIL_MAX;
    rt_write8(cpu, psp, 0x80, (uint8_t)len);
    write_bytes(cpu, psp, 0x81, tail, len);
    rt_write8(cpu, psp, (uint16_t)(0x81 + len), 0x0D);
}

// What the loader hands to the runner.
struct DosLoaded {
    const ModuleDescriptor* module;
    uint16_t psp, base, block, registered;
    uint16_t cs, ip, ss, sp;
    int mz;
};

DosMzStatus dos_mz_measure(const uint8_t* image, size_t size, DosMz* mz) {
    mz->header = (size_t)rd16(image + 0x08) * 16;
    long long len = (long long)rd16(image + 0x04) * 512 - (long long)mz->header;
    uint16_t last = rd16(image + 0x02);
    if (last) len -= 512 - (long long)last;
    mz->stated = len;
    mz->length = len < 0 ? 0 : (size_t)len;
    mz->count = rd16(image + 0x06);
    mz->table = rd16(image + 0x18);
    mz->bad = 0;
    if (len < 0 || mz->header > size || (size_t)len > size - mz->header) return DOS_MZ_BAD_HEADER;
    return DOS_MZ_OK;
}

DosMzStatus dos_mz_place(CpuState* cpu, const uint8_t* image, size_t size, DosMz* mz, uint16_t load, uint32_t limit) {
    memcpy(cpu->mem + (size_t)load * 16, image + mz->header, mz->length);
    uint32_t lo = (uint32_t)load * 16;
    if (mz->table + 4 * mz->count > size) return DOS_MZ_BAD_TABLE;
    for (size_t i = 0; i < mz->count; i++) {
        const uint8_t* e = image + mz->table + 4 * i;
        uint16_t off = rd16(e);
        uint16_t seg = (uint16_t)(rd16(e + 2) + load);
        uint32_t a0 = (uint32_t)seg * 16 + off;
        uint32_t a1 = (uint32_t)seg * 16 + (uint16_t)(off + 1);
        if (a0 < lo || a0 >= limit || a1 < lo || a1 >= limit) {
            mz->bad = i;
            return DOS_MZ_OUTSIDE;
        }
        rt_write16(cpu, seg, off, (uint16_t)(rt_read16(cpu, seg, off) + load));
    }
    return DOS_MZ_OK;
}

// Places a COM or MZ image, builds PSP and environment and finds its
// translation. 0 when no translated program matches (its blocks are freed).
static int load_image(CpuState* cpu, const uint8_t* image, size_t size, const char* name,
                      const char* tail, DosLoaded* out) {
    char shown[4 * DOS_NAME_MAX + 1];
    con_escape(name, shown, sizeof shown);
    bool mz = size >= 28 && image[0] == 'M' && image[1] == 'Z';
    uint16_t env = dos_alloc_largest(DOS_ENV_PARAGRAPHS, 0xFFFF);
    write_environment(cpu, env, name);

    uint16_t largest;
    dos_largest_free(&largest);
    size_t length = 0;
    uint32_t block;
    DosMz layout = {};
    if (mz) {
        // Every length and offset of the header is checked against the file.
        if (dos_mz_measure(image, size, &layout) != DOS_MZ_OK)
            rt_fatal("%s: bad MZ header (image of %lld bytes after a %zu-byte header in a %zu-byte file)",
                     shown, layout.stated, layout.header, size);
        length = layout.length;
        uint32_t wanted = (uint32_t)((length + 15) >> 4) + rd16(image + 0x0C) + 16;
        block = wanted < largest ? wanted : largest;
    } else {
        length = size < (size_t)DOS_COM_MAX ? size : (size_t)DOS_COM_MAX;
        block = largest;
    }
    uint32_t needed = mz ? (uint32_t)((length + 15) >> 4) + 16 : (uint32_t)((0x100 + length + 15) >> 4);
    if (block < needed)
        rt_fatal("%s: not enough memory for the program (%04x paragraphs needed, %04x free)", shown,
                 needed, (unsigned)largest);

    uint16_t psp = dos_alloc_largest((uint16_t)block, 0);
    for (int i = 0; i < dos_block_count; i++)
        if (dos_blocks[i].segment == psp || dos_blocks[i].segment == env) dos_blocks[i].owner = psp;
    write_psp(cpu, psp, (uint16_t)block, env, tail);

    DosLoaded r;
    memset(&r, 0, sizeof r);
    r.psp = psp;
    r.block = (uint16_t)block;
    r.mz = mz;
    if (mz) {
        uint16_t load = (uint16_t)(psp + 0x10);
        uint32_t hi = ((uint32_t)psp + block) * 16;
        DosMzStatus placed = dos_mz_place(cpu, image, size, &layout, load, hi);
        if (placed == DOS_MZ_BAD_TABLE)
            rt_fatal("%s: relocation table (%zu entries at %zu) runs past the end of the file", shown,
                     layout.count, layout.table);
        if (placed == DOS_MZ_OUTSIDE) {
            const uint8_t* e = image + layout.table + 4 * layout.bad;
            rt_fatal("%s: relocation %zu (%04x:%04x) lies outside the program's block", shown, layout.bad,
                     rd16(e + 2), rd16(e));
        }
        r.module = rt_find_module_by_signature(cpu, load);
        r.base = load;
        r.cs = (uint16_t)(load + rd16(image + 0x16));
        r.ip = rd16(image + 0x14);
        r.ss = (uint16_t)(load + rd16(image + 0x0E));
        r.sp = rd16(image + 0x10);
        // The stack's top (SP 0 is the top of a whole 64 KB segment) and the
        // two words the loader pushes below it must lie in the block, else the
        // first push writes over someone else's memory (the vector table, for
        // a segment that wrapped). The pushes wrap SP within the segment: from
        // SP 2 the second one lands at SS:FFFE, far above a small block.
        uint32_t top = (uint32_t)r.ss * 16 + (r.sp ? r.sp : 0x10000u);
        bool inside = top <= hi && top >= (uint32_t)psp * 16 + 4;
        for (uint16_t down = 2; down <= 4; down += 2) {
            uint32_t at = (uint32_t)r.ss * 16 + (uint16_t)(r.sp - down);
            if (at < (uint32_t)psp * 16 || at + 2 > hi) inside = false;
        }
        if (!inside)
            rt_fatal("%s: initial stack %04x:%04x lies outside the program's block (%04x-%04x)", shown,
                     r.ss, r.sp, psp, (unsigned)(psp + block));
        r.registered = (uint16_t)((length + 15) >> 4);
    } else {
        memcpy(cpu->mem + (size_t)psp * 16 + 0x100, image, length);
        r.module = rt_find_module_by_signature(cpu, psp);
        r.base = psp;
        r.cs = r.ss = psp;
        r.ip = 0x100;
        // The stack starts at the top of the segment, or of the block when the
        // block is smaller, so that it never lies in someone else's memory.
        r.sp = block >= 0x1000 ? 0xFFFE : (uint16_t)(block * 16 - 2);
        r.registered = (uint16_t)(block < 4096 ? block : 4096);
    }
    if (!r.module) {
        remove_blocks_of(psp);
        return 0;
    }
    rt_module_add(r.module, r.base, r.registered);
    char tail_shown[4 * DOS_NAME_MAX + 1];
    rt_log("run %s \"%s\": %s at %04x (PSP %04x, %04x paragraphs)", shown,
           con_escape(tail, tail_shown, sizeof tail_shown), r.module->name, r.base, psp, r.block);
    *out = r;
    return 1;
}

// ---------------------------------------------------------------------------
// Runs.

// The end of a run, whichever way it ended.
static int32_t finish_run(CpuState* cpu, DosRunFrame* f) {
    dos_run_depth--;
    dos_psp = f->saved_psp;
    int32_t end = f->end_code;
    uint16_t psp = f->psp;
    if ((end & 0x300) == DOS_END_RESIDENT) {
        int i = dos_find_block(psp);
        uint16_t kept = i >= 0 ? dos_blocks[i].paragraphs : 0;
        uint16_t size = (uint16_t)(psp + kept - f->base);
        if (size < f->registered_paragraphs) rt_module_set_size(f->base, size);
    } else {
        rt_module_remove(f->base);
        remove_blocks_of(psp);
        dos_close_files_of(psp);
    }
    dos_last_code = (uint8_t)end;
    uint8_t* mem = cpu->mem;
    uint64_t cycles = cpu->cycles;
    *cpu = f->saved;
    cpu->mem = mem;
    cpu->cycles = cycles;
    return end & 0x3FF;
}

int32_t dos_run_image(CpuState* cpu, size_t size, const char* name, const char* tail) {
    const uint8_t* image = dos_program_image;
    char shown[4 * DOS_NAME_MAX + 1];
    if (size > DOS_IMAGE_SIZE) rt_fatal("%s: program image of %zu bytes is too large", con_escape(name, shown, sizeof shown), size);
    if (exepack_detect(image, size)) {
        size_t unpacked = exepack_unpack(image, size, dos_unpacked_image, DOS_IMAGE_SIZE);
        con_escape(name, shown, sizeof shown);
        if (!unpacked) rt_fatal("%s: EXEPACK data is corrupt", shown);
        rt_log("%s: EXEPACK unpacked (%zu -> %zu bytes)", shown, size, unpacked);
        image = dos_unpacked_image;
        size = unpacked;
    }
    DosLoaded loaded;
    if (!load_image(cpu, image, size, name, tail, &loaded)) return -2;

    if (dos_run_depth >= DOS_MAX_RUNS) rt_fatal("programs nested too deep");
    DosRunFrame* f = &dos_run_frames[dos_run_depth++];
    f->saved = *cpu;
    f->saved_psp = dos_psp;
    f->psp = loaded.psp;
    f->end_code = 0;
    f->call_depth = rt_call_depth;
    f->base = loaded.base;
    f->registered_paragraphs = loaded.registered;
    f->module = loaded.module;
    dos_psp = loaded.psp;
    if (setjmp(f->jump) == 0) {
        cpu->ax = cpu->bx = cpu->cx = cpu->dx = 0;
        cpu->si = cpu->di = cpu->bp = 0;
        cpu->ds = cpu->es = loaded.psp;
        cpu->flags = 0x0202;
        cpu->ss = loaded.ss;
        cpu->sp = loaded.sp;
        if (loaded.mz) {
            rt_push16(cpu, loaded.psp);
            rt_push16(cpu, 0x0000);
        } else {
            rt_write16(cpu, cpu->ss, cpu->sp, 0x0000);
            rt_push16(cpu, 0x0000);
        }
        rt_program_entry(cpu, loaded.cs, loaded.ip);
        rt_log("%s returned: program end", f->module->name);
    } else {
        // Back from dos_end_program: the native frames between are gone.
        rt_call_depth = f->call_depth;
        rt_tail_next = nullptr;
    }
    // A base frame that the program set lies in the frames the run has left.
    rt_unwind_forget_above(f->call_depth);
    return finish_run(cpu, f);
}

// Reads a whole program file into dos_program_image; fatal when it is larger.
static size_t read_host_program(FILE* file, const char* shown) {
    size_t n = fread(dos_program_image, 1, DOS_IMAGE_SIZE, file);
    int more = n == DOS_IMAGE_SIZE ? fgetc(file) : EOF;
    if (more != EOF) {
        fclose(file);
        rt_fatal("%s: program file is larger than %u bytes", shown, (unsigned)DOS_IMAGE_SIZE);
    }
    return n;
}

int32_t dos_run_file(CpuState* cpu, const char* name, const char* tail) {
    DosFile row;
    memset(&row, 0, sizeof row);
    if (!dos_open_read(name, &row)) return -1;
    char shown[4 * DOS_NAME_MAX + 1];
    con_escape(name, shown, sizeof shown);
    size_t n;
    if (row.file) {
        n = read_host_program(row.file, shown);
    } else {
        int32_t left = row.size - row.pos;
        if (left < 0) left = 0;
        if ((size_t)left > DOS_IMAGE_SIZE)
            rt_fatal("%s: program file is larger than %u bytes", shown, (unsigned)DOS_IMAGE_SIZE);
        n = (size_t)left;
        if (n) memcpy(dos_program_image, row.data + row.pos, n);
    }
    dos_close_file(&row);
    return dos_run_image(cpu, n, dos_base_name(name), tail);
}

int32_t dos_run_stream(CpuState* cpu, FILE* file, const char* name, const char* tail) {
    if (!file) return -1;
    char shown[4 * DOS_NAME_MAX + 1];
    size_t n = read_host_program(file, con_escape(name, shown, sizeof shown));
    fclose(file);
    return dos_run_image(cpu, n, name, tail);
}

void dos_end_program(int code, int paragraphs) {
    if (dos_run_depth <= 0) rt_fatal("program end outside of a program run");
    DosRunFrame* f = &dos_run_frames[dos_run_depth - 1];
    if (paragraphs == -1) {
        rt_log("exit with code %d", code);
        f->end_code = code & 0xFF;
    } else {
        // At least 6 paragraphs, and no more than the room up to the next
        // block, so that the kept block never covers another one.
        int kept = paragraphs < DOS_RESIDENT_MIN ? DOS_RESIDENT_MIN : paragraphs;
        int i = dos_find_block(f->psp);
        if (i >= 0) {
            int room = dos_room_above(f->psp);
            if (kept > room) kept = room;
            dos_blocks[i].paragraphs = (uint16_t)kept;
        }
        rt_log("keep resident: PSP %04x, %04x paragraphs, code %d", f->psp, kept, code);
        f->end_code = (code & 0xFF) | DOS_END_RESIDENT;
    }
    longjmp(f->jump, 1);
}

uint32_t dos_run_id() { return ((uint32_t)dos_run_depth << 16) | dos_psp; }

// The loaded arena as the loader would walk it: the arena inside conventional
// memory, and every used row starting inside it. 0 with a log line naming
// the field when not.
static int loaded_arena_ok() {
    const char* bad = nullptr;
    int row = -1;
    if (dos_block_count < 0 || dos_block_count > DOS_MAX_BLOCKS) {
        bad = "block count";
    } else if (dos_mem_top > 0xA000) {
        bad = "top of memory";
    } else if (dos_arena_start == 0 || dos_arena_start >= dos_mem_top) {
        bad = "arena start";
    } else {
        for (int i = 0; i < dos_block_count && !bad; i++) {
            const DosMemBlock& b = dos_blocks[i];
            if (b.in_use != 1 || b.segment < dos_arena_start || b.segment >= dos_mem_top) {
                bad = "block row";
                row = i;
            }
        }
    }
    if (!bad) return 1;
    rt_log("DOS: the loaded %s is out of range (arena %04x-%04x, %d rows, row %d): the slot does not fit", bad,
           dos_arena_start, dos_mem_top, (int)dos_block_count, row);
    return 0;
}

int dos_save_state(StateStream* stream) {
    state_io(stream, dos_blocks, sizeof dos_blocks);
    state_io(stream, &dos_block_count, 4);
    state_io(stream, &dos_arena_start, 2);
    state_io(stream, &dos_last_code, 1);
    state_io(stream, &dos_exec_count, 4);
    state_io(stream, &dos_mem_top, 2);
    if (!state_is_loading(stream) || stream->error) return 1;
    // A loaded table is outside input: its count indexes the table, its
    // bounds and rows are what every later allocation walks.
    if (loaded_arena_ok()) return 1;
    if (dos_block_count < 0 || dos_block_count > DOS_MAX_BLOCKS) dos_block_count = 0;
    return 0;
}
