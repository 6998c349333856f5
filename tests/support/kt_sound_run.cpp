/*
 * Builds the songs, driver images and opening files for runs with the three sound drivers, and
 * starts them on the machine. The image builders feed kt_run_install_drivers, which writes the
 * programs into the game folder and runs them there. Once the music driver is resident,
 * kt_run_start_song copies a song into its buffer and starts it. The period functions give the
 * pitch a test should expect from the same table that goes into the music driver's image.
 */
#include "tests/support/kt_sound_run.h"

#include "runtime/dos/dos.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_op.h"
#include "tests/support/kt_pdr.h"
#include "tests/support/kt_pmd.h"
#include "tests/support/kt_pps.h"
#include "translated/programs/programs.h"

// Adding the last bit shifted out rounds to the nearest value: a table word of 101 gives 50 + 1 =
// 51 at octave 1 and 25 + 0 = 25 at octave 2. Octave 0 is apart because a shift by -1 is
// undefined.
int kt_run_ssg_period(int octave, int semitone) {
    int p = kt_pmd_ssg_periods[semitone];
    return octave ? (p >> octave) + ((p >> (octave - 1)) & 1) : p;
}

double kt_run_ssg_hz(int octave, int semitone) { return 124800.0 / kt_run_ssg_period(octave, semitone); }

static KtBytes looped(uint8_t volume, const std::vector<KtBytes>& notes) {
    // The volume stands ahead of the loop point, so the repeated stretch holds the notes alone.
    KtBytes b = {KT_PMD_CMD_VOLUME, volume, KT_PMD_CMD_LOOP_POINT};
    for (const KtBytes& n : notes) b.insert(b.end(), n.begin(), n.end());
    b.push_back(0x80);
    return b;
}

KtBytes kt_run_logo_song() {
    KtPmdSong song;
    song.parts.resize(7);
    song.parts[6] = looped(15, {kt_pmd_note(KT_RUN_LOGO_OCTAVE, KT_RUN_LOGO_SEMITONE, 12), kt_pmd_rest(12)});
    return kt_pmd_song(song);
}

KtBytes kt_run_opening_song(int semitone) {
    KtPmdSong song;
    song.parts.resize(11);
    song.parts[6] = looped(11, {kt_pmd_note(KT_RUN_OP_OCTAVE, (uint8_t)semitone, 48)});
    song.parts[8] = looped(11, {kt_pmd_note(KT_RUN_SSG_C_OCTAVE, KT_RUN_SSG_C_SEMITONE, 6), kt_pmd_rest(6)});
    KtBytes drums;
    // At 8 steps a stroke, 250 strokes make a drum pattern of 2000 steps in 750 bytes, before the
    // closing FFh.
    for (int i = 0; i < 250; i++) drums.insert(drums.end(), {0x80, 0x01, 8});
    drums.push_back(0xFF);
    return kt_pmd_song(kt_pmd_rhythm_song({drums}, {0x00, 0x80}, song));
}

KtImage kt_run_pdr_image() {
    uint8_t levels[256] = {0};
    for (int i = 0; i < 16; i++) levels[i] = (uint8_t)i;
    return kt_pdr_install_image(levels);
}

KtImage kt_run_pps_image() { return kt_pps_image(0x3000); }

KtImage kt_run_pmd_image() {
    KtImage pmd = kt_pmd_install_image();
    kt_pmd_put_ssg_periods(pmd);
    kt_pmd_put_song_commands(pmd);
    kt_pmd_put_loop_commands(pmd);
    kt_pmd_put_pcm_links(pmd);
    // The opening follows each music stop with services 04h and 0Dh, whose
    // routines the driver's file names: here a service that only answers.
    kt_pmd_put_services(pmd, {{0x04, 0x22B5}, {0x0D, 0x22B5}});
    // The main program's effects (service 03h, AL = the effect): the one
    // request entry that takes AL alone and that no routine of the driver
    // enters.
    kt_pmd_put_services(pmd, {{0x03, 0x059B}});
    return pmd;
}

KtImage kt_run_put_opening(const std::string& dir, const ModuleDescriptor* module) {
    KtImage op = kt_op_image();
    kt_op_set_scenes(op, {0x122E, 0x21B6, 0x2316});
    kt_image_put(op, KT_OP_PCM, KtBytes(KT_RUN_PCM_BYTES, 0x0F));
    kt_write_file(dir + "/OP.COM", op.file);
    if (module) kt_program_twin(module, op);
    kt_write_file(dir + "/" + kt_op_glyph_file, kt_lzss_pack(kt_pattern(189 * 34, 4)));
    kt_write_file(dir + "/" + kt_op_decoder_file, kt_lzss_pack(kt_pattern(300, 1)));
    // All-zero records give each effect the offset 0, so the drums of the opening songs start no
    // effect that plays.
    kt_write_file(dir + "/" + kt_op_effect_file, kt_lzss_pack(KtBytes(256 * 6, 0)));
    KtBytes song1 = kt_lzss_pack(kt_run_opening_song(KT_RUN_SONG1_SEMITONE));
    kt_write_file(dir + "/" + kt_op_song1_file, song1);
    kt_write_file(dir + "/SONGA", song1);
    kt_write_file(dir + "/" + kt_op_song2_file, kt_lzss_pack(kt_run_opening_song(KT_RUN_SONG2_SEMITONE)));
    return op;
}

void kt_run_start_song(CpuState* cpu, const KtBytes& song) {
    cpu->ax = 0x0600;
    dos_int(cpu, 0x60);
    // Service 06h has left the buffer's address in DS:DX, so nothing may change these registers
    // before the copy is done. The caller's DS and DX are not put back.
    for (size_t i = 0; i < song.size(); i++) rt_write8(cpu, cpu->ds, (uint16_t)(cpu->dx + i), song[i]);
    cpu->ax = 0x0000;
    dos_int(cpu, 0x60);
}

void kt_run_install_drivers(CpuState* cpu, const std::string& dir) {
    struct {
        const char* name;
        const ModuleDescriptor* module;
        KtImage image;
    } drivers[] = {{"PDR.COM", &pdr_module, kt_run_pdr_image()},
                   {"PPSDRV.COM", &ppsdrv_module, kt_run_pps_image()},
                   {"PMDB2.COM", &pmdb2_module, kt_run_pmd_image()}};
    for (auto& d : drivers) {
        kt_write_file(dir + "/" + d.name, d.image.file);
        kt_program_twin(d.module, d.image);
    }
    // A second loop, so that all three files and twins are in place before the first driver runs;
    // the array's order is the order of installation.
    for (auto& d : drivers) dos_run_file(cpu, d.name, "");
}
