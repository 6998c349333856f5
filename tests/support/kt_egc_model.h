// The EGC's first model, kept as the reference of the plane-word one: every
// pixel through a ring of pixel bytes, one plane bit per bit of each byte.
// It works on a record and a VRAM page of its own.
#pragma once
#include <stdint.h>

struct KtEgcModel {
    uint16_t regs[8];  // ports 4A0h, 4A2h, ..., 4AEh
    uint16_t pattern[4];
    uint16_t source[4];
    uint16_t read_latch[4];
    uint8_t ring[8192];
    int32_t ring_start, ring_count, in_skip, out_skip, remaining;
    uint8_t planes[4][0x8000];  // the access page
};

void kt_egc_model_reset_shifter(KtEgcModel* e);
void kt_egc_model_feed(KtEgcModel* e, const uint16_t words[4], int bits);
void kt_egc_model_drain(KtEgcModel* e, uint16_t* valid, int bits);
void kt_egc_model_write(KtEgcModel* e, uint32_t offset, int bits, uint16_t value);
uint16_t kt_egc_model_read(KtEgcModel* e, uint32_t offset, int bits, int plane);
