// The effect driver "PPSDRV.COM": a resident COM program on INT 64h that
// plays numbered effects from its effect data through the PCM driver on
// INT 63h. One segment for code and data. One native function per entry
// offset.
#pragma once
#include "runtime/core/insn.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "translated/ja/ppsdrv/ppsdrv_entries.h"

// The role names are the driver's interface names: pps_<role>.
#define PPSDRV_DECLARE(p, seg, off, name, role, hash, len) \
    void p##_##name(CpuState* cpu);                        \
    RT_ENTRY_IF_ROLE(role)(constexpr TranslatedFn pps_##role = p##_##name;)
PPSDRV_ENTRIES(PPSDRV_DECLARE, ppsdrv)
#undef PPSDRV_DECLARE

RT_DECLARE_PROGRAM_HELPERS(ppsdrv)

enum { PPSDRV_ENTRY_COUNT = RT_ENTRY_COUNT(PPSDRV_ENTRIES) };

// Offsets of the image.
enum : uint16_t {
    PPS_INT64_HANDLER = 0x0103,  // short jump over the header
    PPS_SIGNATURE = 0x0105,      // "PMP"
    PPS_OLD_INT64 = 0x0108,      // dword written back by the removal
    PPS_DATA_OFFSET = 0x01E7,    // word: the effect data buffer
    PPS_DATA_SIZE = 0x01E9,      // word: its size in bytes
    PPS_BUFFER_NO_FILE = 0x01EB, // the buffer without a data file
    PPS_FIT_FLAG = 0x022E,       // 1: keep only what the file needs
    PPS_FILE_HANDLE = 0x022F,
    PPS_MSG_INSTALLED = 0x0231,
    PPS_MSG_READ_ERROR = 0x0242,
    PPS_BUFFER_FILE = 0x025C,    // the buffer with a data file
    PPS_MSG_BANNER = 0x059C,
    PPS_MSG_BAD_OPTION = 0x0604,
    PPS_MSG_REMOVED = 0x070B,
    PPS_MSG_LOADED = 0x0720,
    PPS_MSG_BAD_SIZE = 0x073C,
    PPS_MSG_NOT_RESIDENT = 0x076E,
    PPS_MSG_NO_FILE_RESIDENT = 0x078B,
    PPS_MSG_NOT_FOUND = 0x07C4,
    PPS_MSG_FIT_NO_FILE = 0x07E1,
    PPS_MSG_RESIDENT = 0x0804,
    PPS_MSG_TOO_LARGE = 0x0837,
    PPS_DEFAULT_EXT = 0x0855,    // three bytes
    PPS_PSP_NAME = 0x0858,       // zero-terminated, into the PSP's tail
    PPS_ENV_SEGMENT = 0x0867,
    PPS_FILE_NAME = 0x0869,      // 128 bytes
    PPS_PATH_BUFFER = 0x08E9,
};
