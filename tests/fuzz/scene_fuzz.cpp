// Scene scripts with their pictures and cel file through the visual-scene
// overlay's scene entry in either build, far-called as the main program
// calls it, with the main program's services answered by the tests' host
// (its story services, the MAG pictures of service 58 drawn by the real
// decoder over the tests' decoder image, the files of service 59 read from
// the game folder) and the sound drivers' fakes. The overlay is the tests'
// synthetic image with the fuzzed script as the chosen scene's, entered
// through that scene's entry. The machine is set up once and kept in memory
// (the save-state snapshot); every input starts from it.
//
// Input: byte 0 the build (bit 0: the English overlay) and the scene (the
// rest of the byte mod 7), a little-endian word n and n script bytes (cut
// to the room before the next scene's script), a word m and m bytes of the
// picture "P1.MAG", the rest the cel file "C1.CEL" (the names the seeds'
// scripts use).
#include <string.h>

#include "runtime/host/snapshot.h"
#include "runtime/pc98/pc98.h"
#include "runtime/dos/files.h"
#include "tests/fuzz/fuzz.h"
#include "tests/support/kt.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_host.h"
#include "tests/support/kt_sound.h"
#include "tests/fuzz/picture_fuzz.h"
#include "tests/fuzz/scene_fuzz.h"
#include "translated/ja/magload/magload.h"
#include "translated/en/vorada/en_vorada.h"
#include "translated/ja/vorada/vorada.h"
#include "translated/programs/programs.h"

namespace {

struct SceneRig : KtProgramTest {
    using KtProgramTest::cpu;
    using KtProgramTest::game_dir;
    KtHost host;
    KtHostStory story;
    KtBytes decoder;
    // The machine as begin() left it, and the fake drivers' settings.
    uint8_t* state = nullptr;
    uint64_t length = 0;
    KtSound sound;
    CpuState saved;  // the fields that the snapshot leaves out
    void TestBody() override {}
    void begin() {
        SetUp();
        kt_int_reset();
        kt_host_install(cpu, &host, 0x1000);
        story.folder = game_dir;
        // The skip button, held from the host's 60th answer on, cuts the
        // long waits (the closing one is 300 frames) short.
        story.skip_dx.assign(60, 0);
        story.skip_dx.push_back(0x10);
        kt_host_story_services(&story);
        decoder = fuzz_picture_decoder(&magload_layout, MAGLOAD_IMAGE_END);
        kt_host_story_real_decoder(cpu, KtImage{0, decoder});
        kt_sound_install(cpu);
        pc98_settle_clocks(cpu);
        StateStream s;
        memset(&s, 0, sizeof s);
        state_serialize_machine(cpu, &s);
        if (s.error) abort();
        state = s.data;
        length = s.length;
        sound = kt_sound;
        saved = *cpu;
    }
    // Back to the machine begin() left, with nothing noted.
    void restore() {
        uint8_t* mem = cpu->mem;
        *cpu = saved;
        cpu->mem = mem;
        StateStream in;
        memset(&in, 0, sizeof in);
        in.loading = 1;
        in.data = state;
        in.length = in.capacity = length;
        if (!state_serialize_machine(cpu, &in) || in.error || in.position != in.length) abort();
        pc98_resync_after_load();
        rt_reset_polling();
        dos_files_reset();
        kt_sound = sound;
        kt_int_calls.clear();
        host.calls.clear();
        story.texts.clear();
        story.files.clear();
        story.skip_at = story.pcm_at = 0;
        // The decoder's twin alone in the module list; the overlay's joins it.
        kt_program_clear();
        kt_program_twin(&magload_module, KtImage{0, decoder});
    }
    int number = 0;
    static void scene(void* arg) {
        SceneRig* r = (SceneRig*)arg;
        kt_host_run_vorada_scene(r->cpu, r->number, 0x3000, 0x0000, 0x2800);
    }
};

SceneRig* rig;

// The next part of the input: a word's length, then that many bytes (cut to
// what is left).
KtBytes part(const uint8_t*& p, const uint8_t* end) {
    if (end - p < 2) {
        p = end;
        return {};
    }
    size_t n = (size_t)(p[0] | p[1] << 8);
    p += 2;
    if (n > (size_t)(end - p)) n = (size_t)(end - p);
    KtBytes b(p, p + n);
    p += n;
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_init();
    fuzz_watchdog(20);
    if (size < 1) return 0;
    bool english = data[0] & 1;
    int number = (data[0] >> 1) % VORADA_SCENE_COUNT;
    const VoradaBuild& build = english ? vorada_english_build : vorada_japanese_build;
    const uint8_t *p = data + 1, *end = data + size;
    KtBytes script = part(p, end);
    KtBytes picture = part(p, end);
    KtBytes cels(p, end);
    size_t room = fuzz_scene_script_room(build, number);
    if (script.size() > room) script.resize(room);
    if (!rig) {
        rig = new SceneRig;
        rig->begin();
    }
    rig->restore();
    fuzz_watch(rig->cpu);
    // A script that waits for ever (and keeps the frames coming) ends here:
    // past the longest wait (300 frames), and soon enough that such an
    // input (some 210,000 instructions a frame) stays inside libFuzzer's
    // timeout on a loaded machine.
    pc98_clock.max_frames = pc98_clock.frame_counter + 400;
    kt_write_file(rig->game_dir + "/P1.MAG", picture);
    kt_write_file(rig->game_dir + "/C1.CEL", cels);
    KtImage overlay = fuzz_scene_overlay();
    if (!script.empty()) kt_image_put(overlay, build.scene_scripts[number], script);
    rig->number = number;
    kt_host_put_overlay(rig->cpu, overlay, english ? &en_vorada_module : &vorada_module);
    fuzz_guard(SceneRig::scene, rig);
    fuzz_watch(&fuzz_cpu);
    return 0;
}
