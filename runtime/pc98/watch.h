// What the fuzz targets' watchdog samples to tell code that runs on without
// a polling point (fuzz builds only; elsewhere nothing is counted): the
// scheduler's runs, and the cycles that services and port accesses charge for
// their time, which are not instructions.
#pragma once
#include <stdint.h>

#ifdef KESTO_FUZZ
extern volatile uint64_t pc98_watch_scheduler_runs;
extern volatile uint64_t pc98_watch_charged;
#endif

static inline void pc98_watch_charge(uint64_t cycles) {
#ifdef KESTO_FUZZ
    pc98_watch_charged += cycles;
#else
    (void)cycles;
#endif
}
