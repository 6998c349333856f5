/*
 * Builds synthetic images of the driver, one to be placed as already resident and one to be run
 * through its installation. kt_pdr_place does by hand what an install would leave behind: it
 * copies the image, then sets the work words, the vectors and the timer. The work words must
 * follow the copy, which would overwrite them.
 */
#include "tests/support/kt_pdr.h"

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "translated/ja/pdr/pdr.h"
#include "translated/programs/programs.h"

KtImage kt_pdr_image(const uint8_t* levels) {
    KtImage im = kt_image(0x100, 0x05D0 - 0x100);
    // The jump counts from the next instruction: 0103h + 04FDh = 0600h. The short one below goes
    // to 0105h + 0Ch = 0111h.
    kt_image_put(im, 0x0100, {0xE9, 0xFD, 0x04});            // JMP to the install
    kt_image_put(im, 0x0103, {0xEB, 0x0C, 'P', 'D', 'R'});  // over the header
    kt_image_put(im, PDR_LEVEL_TABLE, KtBytes(levels, levels + 256));
    return im;
}

uint16_t kt_pdr_place(CpuState* cpu, const KtImage& image, ModuleDescriptor* twin, uint8_t restart_mode) {
    uint16_t seg = dos_lower_mem_top(0x200);
    *twin = rt_module_twin(&pdr_module, image.file.data());
    rt_module_add(twin, seg, 0x200);
    kt_place_image(*cpu, seg, 0x100, image.file, 0xFFF0, twin);
    struct {
        uint16_t off, v;
    } words[] = {{PDR_OPNA_PORT, 0x0188}, {PDR_TIMER_BASE, 34650}, {PDR_WRITE_DELAY, 2}, {PDR_CALIBRATION_TICKS, 83}};
    for (auto& w : words) kt_poke16(*cpu, kt_lin(seg, w.off), w.v);
    kt_poke8(*cpu, kt_lin(seg, PDR_RESTART_MODE), restart_mode);
    // Vector n lies at 4n, offset word first: 20h is vector 08h, and 18Ch is vector 63h.
    kt_poke16(*cpu, 0x20, 0x02FC);
    kt_poke16(*cpu, 0x22, seg);
    kt_poke16(*cpu, 0x18C, 0x0103);
    kt_poke16(*cpu, 0x18E, seg);
    // Selects counter 0, low byte then high byte, mode 3. 34650 is 875Ah, so 5Ah goes out before
    // 87h.
    pc98_out8(cpu, 0x77, 0x36);
    pc98_out8(cpu, 0x71, 34650 & 0xFF);
    pc98_out8(cpu, 0x71, 34650 >> 8);
    pc98_out8(cpu, 0x02, (uint8_t)(pc98_in8(cpu, 0x02) | 0x01));  // IRQ 0 masked
    return seg;
}

KtImage kt_pdr_install_image(const uint8_t* levels) {
    KtImage im = kt_image(0x100, 0x1070 - 0x100);
    kt_image_put(im, 0x0100, {0xE9, 0xFD, 0x04});
    kt_image_put(im, 0x0103, {0xEB, 0x0C, 'P', 'D', 'R'});
    if (levels) kt_image_put(im, PDR_LEVEL_TABLE, KtBytes(levels, levels + 256));
    struct {
        uint16_t off;
        const char* text;
    } msgs[] = {{0x0CBF, "BANNER "}, {0x0D1C, "USAGE"}, {0x0F25, "TAKEN"}, {0x0F4B, "FREEFAIL"},
                {0x0F5E, "NOTRES"}, {0x0F78, "NOBOARD"}, {0x0F91, "LOW "}, {0x0FA0, "BOTH "},
                {0x0FAF, "MIX "}, {0x0FB9, "RESTART "}, {0x0FC3, "NOST "}, {0x0FC9, "STI "},
                {0x0FCF, "D="}, {0x0FD7, " P="}, {0x0FDB, ". "}, {0x0FE8, "REMOVED"},
                {0x0FFD, "BOARD:"}, {0x1018, " RESIDENT"}, {0x1030, "KIND0"}, {0x1038, "KIND1"},
                {0x1040, "KIND2"}};
    for (auto& m : msgs) kt_image_put_text(im, m.off, std::string(m.text) + "$");
    // Three words, low byte first: 1030h, 1038h and 1040h, the addresses of the KIND texts above.
    kt_image_put(im, 0x1059, {0x30, 0x10, 0x38, 0x10, 0x40, 0x10});
    kt_image_put_text(im, 0x105F, std::string("PCM-RESIDENT") + '\0');
    return im;
}
