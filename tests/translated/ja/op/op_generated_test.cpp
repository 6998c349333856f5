// The opening's generated differential check: every entry its listings
// hold, run against them from drawn states (tests/translated/op_generated.h).
#include "tests/translated/op_generated.h"
#include "translated/programs/programs.h"

namespace op_generated_test {

std::vector<KtGenRow> op_rows() {
    std::vector<KtGenRow> rows = kt_op_rows();
    for (const KtGenRow& r : kt_op_vsync_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_picture_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_display_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_scroll_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_text_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_file_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_scene_rows()) rows.push_back(r);
    return rows;
}

const KtGenProgram op_generated = kt_op_generated(&op_module, op_rows());
KT_GENERATED_DIFF_ON(OpGeneratedTest, op_module, op_generated);

}  // namespace op_generated_test
