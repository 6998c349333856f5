// The generated differential check of a stage overlay (kt_generated.h): the
// overlay in the fake main program's overlay area, its far calls of the main
// program's services run natively in both runs, the services answering from
// the main program's data as the library's differential runs have them
// (enemylib_diff.h). A state draws the overlay's data (every byte no listing
// holds), the saved host registers as the main program's call leaves them,
// the camera, the player's and the records' words, the lists and the
// services' answers; DS:SI one record, ES:DI the dispatcher, BX the table,
// the other registers drawn.
#pragma once
#include <vector>

#include "tests/support/kt_generated.h"
#include "tests/translated/modules/enemylib/enemylib_diff.h"

inline KtHost& kt_stage_generated_host() {
    static KtHost host;
    return host;
}

// The services called, as the comparison sees them: their count and the
// last 64 numbers in the host's data, past the answers (many services
// answer nothing, so a wrong number would go unseen otherwise).
enum : uint16_t { KT_STAGE_SERVICE_LOG = 0x9500, KT_STAGE_SERVICE_LOG_ROWS = 64 };

inline void kt_stage_generated_start(CpuState* cpu) {
    KtHost& host = kt_stage_generated_host();
    host = KtHost();
    kt_host_install(cpu, &host);
    host.fatal_beyond_table = true;
    enemy_lib_answers(host);
    enemy_lib_routine_answers(host);
    for (int n = 0; n < KT_HOST_ENEMY_SERVICES; n++) {
        KtHostService answer = host.enemy[n];
        host.enemy[n] = [n, answer](CpuState* c) {
            if (answer) answer(c);
            const uint16_t count = kt_host_word(c, KT_STAGE_SERVICE_LOG);
            kt_host_set_word(c, (uint16_t)(KT_STAGE_SERVICE_LOG + 2 + 2 * (count % KT_STAGE_SERVICE_LOG_ROWS)),
                             (uint16_t)n);
            kt_host_set_word(c, KT_STAGE_SERVICE_LOG, (uint16_t)(count + 1));
        };
    }
}

inline void kt_stage_generated_finish(CpuState* cpu) { kt_host_uninstall(cpu); }

inline void kt_stage_generated_place(CpuState*, KtDiffRoutine* r) {
    const KtHost& host = kt_stage_generated_host();
    r->seg = host.overlay;
    r->sp = 0xFF00;
    r->native_segments = {host.load};
}

// The library's outcome actions: what the outcome table (0AA2h, types
// 0-28) holds in every overlay.
inline const uint16_t kt_stage_outcome_actions[] = {0x0ADC, 0x0AF6, 0x0B10, 0x0B2A, 0x0B44, 0x0B5D,
                                                    0x0B75, 0x0B8D, 0x0BA5, 0x0BBD, 0x0BD5, 0x0BED,
                                                    0x0C05, 0x0C1D, 0x0C36, 0x0C4E, 0x0C67};
enum : uint16_t { KT_STAGE_OUTCOME_TABLE = 0x0AA2, KT_STAGE_OUTCOME_TYPES = 29 };

inline void kt_stage_generated_data(KtImage* image, const std::vector<bool>& held, KtGenRand& rand) {
    kt_gen_draw_unheld(image->file, held, rand);
    const size_t actions = sizeof kt_stage_outcome_actions / sizeof kt_stage_outcome_actions[0];
    for (uint16_t t = 0; t < KT_STAGE_OUTCOME_TYPES; t++) {
        uint16_t a = kt_stage_outcome_actions[rand.below((uint32_t)actions)];
        image->file[KT_STAGE_OUTCOME_TABLE + 2 * t] = (uint8_t)a;
        image->file[KT_STAGE_OUTCOME_TABLE + 2 * t + 1] = (uint8_t)(a >> 8);
    }
}

inline void kt_stage_generated_state(CpuState* c, KtGenRand& rand) {
    KtHost& host = kt_stage_generated_host();
    host.calls.clear();
    const uint16_t cam_x = rand.word(), cam_y = rand.word();
    enemy_lib_saved_regs(c, host, cam_x, cam_y);
    // The main program's words the overlays read (camera, player, frame,
    // flags), the records, the lists and the services' answers.
    for (uint16_t at = 0x2900; at < 0x2B00; at++) kt_host_set_byte(c, at, rand.byte());
    // Each word of the records and lists a word or two bytes, so that a
    // byte field at either offset meets the routine's constants.
    for (uint16_t at = KT_HOST_OBJECT_TABLE; at < KT_HOST_LISTS_END; at += 2) {
        if (rand.below(2)) {
            kt_host_set_word(c, at, rand.word());
        } else {
            kt_host_set_byte(c, at, rand.byte());
            kt_host_set_byte(c, (uint16_t)(at + 1), rand.byte());
        }
    }
    for (uint16_t at = ANSWER_DL; at < PLAYER_BX + 2; at++) kt_host_set_byte(c, at, rand.byte());
    // The game's types of class 1 are below 29: the outcome table's room.
    for (int slot = 0; slot < KT_HOST_RECORDS; slot++)
        if (kt_host_rec8(c, slot, ENEMY_OBJ_CLASS) == 1 && kt_host_rec8(c, slot, ENEMY_OBJ_TYPE) >= KT_STAGE_OUTCOME_TYPES)
            kt_host_set_rec8(c, slot, ENEMY_OBJ_TYPE, (uint8_t)rand.below(KT_STAGE_OUTCOME_TYPES));
    kt_host_set_camera(c, cam_x, cam_y);
    kt_host_set_word(c, KT_STAGE_SERVICE_LOG, 0);
    c->ds = host.data;
    c->si = kt_host_record((int)rand.below(KT_HOST_RECORDS));
    c->es = host.load;
    c->di = KT_HOST_ENEMY_DISPATCH;
    c->bx = KT_HOST_OBJECT_TABLE;
    // AX a service number in half of the states: an entry at a CALL 0016h
    // takes the one that the instructions before it left.
    c->ax = rand.below(2) ? rand.word() : (uint16_t)rand.below(KT_HOST_ENEMY_SERVICES);
    c->cx = cam_x;
    c->dx = cam_y;
    c->bp = rand.word();
    // The arithmetic flags and the direction flag drawn, interrupts enabled.
    c->flags = (uint16_t)((rand.next() & 0x0CD5) | 0x0202);
    // The player close to the record in half of the states, within 40 or
    // 400 pixels each way: the routines' tests of the player's place (a band
    // of 25 or 300 rows, a reach of 7 or 28 pixels) go both ways only so.
    if (rand.below(2)) {
        const int slot = (int)((c->si - KT_HOST_OBJECT_TABLE) / KT_HOST_RECORD_BYTES);
        for (int field : {ENEMY_OBJ_X, ENEMY_OBJ_Y}) {
            const int32_t span = rand.below(2) ? 40 : 400;
            const uint16_t at = field == ENEMY_OBJ_X ? KT_HOST_PLAYER_X : KT_HOST_PLAYER_Y;
            kt_host_set_word(c, at, (uint16_t)(kt_host_rec16(c, slot, field) + (int32_t)rand.below(2 * span + 1) - span));
        }
    }
}

// The rows of the enemy library's entries, the same in every overlay: the
// host link's inner entries (0016h-0028h), each with what the instructions
// before it left: the service number pushed, AX the dispatcher's segment or
// offset being stored; a service number is one of the table's.
inline void kt_stage_service_number(CpuState* c, KtGenRand& rand) { c->ax = (uint16_t)rand.below(KT_HOST_ENEMY_SERVICES); }
// The record's field and the player's words, for the rows' setups.
inline uint16_t kt_stage_obj16(CpuState* c, int field) { return kt_host_word(c, (uint16_t)(c->si + field)); }
inline void kt_stage_set_obj16(CpuState* c, int field, uint16_t v) { kt_host_set_word(c, (uint16_t)(c->si + field), v); }
inline void kt_stage_set_obj8(CpuState* c, int field, uint8_t v) { kt_host_set_byte(c, (uint16_t)(c->si + field), v); }
// The landing push (10ADh), in half of the states: a falling object that
// lands (gravity and ground flags 1, a fall speed of 0-139) and the player
// within its reach (7 to the side, 31 above to 47 below) at a row whose low
// byte is 0, the answer DL that lets the push happen (the push's sides in
// 32 states).
inline void kt_stage_landing(CpuState* c, KtGenRand& rand) {
    if (!rand.below(2)) return;
    kt_stage_set_obj8(c, ENEMY_OBJ_GRAVITY, 1);
    kt_stage_set_obj8(c, ENEMY_OBJ_ON_GROUND, 1);
    kt_stage_set_obj8(c, ENEMY_OBJ_FALL_SPEED, (uint8_t)rand.below(140));
    const uint16_t row = (uint16_t)((1 + rand.below(254)) << 8);  // no wrap in the tests' sums
    kt_stage_set_obj16(c, ENEMY_OBJ_Y, (uint16_t)(row - (rand.below(79) - 31)));
    kt_host_set_word(c, KT_HOST_PLAYER_Y, row);
    kt_host_set_word(c, KT_HOST_PLAYER_X, (uint16_t)(kt_stage_obj16(c, ENEMY_OBJ_X) + rand.below(15) - 7));
}
// The platform's rider count (128Dh), in half of the states: a half width
// below 32 and the player within it and 2 more, standing on the top row
// (y - half height - 1) in half of those.
inline void kt_stage_on_platform(CpuState* c, KtGenRand& rand) {
    if (!rand.below(2)) return;
    const uint16_t w = (uint16_t)rand.below(32);
    kt_stage_set_obj16(c, ENEMY_OBJ_HALF_WIDTH, w);
    kt_host_set_word(c, KT_HOST_PLAYER_X, (uint16_t)(kt_stage_obj16(c, ENEMY_OBJ_X) + rand.below(2u * w + 5) - w - 2));
    const uint16_t top = (uint16_t)(kt_stage_obj16(c, ENEMY_OBJ_Y) - kt_stage_obj16(c, ENEMY_OBJ_HALF_HEIGHT) - 1);
    kt_host_set_word(c, KT_HOST_PLAYER_Y, (uint16_t)(top + (rand.below(2) ? 0 : rand.below(5) - 2)));
    // The count of frames stood on: 0-9, about its cap of 7.
    kt_stage_set_obj8(c, ENEMY_OBJ_SCRATCH, (uint8_t)rand.below(10));
}
inline std::vector<KtGenRow> kt_stage_library_rows() {
    const uint16_t service = 5;
    return {
        kt_gen_row(0x0016).with_setup(kt_stage_service_number),
        kt_gen_row(0x0017).with_pushed({service}),
        kt_gen_row(0x001B).with_pushed({service}).with_setup([](CpuState* c, KtGenRand&) {
            c->ax = kt_stage_generated_host().load;
        }),
        kt_gen_row(0x001F).with_pushed({service}),
        kt_gen_row(0x0023).with_pushed({service}).with_setup([](CpuState* c, KtGenRand&) {
            c->ax = KT_HOST_ENEMY_DISPATCH;
        }),
        kt_gen_row(0x0027).with_pushed({service}),
        kt_gen_row(0x0028).with_setup(kt_stage_service_number),
        // Inside the marked walk's spawn: the record's type byte pushed.
        kt_gen_row(0x012C).with_pushed({0x0085}),
        kt_gen_row(0x0136).with_pushed({0x0005}),
        // Inside the slot number: AX = SI, the record (a quotient of more
        // than 255 is a divide error the machine does not model).
        kt_gen_row(0x0375).with_setup([](CpuState* c, KtGenRand&) { c->ax = c->si; }),
        // The jump back into the search of the reserving spawn: its saved
        // BX SI AX CX DX and the count CX on the stack.
        kt_gen_row(0x0402).with_pushed({0x0011, 0x0022, 0x0033, 0x0044, 0x0055, 0x0018}),
        // Inside the record's set-up, after ES = DS and CX = 64 (and at
        // 0413h DI = SI, AX = 0): the clearing REP STOSW of the record.
        kt_gen_row(0x040F).with_setup([](CpuState* c, KtGenRand&) {
            c->es = c->ds;
            c->cx = 64;
        }),
        kt_gen_row(0x0413).with_setup([](CpuState* c, KtGenRand&) {
            c->es = c->ds;
            c->cx = 64;
            c->di = c->si;
            c->ax = 0;
        }),
        kt_gen_row(0x10AD).with_states(32).with_setup(kt_stage_landing),
        kt_gen_row(0x128D).with_setup(kt_stage_on_platform),
        // The offset path on its first frame (it is placed then) in half of
        // the states.
        kt_gen_row(0x1593).with_setup([](CpuState* c, KtGenRand& rand) {
            if (rand.below(2)) kt_stage_set_obj16(c, ENEMY_OBJ_FRAME, 1);
        }),
        // Inside the player's contact test: its saved DI.
        kt_gen_row(0x1700).with_pushed({0x0066}),
        // The effect's service call of two outcomes, BX and DX pushed (the
        // kit finds the frame): AX the number that MOV AX,12 before it left,
        // here any of the table's.
        kt_gen_row(0x0B6F).with_setup(kt_stage_service_number),
        kt_gen_row(0x0B87).with_setup(kt_stage_service_number),
    };
}
// The raiders' attack and curve shot (the library's routines at each
// overlay's offsets): the frame word on the frames they test, the attack's
// frame 6 in half of the states, the shot's first frame in half of them
// (it aims then), else one of its first 33.
inline void kt_stage_frame(CpuState* c, uint16_t v) { kt_host_set_word(c, (uint16_t)(c->si + ENEMY_OBJ_FRAME), v); }
inline std::vector<KtGenRow> kt_stage_raiders_rows(uint16_t attack, uint16_t curve_shot) {
    return {
        kt_gen_row(attack).with_states(32).with_setup([](CpuState* c, KtGenRand& rand) {
            kt_stage_frame(c, (uint16_t)(rand.below(2) ? 6 : rand.below(12)));
            // In half of the states the player within 40 to the side and
            // within 60 up or down or 61 to 300 below: each of the four
            // attacks.
            if (rand.below(2)) {
                const int slot = (int)((c->si - KT_HOST_OBJECT_TABLE) / KT_HOST_RECORD_BYTES);
                kt_host_set_word(c, KT_HOST_PLAYER_X, (uint16_t)(kt_host_rec16(c, slot, ENEMY_OBJ_X) + rand.below(81) - 40));
                kt_host_set_word(c, KT_HOST_PLAYER_Y, (uint16_t)(kt_host_rec16(c, slot, ENEMY_OBJ_Y) + (rand.below(2) ? rand.below(121) - 60 : rand.below(240) + 61)));
            }
        }),
        kt_gen_row(curve_shot).with_states(32).with_setup([](CpuState* c, KtGenRand& rand) {
            kt_stage_frame(c, (uint16_t)(rand.below(2) ? 1 : rand.below(33)));
        }),
    };
}
// The library's rows and the overlay's own.
inline std::vector<KtGenRow> kt_stage_rows(std::vector<KtGenRow> own) {
    std::vector<KtGenRow> rows = kt_stage_library_rows();
    rows.insert(rows.end(), own.begin(), own.end());
    return rows;
}

// The overlay's generated check with its table of rows.
inline KtGenProgram kt_stage_generated(const ModuleDescriptor* module, std::vector<KtGenRow> rows) {
    KtGenProgram p;
    p.module = module;
    p.rows = std::move(rows);
    p.image_bytes = KT_ENEMY_IMAGE_BYTES;
    p.start = kt_stage_generated_start;
    p.finish = kt_stage_generated_finish;
    p.place = kt_stage_generated_place;
    p.state = kt_stage_generated_state;
    p.data = kt_stage_generated_data;
    return p;
}
