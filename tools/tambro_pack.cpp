// tambro_pack <assets-dir> <out.zip> [<extra-dir>...]: builds the installed
// package from assets/ and what the build adds.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/pack/Packer.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tambro_pack <assets-dir> <out.zip> [<extra-dir>...]\n");
        return 2;
    }
    std::vector<std::string> dirs{argv[1]};
    for (int i = 3; i < argc; ++i) dirs.push_back(argv[i]);
    std::string error;
    if (!Tambro::Tools::PackFolders(dirs, argv[2], &error)) {
        std::fprintf(stderr, "tambro_pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
