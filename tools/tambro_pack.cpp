// tambro_pack <assets-dir> <out.zip>: builds the installed package.
#include <cstdio>

#include "Packer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tambro_pack <assets-dir> <out.zip>\n");
        return 2;
    }
    std::string error;
    if (!Tambro::Tools::PackFolder(argv[1], argv[2], &error)) {
        std::fprintf(stderr, "tambro_pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
