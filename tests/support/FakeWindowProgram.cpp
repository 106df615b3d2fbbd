// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for tovan-window in the command's tests: tells which program ran and the argv[0]
// it was handed.
#include <climits>
#include <cstdio>
#include <unistd.h>

int main(int, char** argv) {
    char self[PATH_MAX] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::printf("window=%s\nargv0=%s\n", n > 0 ? self : "?", argv[0]);
    return 0;
}
