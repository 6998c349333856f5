/*
 * Builds a synthetic image by laying bytes and texts at program offsets, then puts such an image
 * into the emulated machine as a resident driver, with a twin, a memory segment and an interrupt
 * vector, without running its installer.
 */
#include "tests/support/kt_pps.h"

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "translated/programs/programs.h"
#include "translated/ja/ppsdrv/ppsdrv.h"

KtImage kt_pps_image(uint16_t size) {
    KtImage im = kt_image(0x100, 0x0A00 - 0x100);
    // The near jump at 0100h leads to 0103h + 0159h = 025Ch, the short one at 0103h to 0105h + 7 =
    // 010Ch, just past "PMP" and the four zero bytes.
    kt_image_put(im, 0x0100, {0xE9, 0x59, 0x01, 0xEB, 0x07, 'P', 'M', 'P', 0, 0, 0, 0});
    kt_image_put(im, PPS_DATA_SIZE, {(uint8_t)size, (uint8_t)(size >> 8)});
    struct {
        uint16_t off;
        const char* text;
    } texts[] = {
        {PPS_MSG_BANNER, "PPS$"}, {PPS_MSG_INSTALLED, " INSTALLED$"}, {PPS_MSG_READ_ERROR, " READERR$"},
        {PPS_MSG_BAD_OPTION, " BADOPT$"}, {PPS_MSG_REMOVED, " REMOVED$"}, {PPS_MSG_LOADED, " LOADED$"},
        {PPS_MSG_BAD_SIZE, " BADSIZE$"}, {PPS_MSG_NOT_RESIDENT, " NOTRES$"},
        {PPS_MSG_NO_FILE_RESIDENT, " ALREADY$"}, {PPS_MSG_NOT_FOUND, " NOTFOUND$"},
        {PPS_MSG_FIT_NO_FILE, " FITNOFILE$"}, {PPS_MSG_RESIDENT, " RESIDENT$"},
        {PPS_MSG_TOO_LARGE, " TOOLARGE$"}, {PPS_DEFAULT_EXT, "PPS"},
    };
    for (auto& t : texts) kt_image_put_text(im, t.off, t.text);
    // Length 12 takes in the literal's closing zero after its 11 characters.
    kt_image_put_text(im, PPS_PSP_NAME, std::string("PPSDRV TAIL", 12));
    return im;
}

uint16_t kt_pps_place(CpuState* cpu, const KtImage& image, ModuleDescriptor* twin, uint16_t data) {
    uint16_t seg = dos_lower_mem_top(0x1000);
    *twin = rt_module_twin(&ppsdrv_module, image.file.data());
    rt_module_add(twin, seg, 0x1000);
    kt_place_image(*cpu, seg, 0x100, image.file, 0xFFF0);
    kt_poke16(*cpu, kt_lin(seg, PPS_DATA_OFFSET), data);
    // Vector 64h lies at 64h * 4 = 0190h, offset word first, then segment.
    kt_poke16(*cpu, 0x190, PPS_INT64_HANDLER);
    kt_poke16(*cpu, 0x192, seg);
    return seg;
}
