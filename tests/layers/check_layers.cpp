// Walks the source tree and reports every include that crosses a layer arrow, with file,
// line and rule. Exit 1 when there is one, so ctest fails.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "layer_rules.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    // A usage mistake exits with 2, which keeps it apart from the 1 that means a crossing was
    // found.
    if (argc != 2) {
        std::cerr << "usage: check_layers SOURCE_ROOT\n";
        return 2;
    }
    const fs::path root = argv[1];
    std::vector<std::string> files;
    for (const char* top : {"app", "art", "bench", "engine", "game", "scenes", "sdk", "tests"}) {
        // A top folder that is absent is passed over, because opening a directory iterator on it
        // would throw.
        if (!fs::is_directory(root / top)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            const auto ext = e.path().extension();
            // Paths are kept relative to the root and with forward slashes, since the layer is
            // read from the text before the first '/'.
            if (e.is_regular_file() && (ext == ".h" || ext == ".cpp"))
                files.push_back(fs::relative(e.path(), root).generic_string());
        }
    }
    // Directory iteration has no fixed order, so sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    int crossings = 0;
    std::size_t checked = 0;
    for (const std::string& f : files) {
        std::ifstream in(root / f);
        std::stringstream text;
        text << in.rdbuf();
        for (const layers::Include& inc : layers::includes_of(text.str())) {
            ++checked;
            // The relative path f is handed over, not root / f, or the first folder would no
            // longer name the layer.
            if (auto rule = layers::crossing(f, inc.target, inc.angled)) {
                std::cout << f << ":" << inc.line << ": includes " << (inc.angled ? '<' : '"') << inc.target
                          << (inc.angled ? '>' : '"') << ": " << *rule << "\n";
                ++crossings;
            }
        }
    }
    std::cout << files.size() << " files, " << checked << " includes, " << crossings << " crossing a layer arrow\n";
    return crossings == 0 ? 0 : 1;
}
