#include <cstdio>

int main() {
    std::puts("Tessaly: every library is built; the program has no window yet.");
    return 0;
}
