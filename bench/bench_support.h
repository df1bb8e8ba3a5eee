#pragma once
// What several benchmarks set up: the shipped language texts, built from the text form into
// a temporary folder and loaded (the table then stays in use whatever folder is current).
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/restxt.h"

namespace bench {

inline void load_shipped_texts() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("pelmoro_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    app::res_build_file(std::string(PELMORO_SOURCE_DIR) + "/data/pelmoro.txt",
                        (dir / "pelmoro.res").string(), true);
    const fs::path here = fs::current_path();
    fs::current_path(dir);
    app::res_txt_reset();
    app::res_txt(1520); // any text that exists: the first lookup loads the table
    fs::current_path(here);
    fs::remove_all(dir);
}

} // namespace bench
