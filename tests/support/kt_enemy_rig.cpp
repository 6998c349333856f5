// The stage overlays' test rigs.
#include "tests/support/kt_enemy_rig.h"

#include <string.h>

#include <algorithm>

// Places a synthetic stage overlay in a simulated host's memory, runs translated routines in it
// and checks the object records, service calls and polling points they leave. A fixture names its
// overlay first; place() then copies the image into memory and sets the registers, and only after
// that can a routine be called. The schedule tests fill types and lists into the image before
// placing it through ready(), while the stage tests place it during set-up and work on one
// object's record. All of them share the same host object, whose scripted answers and call log
// carry the data between routine and check.
void KtEnemyTest::SetUp() {
    KtProgramTest::SetUp();
    kt_host_install(cpu, &host);
}

// Undoes SetUp in reverse order, so the host is taken off the CPU while the base fixture is still
// up.
void KtEnemyTest::TearDown() {
    kt_host_uninstall(cpu);
    KtProgramTest::TearDown();
}

// Always replaces the image, so types or lists written into the earlier one are gone. The twin is
// dropped only when the descriptor differs; naming the same module again keeps it, and place()
// then decides whether it can be reused.
void KtEnemyTest::overlay(const char* name, const ModuleDescriptor* module) {
    im = kt_enemy_image(name);
    if (module != real && twin) {
        kt_program_clear();
        // With the pointer null, the next place() has to build a new twin instead of reinstating
        // one from the cleared program.
        twin = nullptr;
    }
    real = module;
}

// Writes to the overlay's memory, not to the image object, so it has to run after the image is
// copied in. The camera words come from the host's own data and therefore keep a position set
// before place().
void KtEnemyTest::save_regs() {
    set_image16(ENEMY_HOST_DI, KT_HOST_ENEMY_DISPATCH);
    set_image16(ENEMY_HOST_ES, host.load);
    set_image16(ENEMY_HOST_BX, KT_HOST_OBJECT_TABLE);
    set_image16(ENEMY_HOST_DS, host.data);
    set_image16(ENEMY_HOST_CX, kt_host_word(cpu, KT_HOST_CAMERA_X));
    set_image16(ENEMY_HOST_DX, kt_host_word(cpu, KT_HOST_CAMERA_Y));
}

// Can be called repeatedly to get back to an unrun overlay. Without a chosen overlay it records a
// failure and returns with CPU and memory untouched; the test itself goes on.
void KtEnemyTest::place() {
    if (!real || !im.layout) {
        ADD_FAILURE() << "no overlay chosen: the fixture names it through overlay()";
        return;
    }
    // A new twin only when the signed bytes or the descriptor changed.
    if (!twin || twin_real != real || memcmp(twin_head, im.image.file.data(), 32) != 0) {
        kt_host_put_overlay(cpu, im.image, real);
        twin = host.overlay_module;
        twin_real = real;
        // Remembers the 32 bytes this twin was made for. A later image that differs only beyond
        // them takes the other branch, where copying the bytes is enough.
        memcpy(twin_head, im.image.file.data(), 32);
    } else {
        // Copying the whole file again wipes what an earlier run wrote into the overlay, including
        // its saved registers, which is why save_regs() comes last.
        kt_poke_bytes(*cpu, kt_lin(host.overlay, 0), im.image.file);
        host.overlay_module = twin;
    }
    cpu->cs = host.overlay;
    // Read after the branch above, since both of its arms settle which twin the host holds.
    cpu->module = host.overlay_module;
    cpu->load_seg = host.overlay;
    cpu->ds = host.data;
    cpu->ss = host.stack_seg;
    cpu->sp = host.stack_top;
    cpu->es = host.load;
    cpu->di = KT_HOST_ENEMY_DISPATCH;
    cpu->bx = KT_HOST_OBJECT_TABLE;
    cpu->flags = 0x0202;
    save_regs();
}

// The bytes count up from 11h to 28h in field order, and words are written high byte first: 1A19h
// is stored as 19h, 1Ah on a little-endian machine. A field copied from the wrong offset or with
// its bytes swapped thus shows up as a wrong value.
KtEnemyType kt_distinct_type() {
    KtEnemyType t;
    t.cls = 0x11, t.strength = 0x12, t.gravity = 0x13, t.map_collision = 0x14, t.flags = 0x15;
    t.contact = 0x16, t.group = 0x17, t.off_screen = 0x18, t.half_width = 0x1A19;
    t.half_height = 0x1C1B, t.speed_x = 0x1D, t.speed_y = 0x1E, t.behaviour_24 = 0x1F;
    t.always_run = 0x20, t.behaviour_30 = 0x21, t.anim_set = 0x22, t.aux = 0x2423;
    t.exit = 0x2625, t.tick = 0x2827;
    return t;
}

// Class, strength and group are all derived from t, so a record tells which type it came from: t =
// 3 gives 03h, 43h and 53h.
KtEnemyType kt_late_type(int t, uint8_t anim_set) {
    KtEnemyType d{};
    d.cls = (uint8_t)t, d.strength = (uint8_t)(0x40 + t), d.gravity = 1, d.group = (uint8_t)(0x50 + t);
    d.half_width = 6, d.half_height = 7, d.speed_x = 9, d.anim_set = anim_set;
    d.aux = d.exit = d.tick = 0x1090;
    return d;
}

const ModuleDescriptor* kt_stage_module(const char* name) {
    for (const ModuleDescriptor* m : kt_stage_overlays)
        if (strcmp(m->name, name) == 0) return m;
    // The failure does not stop the test, so a real descriptor is still returned and callers can
    // read its name without a null check.
    ADD_FAILURE() << name << " is no stage overlay";
    return &enemy1_module;
}

void KtEnemySchedule::SetUp() {
    KtEnemyTest::SetUp();
    // Reads the name through `real`, so the fixture's constructor must already have called
    // overlay(). Naming the same module again gives each test a fresh image.
    stage(real->name, real);
}

void KtEnemySchedule::stage(const char* name, const ModuleDescriptor* module) {
    overlay(name, module);
    for (int t = 0; t < 10; t++) {
        KtEnemyType ty = kt_distinct_type();
        // The ten types are otherwise alike, so the class byte, equal to the index, is what tells
        // them apart in a spawned record.
        ty.cls = (uint8_t)t;
        ty.off_screen = 0;
        kt_enemy_type(im, t, ty);
    }
    // Reads `section` when the service is called, so a test can switch sections after set-up
    // without installing a new answer.
    host.enemy[17] = [this](CpuState* c) { rt_set_lo(&c->dx, section); };
    for (int n : {27, 31, 38, 44}) host.enemy[n] = kt_host_answer_dl(0);
}

// Changes only the image object; call it before ready(), which copies the image into memory.
uint16_t KtEnemySchedule::lists(int s, const std::vector<KtEnemySpawn>& marked,
                                const std::vector<KtEnemySpawn>& serial) {
    return kt_enemy_section(im, s, marked, serial);
}

// The camera is set after place(), because copying the image overwrites the saved camera words.
// Records and call log are emptied last, so what a test finds there comes from its own run.
void KtEnemySchedule::ready(uint16_t cam_x, uint16_t cam_y) {
    place();
    camera(cam_x, cam_y);
    kt_host_clear_records(cpu);
    host.calls.clear();
}

std::vector<int> KtEnemySchedule::used_slots() {
    std::vector<int> out;
    for (int s = 0; s < KT_HOST_RECORDS; s++)
        if (kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE)) out.push_back(s);
    return out;
}

void KtEnemyStage::SetUp() {
    KtEnemyTest::SetUp();
    // Must come before fresh(), whose field writes go to the slot held in `obj`.
    obj = SLOT;
    place();
    fresh();
}

void KtEnemyStage::fresh(uint16_t px, uint16_t py) {
    kt_host_clear_records(cpu);
    set8(ENEMY_OBJ_IN_USE, 1);
    set8(ENEMY_OBJ_PARENT, 0xFF);
    set8(ENEMY_OBJ_CARRIED, 0xFF);
    set16(ENEMY_OBJ_X, OX);
    set16(ENEMY_OBJ_Y, OY);
    set8(ENEMY_OBJ_DIRECTION, 64);
    // Speed 8 makes a step of 8 x 2000h = 10000h, exactly one pixel with no fraction left over.
    set8(ENEMY_OBJ_SPEED_X, 8);
    set8(ENEMY_OBJ_SPEED_Y, 4);
    host.calls.clear();
    // Clears every scripted answer, so script_draws() and other answers belong after fresh(). The
    // player is set below this line because it is itself the answer to service 0.
    for (auto& s : host.enemy) s = nullptr;
    player(px, py);
}

void KtEnemyStage::script_draws(const std::vector<uint8_t>& answers) {
    draws = answers;
    drawn = 0;
    host.enemy[23] = [this](CpuState* c) {
        // The index stops at the last answer while `drawn` keeps counting: answers {5, 9} give 5,
        // 9, 9 over three calls, and `drawn` ends at 3. The empty case is tested first, as size()
        // - 1 would wrap around.
        uint8_t v = draws.empty() ? 0 : draws[std::min(drawn, draws.size() - 1)];
        drawn++;
        rt_set_lo(&c->dx, v);
    };
}

std::vector<int> KtEnemyStage::slots_of_type(uint8_t type) {
    std::vector<int> out;
    for (int s = 0; s < KT_HOST_RECORDS; s++)
        if (s != SLOT && kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) && kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE) == type)
            out.push_back(s);
    return out;
}

std::vector<uint16_t> KtEnemyStage::effects() {
    std::vector<uint16_t> out;
    for (const KtHostCall& c : kt_host_calls_of(12)) {
        // These are positions in the recorded words, not x86 register numbers, where BX is 3 and
        // DX is 2.
        enum { BX = 1, DX = 3 };  // words of KtRegs, in CpuState order
        EXPECT_EQ(c.regs.w[DX] >> 8, 0) << "DH of effect " << c.regs.w[BX];
        out.push_back(c.regs.w[BX]);
    }
    return out;
}

void KtEnemyStage::player(uint16_t px, uint16_t py) {
    // The position is captured by value; moving the player takes another call of player().
    host.enemy[0] = [px, py](CpuState* c) { c->cx = px, c->dx = py, c->bx = 0x8000; };
}

// Bit 100h of the key selects a word write and the low byte is the offset: W(32) is 120h and
// writes a word at +32. Values are cut to the field's width, so -1 becomes FFh or FFFFh.
void KtEnemyStage::put(const KtFields& fields) {
    for (const auto& f : fields) {
        if (f.first & KT_STAGE_WORD)
            set16(f.first & 0xFF, (uint16_t)f.second);
        else
            set8(f.first, (uint8_t)f.second);
    }
}

// The recorder has to exist before the far call so that it covers the whole run. Each key holds
// the segment in its high half and the offset in its low half; only offsets of the overlay from
// `stage_code` up are kept, and with the default of 0 that is the entire overlay segment.
std::vector<uint16_t> KtEnemyStage::call_polled(TranslatedFn fn) {
    KtPollRecorder rec;
    far(fn);
    std::vector<uint16_t> out;
    // The stage's own code: the library's loops and the main program's
    // object loop lie elsewhere.
    for (const KtPoll& p : kt_polls())
        if ((p.key >> 16) == host.overlay && (uint16_t)p.key >= stage_code) out.push_back((uint16_t)p.key);
    return out;
}

void KtEnemyStage::expect(const KtFields& after, const std::vector<uint16_t>& services, uint16_t end_jump,
                          const std::vector<uint16_t>& polls) {
    // The expected value is masked to the field's width, so a table may write -1 for FFh or FFFFh
    // just as put() accepts it.
    for (const auto& f : after)
        EXPECT_EQ(field(f.first), f.second & ((f.first & KT_STAGE_WORD) ? 0xFFFF : 0xFF))
            << "field +" << (f.first & 0xFF);
    // The whole list is compared, so a missing, extra or reordered service call fails the case.
    EXPECT_EQ(kt_host_numbers(), services);
    if (end_jump)
        EXPECT_EQ(polls, std::vector<uint16_t>{end_jump});
    else
        EXPECT_TRUE(polls.empty());
}

bool operator==(const KtStageRecord& a, const KtStageRecord& b) {
    return a.slot == b.slot && a.type == b.type && a.parent == b.parent && a.x == b.x && a.y == b.y &&
           a.direction == b.direction && a.carried == b.carried;
}

std::ostream& operator<<(std::ostream& o, const KtStageRecord& s) {
    // The byte fields are cast to int because a stream would print a uint8_t as a character.
    return o << "{slot " << s.slot << " type " << (int)s.type << " parent " << (int)s.parent << " at " << s.x
             << "," << s.y << " dir " << (int)s.direction << " carried " << (int)s.carried << "}";
}

KtStageRecord kt_stage_record(CpuState* cpu, int slot) {
    // The values are matched to the members by position, so their order must follow the
    // declaration of KtStageRecord; swapping type and parent would still compile.
    return {slot,
            kt_host_rec8(cpu, slot, ENEMY_OBJ_TYPE),
            kt_host_rec8(cpu, slot, ENEMY_OBJ_PARENT),
            kt_host_rec16(cpu, slot, ENEMY_OBJ_X),
            kt_host_rec16(cpu, slot, ENEMY_OBJ_Y),
            kt_host_rec8(cpu, slot, ENEMY_OBJ_DIRECTION),
            kt_host_rec8(cpu, slot, ENEMY_OBJ_CARRIED)};
}
