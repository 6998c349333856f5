// The exit, the graphics-driver gate and the seeding of the random state
// rebuilt from their description at their offsets (0E5Bh-0EC3h), every
// stated return offset pinned by offset_is. DATA is the data segment's
// paragraph, DRIVER the driver area's.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

// jo_quit at 0E5Bh: the byte after its INT 21h (0E6Bh) is never reached and
// not described.
extern const char* const en_jo_quit_listing_body;
static inline std::string en_jo_quit_listing(uint16_t data_seg) {
    return en_jo_listing_head(0x0E5B, {{"DATA", data_seg}}) + en_jo_quit_listing_body;
}

// The gate at 0E6Ch: service AX of the driver's table, BP = 2n.
extern const char* const en_jo_gate_listing_body;
static inline std::string en_jo_gate_listing(uint16_t driver_seg) {
    return en_jo_listing_head(0x0E6C, {{"DRIVER", driver_seg}}) + en_jo_gate_listing_body;
}

// The seeding at 0E8Ch: the time, then the date, each into both halves.
extern const char* const en_jo_seed_random_listing_body;
static inline std::string en_jo_seed_random_listing() {
    return en_jo_listing_head(0x0E8C, {}) + en_jo_seed_random_listing_body;
}

// The random services at 5150h and 5154h. The pair's described
// instructions fill two bytes less than 515Bh-5161h and one less than
// 5165h-5171h: by the rule for stretches, NOPs before those calls.
extern const char* const en_jo_random_services_listing_body;
static inline std::string en_jo_random_services_listing() {
    return en_jo_listing_head(0x5150, {}) + en_jo_random_services_listing_body;
}

// A driver-service wrapper at `at`: every register saved, AX = service n
// (`palette`: DS:SI = the stage palette first; `slots`: DS:SI and DI = the
// slot tables), the gate called, returning at `ret`.
struct EnJoWrapper {
    uint16_t at, service;
    int loads;  // 0 the overlay's registers, 1 the stage palette, 2 the slot tables
    uint16_t ret;
};
static const EnJoWrapper en_jo_wrappers[] = {
    {0x6A5E, 13, 1, 0x6A6F}, {0x6A73, 14, 1, 0x6A84}, {0x6A88, 20, 1, 0x6A99}, {0x6A9D, 21, 1, 0x6AAE},
    {0x6B0B, 10, 1, 0x6B1C}, {0x6AF1, 11, 0, 0x6AFA}, {0x6AFE, 10, 0, 0x6B07}, {0x6B20, 17, 0, 0x6B29},
    {0x6B81, 19, 0, 0x6B8A}, {0x6D00, 30, 0, 0x6D09}, {0x6D0D, 24, 0, 0x6D16}, {0x6B8E, 5, 2, 0x6BA2},
};

extern const char* const en_jo_wrapper_listing_body;
static inline std::string en_jo_wrapper_listing(const EnJoWrapper& w, uint16_t data_seg) {
    return en_jo_listing_head(w.at, {{"DATA", data_seg},
                                     {"WRAPPER_AT", w.at},
                                     {"WRAPPER_SERVICE", w.service},
                                     {"WRAPPER_LOADS", (uint16_t)w.loads},
                                     {"WRAPPER_RETURN", w.ret}}) +
           en_jo_wrapper_listing_body;
}
