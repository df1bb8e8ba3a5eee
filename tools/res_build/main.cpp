// Build-time tool: turns the language text form into the scrambled language file.
//   res_build <pelmoro.txt> <pelmoro.res>
// Uses the program's own builder and additionally insists on strictly ascending text
// numbers, since the lookup could not find texts after an out-of-order number.
#include <cstdio>
#include <exception>

#include "app/restxt.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: res_build <pelmoro.txt> <pelmoro.res>\n");
        return 2;
    }
    try {
        app::res_build_file(argv[1], argv[2], true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "res_build: %s\n", e.what());
        return 1;
    }
    return 0;
}
