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

inline void kt_stage_generated_state(CpuState* c, KtGenRand& rand) {
    KtHost& host = kt_stage_generated_host();
    host.calls.clear();
    const uint16_t o = host.overlay;
    const uint16_t cam_x = rand.word(), cam_y = rand.word();
    kt_poke16(*c, kt_lin(o, ENEMY_HOST_DI), KT_HOST_ENEMY_DISPATCH);
    kt_poke16(*c, kt_lin(o, ENEMY_HOST_ES), host.load);
    kt_poke16(*c, kt_lin(o, ENEMY_HOST_BX), KT_HOST_OBJECT_TABLE);
    kt_poke16(*c, kt_lin(o, ENEMY_HOST_DS), host.data);
    kt_poke16(*c, kt_lin(o, ENEMY_HOST_CX), cam_x);
    kt_poke16(*c, kt_lin(o, ENEMY_HOST_DX), cam_y);
    kt_poke16(*c, kt_lin(o, ENEMY_HOST_POINTER), KT_HOST_ENEMY_DISPATCH);
    kt_poke16(*c, kt_lin(o, ENEMY_HOST_POINTER_SEG), host.load);
    // The main program's words the overlays read (camera, player, frame,
    // flags), the records, the lists and the services' answers.
    for (uint16_t at = 0x2900; at < 0x2B00; at++) kt_host_set_byte(c, at, rand.byte());
    for (uint16_t at = KT_HOST_OBJECT_TABLE; at < KT_HOST_LISTS_END; at++) kt_host_set_byte(c, at, rand.byte());
    for (uint16_t at = ANSWER_DL; at < PLAYER_BX + 2; at++) kt_host_set_byte(c, at, rand.byte());
    kt_host_set_camera(c, cam_x, cam_y);
    kt_host_set_word(c, KT_STAGE_SERVICE_LOG, 0);
    c->ds = host.data;
    c->si = kt_host_record((int)rand.below(KT_HOST_RECORDS));
    c->es = host.load;
    c->di = KT_HOST_ENEMY_DISPATCH;
    c->bx = KT_HOST_OBJECT_TABLE;
    c->ax = rand.word();
    c->cx = cam_x;
    c->dx = cam_y;
    c->bp = rand.word();
    c->flags = (uint16_t)((rand.next() & 0x08D5) | 0x0202);
}

// The rows of the enemy library's entries, the same in every overlay: the
// host link's inner entries (0016h-0028h), each with what the instructions
// before it left: the service number pushed, AX the dispatcher's segment or
// offset being stored; a service number is one of the table's.
inline void kt_stage_service_number(CpuState* c, KtGenRand& rand) { c->ax = (uint16_t)rand.below(KT_HOST_ENEMY_SERVICES); }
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
        // The jump back into the search of the reserving spawn: its saved
        // BX SI AX CX DX and the count CX on the stack.
        kt_gen_row(0x0402).with_pushed({0x0011, 0x0022, 0x0033, 0x0044, 0x0055, 0x0018}),
        // Inside the player's contact test: its saved DI.
        kt_gen_row(0x1700).with_pushed({0x0066}),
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
    return p;
}
