#include <cstdio>

int main() {
    std::puts("tambro: nothing to run yet");
    return 0;
}
