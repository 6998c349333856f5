// The visual-scene overlay "VORADA.COM": read by the main program to offset 0
// of its enemy-overlay area and far-called once per scene through the scene
// table at 0000h. Code, the scene scripts and the variables share that one
// segment (CS), so every routine reaches its data CS-relative, from emulated
// memory at every use. The overlay has no stack of its own: it runs on the
// host's, and calls back into the main program's story services through the
// far pointer that the scene entry hands over (vorada_call_host).
//
// One native function per entry offset. Routines end with RET; a near call
// pushes its return offset and returns at once when the callee came back
// elsewhere (the overlay's exit unwinds that way from any depth).
#pragma once
#include "runtime/core/insn.h"
#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "translated/ja/vorada/vorada_entries.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define VORADA_IMAGE 0, 0x6d5d319ee38a95d4ull, 0xFFFFFFFFu

RT_DECLARE_ENTRIES(VORADA_ENTRIES, vorada)
RT_DECLARE_PROGRAM_HELPERS(vorada)

// Hand-written helpers beside the generic ones.
void vorada_write8_00(CpuState* cpu, uint16_t seg, uint16_t off);  // MOV byte [..],00h
void vorada_write8_01(CpuState* cpu, uint16_t seg, uint16_t off);  // MOV byte [..],01h

// The cel channel step of the frame wait: one VoradaCelChannel record at CS:SI
// stepped (DS = CS). Not an entry: the body of the frame wait's channel loop,
// whose polling key and return offsets it is given. The caller's block count
// covers none of it.
struct VoradaCelStepAt {
    uint16_t put_first_return;  // return offset of the first put_cel call
    uint16_t flip_return;       // of the flip
    uint16_t put_second_return; // of the second put_cel call
};
// Returns nonzero when a call came back elsewhere (the caller returns at once).
int vorada_cel_channel_step(CpuState* cpu, const VoradaCelStepAt* at);

// Reads of the display status (IN AL,A0h; two short jumps of I/O delay;
// TEST AL,20h; the conditional jump at `key`) until the retrace bit is
// `until` (0 or 1). The caller's block count covers none of it.
void vorada_wait_retrace_bit(CpuState* cpu, uint8_t until, uint16_t key);

extern const ModuleEntry vorada_entries[];
enum { VORADA_ENTRY_COUNT = RT_ENTRY_COUNT(VORADA_ENTRIES) };

// Offsets in the overlay's segment.
enum VoradaData : uint16_t {
    VORADA_SCENE_TABLE = 0x0000,      // VoradaSceneTable: 7 words (game data)
    VORADA_SCENE_COUNT = 7,
    VORADA_CALL_HOST_RETURN = 0x0025, // where the host's RETF lands
    VORADA_NO_CLOSING_WAIT = 0x013F,  // byte
    // VoradaHostLink
    VORADA_HOST_SS = 0x30C2,          // SS of the scene's stack frame
    VORADA_HOST_SP = 0x30C4,          // SP of it, after the entry pushes
    VORADA_CALL_OFF = 0x30C6,         // far call of vorada_call_host: offset
    VORADA_CALL_SEG = 0x30C8,         // and segment
    VORADA_SERVICE_OFF = 0x30CA,      // host service entry (SI at the scene entry)
    VORADA_SERVICE_SEG = 0x30CC,      // (DS at the scene entry)
    VORADA_PICTURE_BUF_OFF = 0x30CE,  // picture buffer: 0000h
    VORADA_PICTURE_BUF_SEG = 0x30D0,  //   and ES'
    VORADA_HOST_BUF_OFF = 0x30D2,     // host buffer: 0000h
    VORADA_HOST_BUF_SEG = 0x30D4,     //   and BX at the scene entry
    VORADA_CEL_BUF_OFF = 0x30D6,      // cel buffer: 0000h
    VORADA_CEL_BUF_SEG = 0x30D8,      //   and ES' + 1000h
    // Module-wide variables
    VORADA_PALETTE = 0x3062,          // 48 bytes
    VORADA_VSYNC_COUNT = 0x315A,      // word
    VORADA_BOARD = 0x3176,            // byte
    VORADA_SKIP_ENABLED = 0x31DA,     // byte
    VORADA_SHOWN_PAGE = 0x327B,       // byte: the page last written to port A4h
    VORADA_DRAW_PAGE = 0x327C,        // byte: the page last written to port A6h
    // VoradaScrollState
    VORADA_SCROLL_STATE = 0x331B,
    VORADA_AREA1_START = 0x331B,      // word, in words of a plane
    VORADA_AREA1_START_HIGH = 0x331D, // byte (bits 16-17)
    VORADA_AREA1_LINES = 0x331E,      // word
    VORADA_AREA2_START = 0x3320,      // word
    VORADA_AREA2_START_HIGH = 0x3322, // byte
    VORADA_AREA2_LINES = 0x3323,      // word
    VORADA_TOP_OFFSET = 0x3325,       // word: byte offset of the first shown line
    VORADA_IM_BITS = 0x3327,          // byte: 40h or 00h
    VORADA_ORIGIN = 0x3421,           // word: the picture origin (byte offset)
    VORADA_FRAME_INNER = 0x3802,      // byte: inner frame colour
    VORADA_FRAME_OUTER = 0x3803,      // byte: outer frame colour
    VORADA_PICTURE_FREE = 0x3858,     // word: next free segment for pictures
    VORADA_FRAME_FLAG = 0x389D,       // byte: 1 = show_picture draws the frame
    VORADA_TILE_COLOUR = 0x3AA8,      // byte: the colour last set
    // Glyph buffers
    VORADA_GLYPH_PATTERN = 0x3C04,    // 16 rows of two bytes (left, right); a single byte: 16 lines
    VORADA_GLYPH_SMALL_LINES = 0x3C06, // where the single-byte put starts reading
    VORADA_GLYPH_PLANES = 0x3C26,     // four plane images of 32 lines of 4 bytes
    VORADA_GLYPH_PLANE_SIZE = 128,
    VORADA_GLYPH_NIBBLES = 0x3E26,    // 16 bytes (game data): a 4-pixel nibble widened
    VORADA_GLYPH_SHADOW = 0x3E36,     // byte: the shadow colour
    VORADA_PCM_FLAG = 0x3FFD,         // byte
    VORADA_PENDING_LEAD = 0x409D,     // byte: a Shift-JIS lead byte held, 0 none
    VORADA_PICTURE_TABLE = 0x4390,    // 10 words: segments of pictures 0-9
    VORADA_CEL_CHANNELS = 0x455F,     // 4 VoradaCelChannel records of 4 bytes
    VORADA_CEL_CHANNEL_COUNT = 4,
};

// VoradaCelChannel: 4 bytes.
enum : uint16_t {
    VORADA_CEL_STATE = 0,      // byte: 1 = running
    VORADA_CEL_COUNTDOWN = 1,  // byte: frames before the next script item
    VORADA_CEL_SCRIPT = 2,     // word: CS offset of the next VoradaCelScript item
};

// The graphics planes of the page the CPU accesses.
enum : uint16_t {
    VORADA_PLANE_0 = 0xA800,
    VORADA_PLANE_1 = 0xB000,
    VORADA_PLANE_2 = 0xB800,
    VORADA_PLANE_3 = 0xE000,
};

// Host services the overlay calls (AX of vorada_call_host).
enum : uint16_t {
    VORADA_SERVICE_DRAW_MAG = 58,
    VORADA_SERVICE_READ_FILE = 59,
};

// PUSHA; PUSH DS; PUSH ES, and its end POP ES; POP DS; POPA; RET: the frame
// of the library's routines that keep every register (the counts are the
// callers').
static inline void vorada_save_all(CpuState* cpu) {
    rt_pusha(cpu);
    vorada_push16(cpu, cpu->ds);
    vorada_push16(cpu, cpu->es);
}
static inline void vorada_restore_all_ret(CpuState* cpu) {
    cpu->es = vorada_pop16(cpu);
    cpu->ds = vorada_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// The values that differ between the Japanese and the English build, one
// record per build (the English one in translated/en/vorada).
struct VoradaBuild {
    uint16_t scene_scripts[7];     // SI at the scene entries, scenes 0-6
    uint16_t glyph_code_bias;      // taken off the converted code before the CG window
    uint8_t small_glyph_lines;     // lines of the single-byte glyph painted from 3C06h on
    uint8_t cell_step;             // pen advance after a double-byte cell
    uint16_t short_pauses[5];      // codes waited for by [40A2h]
    uint16_t long_pauses[2];       // by [40A4h]
    // English-only code the shared routines hand over to (translated/en/vorada);
    // null in the Japanese build. MOV AH,82h in place of OR AH,AH: the
    // character step's branch takes ZF as its caller left it; nonzero: the
    // single-byte path.
    int (*char_lead)(CpuState* cpu);
    TranslatedFn sjis_to_jis;      // the code conversion at 3E37h
};
extern const VoradaBuild vorada_japanese_build;
// The running build's record; fatal under a program of neither build.
const VoradaBuild* vorada_build(CpuState* cpu);


// The scene sequence and the routines that scripts call by their offsets.
enum : uint16_t {
    VORADA_SERVICE_PCM = 72,          // the PCM flag in CL
    VORADA_TEXT_DELAYS = 0x409E,      // 4 words: frames after characters
    VORADA_TEXT_ROLL_FIRST = 0x2D52,  // the two texts of the text roll
    VORADA_TEXT_ROLL_SECOND = 0x2FF9,
    VORADA_RUN_TEXT = 0x40A6,  // the script interpreter
    // Variables of the scroll scene with the gliding cel.
    VORADA_SPRITE_FADE = 0x03BA,      // byte: 01h fading in, FFh fading out
    VORADA_SPRITE_LEVEL = 0x03BB,     // byte: the palette level
    VORADA_SPRITE_SHOWN = 0x03BC,     // byte: 01h while the cel glides
    VORADA_SPRITE_FRAME = 0x03BE,     // word: frame counter
    VORADA_SPRITE_LEFT = 0x03C0,      // word: frames left for the cel
    VORADA_SPRITE_LINE = 0x03C2,      // word: screen line of the cel's first line
    VORADA_SPRITE_SEG = 0x03C4,       // word: the cel buffer's segment
    VORADA_SPRITE_CEL0 = 0x03C6,      // word: cel 0's pixel data
    VORADA_SPRITE_CEL1 = 0x03C8,      // word: cel 1's pixel data
    // Variables of the plane roll.
    VORADA_ROLL_LEFT_HALF = 0x0513,   // byte: 01h while a left half is rolled
    VORADA_ROLL_LINES = 0x0514,       // word: lines left
    VORADA_ROLL_SOURCE = 0x0516,      // word: source offset
    VORADA_ROLL_PLANE = 0x0518,       // word: source plane segment
    VORADA_ROLL_HALF_LINES = 0x051A,  // word: lines left in the half
    VORADA_ROLL_BUFFER = 0x051C,      // 40 bytes
};

