// Recording stand-ins for what the execution core calls of the machine, DOS
// and the host: they fill the core's machine record (and the front end's
// error box) when the program starts. Linked only into the core's own tests.
#pragma once
#include <stdint.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/cpu.h"

enum KtEventKind {
    KT_IN8,
    KT_IN16,
    KT_OUT8,
    KT_OUT16,
    KT_VRAM_READ8,
    KT_VRAM_WRITE8,
    KT_VRAM_READ16,
    KT_VRAM_WRITE16,
    KT_INT,
    KT_SCHEDULER,
    KT_ERROR_BOX,
};

struct KtEvent {
    KtEventKind kind;
    uint32_t where;   // port, linear address or INT number
    uint32_t value;   // value written or returned
    uint64_t cycles;  // cpu->cycles at the call
    bool operator==(const KtEvent& o) const {
        return kind == o.kind && where == o.where && value == o.value;
    }
};

struct KtFakes {
    std::vector<KtEvent> events;
    std::deque<uint16_t> port_answers;        // next IN results; FFh/FFFFh when empty
    std::function<void(CpuState*, uint8_t)> on_int;  // INT handler; none: recorded only
    std::function<void(CpuState*)> on_scheduler;     // runs inside the scheduler entry
    uint64_t scheduler_step = 12000;          // deadline moves this far per call
    std::vector<uint8_t> vram;                // backing store of the window, by linear address
    std::string last_error_box;
    void clear();
    size_t count(KtEventKind kind) const;
};

extern KtFakes kt_fakes;
