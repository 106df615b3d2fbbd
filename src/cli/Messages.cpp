// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Messages.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "base/TextFile.h"

namespace {

// The reason the first write to standard output failed; 0 while none has.
int OutputError = 0;

// Only the first failure on standard output is kept, for FinishOutput to report. A failed write to
// standard error has nowhere to be reported and is dropped. EIO is used when fwrite left errno at
// 0.
void WriteTo(std::FILE* stream, std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() && stream == stdout &&
        OutputError == 0)
        OutputError = errno != 0 ? errno : EIO;
}

} // namespace

void PrintMessage(std::FILE* stream, std::string_view line) {
    WriteTo(stream, ControlCharactersVisible(line) + '\n');
}

void PrintError(std::string_view message) {
    PrintMessage(stderr, "tovan: " + std::string(message));
}

void WriteOutput(std::string_view text) {
    WriteTo(stdout, text);
}

void KeepStandardStreamsOpen() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        // fcntl fails with EBADF only for a closed number, so a descriptor that is open is left
        // alone. Going up from 0, every lower number is already open, so open returns exactly this
        // one.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is this one.
        if (::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) == fd &&
            fd == STDOUT_FILENO)
            OutputError = EBADF;
    }
}

int FinishOutput(int status) {
    errno = 0;
    // errno is cleared so that a stale reason is not blamed on the flush. The ferror check below
    // catches an earlier buffered write that failed even when this flush succeeds.
    if (std::fflush(stdout) != 0 && OutputError == 0)
        OutputError = errno != 0 ? errno : EIO;
    if (std::ferror(stdout) && OutputError == 0)
        OutputError = EIO;
    if (OutputError == 0)
        return status;
    PrintError(std::string("Unable to write to standard output: ") + std::strerror(OutputError));
    return 1;
}
