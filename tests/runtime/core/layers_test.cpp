// The runtime's folders form one order: core, then pc98 (the machine), then
// dos, then host (the front end). A file includes only headers of its own
// folder and of those below it, no file below the front end includes SDL,
// and only the settings module reads the environment.
#include <gtest/gtest.h>

#include <ctype.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/kt.h"

namespace layers_test {

namespace fs = std::filesystem;

static const char* const layer_order[] = {"core", "pc98", "dos", "host"};

static int layer_rank(const std::string& folder) {
    for (int i = 0; i < 4; i++)
        if (folder == layer_order[i]) return i;
    return -1;
}

// Every fault of the tree under root (a folder holding core, pc98, dos and
// host), one line each: "file: what".
static std::vector<std::string> layer_faults(const fs::path& root) {
    std::vector<std::string> faults;
    for (const char* folder : layer_order) {
        fs::path dir = root / folder;
        if (!fs::is_directory(dir)) continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
            std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::string rel = std::string(folder) + "/" + fs::relative(e.path(), dir).generic_string();
            std::ifstream in(e.path());
            std::string line;
            while (std::getline(in, line)) {
                const std::string inc = "#include \"runtime/";
                if (line.compare(0, inc.size(), inc) == 0) {
                    std::string target = line.substr(inc.size());
                    std::string target_folder = target.substr(0, target.find('/'));
                    if (layer_rank(target_folder) > layer_rank(folder))
                        faults.push_back(rel + ": includes runtime/" + target.substr(0, target.find('"')));
                }
                if (layer_rank(folder) < layer_rank("host") && line.compare(0, 14, "#include <SDL3") == 0)
                    faults.push_back(rel + ": includes SDL");
                size_t g = line.find("getenv(");
                bool word = g != std::string::npos && (g == 0 || !(isalnum((unsigned char)line[g - 1]) || line[g - 1] == '_'));
                if (word && rel != "core/settings.cpp") faults.push_back(rel + ": calls getenv");
            }
        }
    }
    return faults;
}

static std::string joined(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& l : lines) out << l << "\n";
    return out.str();
}

TEST(RuntimeLayers, EveryFolderIncludesOnlyItselfAndThoseBelow) {
    // The checkout's path is UTF-8, which a path from char takes as the C
    // locale's bytes on Windows.
    fs::path root = fs::u8path(kt_source_dir) / "runtime";
    ASSERT_TRUE(fs::is_directory(root / "core")) << root;
    std::vector<std::string> faults = layer_faults(root);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

// The check itself, on a small tree with one fault of each kind and lines
// that are none.
TEST(RuntimeLayers, TheCheckFindsEachKindOfFault) {
    fs::path root = fs::path(kt_temp_dir()) / "layers";
    struct File {
        const char* path;
        const char* text;
    } files[] = {
        {"core/a.cpp", "#include \"runtime/core/b.h\"\n#include \"runtime/pc98/pc98.h\"\n"},
        {"pc98/b.cpp", "#include \"runtime/core/cpu.h\"\n#include \"runtime/host/host.h\"\n#include <SDL3/SDL.h>\n"},
        {"dos/c.h", "#include \"runtime/pc98/pc98.h\"\nconst char* v = getenv(\"KESTO_X\");\n"},
        {"host/d.cpp", "#include \"runtime/dos/dos.h\"\n#include <SDL3/SDL.h>\nint settings_getenv(int);\n"},
        {"core/settings.cpp", "const char* v = getenv(name);\n"},
    };
    for (const File& f : files) {
        fs::create_directories((root / f.path).parent_path());
        std::ofstream(root / f.path) << f.text;
    }
    std::vector<std::string> faults = layer_faults(root);
    std::sort(faults.begin(), faults.end());
    std::vector<std::string> want = {
        "core/a.cpp: includes runtime/pc98/pc98.h",
        "dos/c.h: calls getenv",
        "pc98/b.cpp: includes SDL",
        "pc98/b.cpp: includes runtime/host/host.h",
    };
    EXPECT_EQ(faults, want) << joined(faults);
}

}  // namespace layers_test
