// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both syncs in WriteFileAtomic go through this pointer; it starts as fsync, and SetSyncCall can
// swap it.
TSyncCall SyncCall = ::fsync;

// A save's temporary file: this prefix, then the six letters or digits mkstemp puts in.
constexpr std::string_view kTempPrefix = ".tovan-";
// Six, because mkstemp needs the template to end in exactly six X characters.
constexpr std::size_t kTempRandomLength = 6;

// Only names of exactly prefix plus six ASCII letters or digits match, the shape mkstemp's
// template produces, so other dot files in the folder are never removed.
bool IsTempFileName(std::string_view name) {
    if (name.size() != kTempPrefix.size() + kTempRandomLength || !name.starts_with(kTempPrefix))
        return false;
    return std::all_of(name.begin() + kTempPrefix.size(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

std::string SystemReason(int err) {
    return std::strerror(err);
}

// Owns one descriptor and closes it when destroyed; copying is deleted so only one owner can close
// it, and Release hands the descriptor out and leaves -1 so the destructor skips it.
class TFd {
public:
    explicit TFd(int fd) : FFd(fd) {}
    ~TFd() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    int Release() {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }

private:
    int FFd;
};

// Windows-1252 bytes 0x80..0x9F; 0 marks the five undefined ones, kept as their C1 code point.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// ASCII passes through; 0x80..0x9F map through the table except where it holds 0; every other byte
// is its own code point, so 0xE9 becomes U+00E9, the two bytes C3 A9.
void AppendWindows1252(std::string& out, std::string_view bytes) {
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0 && kCp1252High[c - 0x80] != 0)
            AppendUtf8(out, kCp1252High[c - 0x80]);
        else
            AppendUtf8(out, c);
    }
}

// Why a file of this type cannot be read or replaced as a data file; empty for a regular file.
std::string NotRegularReason(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    // A directory gets the system's EISDIR text; FIFOs, devices and sockets get the generic
    // reason.
    return S_ISDIR(mode) ? SystemReason(EISDIR) : "not a regular file";
}

// The umask, read without setting it: setting it to learn it would race with any other thread
// creating a file meanwhile. Linux shows it in /proc since 4.7; older kernels take the race.
mode_t CurrentUmask() {
    const TFd fd(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    if (fd.Get() >= 0) {
        char buffer[4096];
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer - 1);
        if (n > 0) {
            buffer[n] = '\0';
            // line + 7 skips the seven characters "\nUmask:"; strtoul skips the tab after them and
            // reads the value in base 8.
            if (const char* line = std::strstr(buffer, "\nUmask:"))
                return static_cast<mode_t>(std::strtoul(line + 7, nullptr, 8) & 0777);
        }
    }
    // Fallback where the status file has no Umask line: set the mask and restore it at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Writes every byte; 0, or the errno of the failure.
int WriteAll(int fd, std::string_view contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        // write may store fewer bytes than asked, so the loop goes on from where it stopped; an
        // interrupted call is retried.
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

bool IsControlCharacter(char c) {
    // Bytes below 0x20 and DEL only; bytes from 0x80 up are never control characters here, so
    // multibyte UTF-8 passes untouched.
    return static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
}

// The first CR or LF from `from` on, or npos. Not find_first_of("\r\n"), which calls memchr
// once for every byte of the text.
std::size_t FindLineBreak(std::string_view text, std::size_t from) {
    const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    const auto it =
        std::find_if(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), isBreak);
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

std::string_view WithoutByteOrderMark(std::string_view bytes) {
    // Only the UTF-8 byte order mark is stripped.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return bytes;
}

// Line by line: one stray byte must not turn the rest of the file into mojibake. CR and LF
// never occur inside a character of either encoding, so the cuts are safe.
std::string DecodeMixedLines(std::string_view bytes) {
    std::string out;
    // A quarter more room, because re-encoded Windows-1252 bytes grow to two or three bytes each.
    out.reserve(bytes.size() + bytes.size() / 4);
    while (!bytes.empty()) {
        const auto end = std::min(FindLineBreak(bytes, 0), bytes.size());
        const std::string_view line = bytes.substr(0, end);
        // Each line is judged on its own: valid UTF-8 is kept as it is, anything else is read as
        // Windows-1252.
        if (IsValidUtf8(line))
            out.append(line);
        else
            AppendWindows1252(out, line);
        // next skips the whole run of CR and LF bytes, so empty lines travel with the break and
        // are copied unchanged.
        const auto next = bytes.find_first_not_of("\r\n", end);
        out.append(bytes.substr(end, next == std::string_view::npos ? next : next - end));
        bytes.remove_prefix(next == std::string_view::npos ? bytes.size() : next);
    }
    return out;
}

} // namespace

// Encodes one code point as 1 to 4 bytes by its size; for example U+20AC gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Returns how many bytes it consumed, at least 1, so a caller always moves on; valid tells whether
// they formed one character. text must not be empty, since byte 0 is read unchecked.
std::size_t DecodeUtf8(std::string_view text, bool& valid, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    valid = false;
    std::size_t length = 0;
    // Only the second byte's range differs by lead byte; every later byte must lie in 0x80..0xBF.
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    if (lead < 0x80) {
        valid = true;
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        // A stray continuation byte, C0, C1 or F5..FF is one invalid byte.
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        // A sequence cut short by the end of the text consumes only the bytes that are present.
        if (i >= text.size())
            return i;
        const unsigned char b = byte(i);
        if (i == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF))
            return i;
        // Each continuation byte adds its low six bits to the code point.
        codePoint = codePoint << 6 | (b & 0x3Fu);
    }
    valid = true;
    return length;
}

// Empty text counts as valid.
bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Most text is ASCII: a byte at a time without the decoder.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        bool valid = false;
        char32_t codePoint = 0;
        i += DecodeUtf8(bytes.substr(i), valid, codePoint);
        if (!valid)
            return false;
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    AppendWindows1252(out, bytes);
    return out;
}

// what() reads "message: reason", and both parts are also kept apart.
TFileError::TFileError(std::string message, std::string reason)
    : std::runtime_error(message + ": " + reason), FMessage(std::move(message)),
      FReason(std::move(reason)) {}

// A folder that is both sticky and writable by others counts as shared; there a link is followed
// only if it belongs to the user or to the folder's owner. Anywhere else every link is followed.
bool MayFollowLink(uid_t linkOwner, mode_t folderMode, uid_t folderOwner, uid_t user) {
    const bool shared = (folderMode & S_ISVTX) != 0 && (folderMode & S_IWOTH) != 0;
    return !shared || linkOwner == user || linkOwner == folderOwner;
}

// Walks a chain of symbolic links for up to 40 hops and returns the first path that is not a link
// or cannot be examined, so a save replaces the file a link points to and keeps the link.
std::string SaveTarget(const std::string& fileName) {
    std::string current = fileName;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        const auto slash = current.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string(".")
                                   : slash == 0               ? std::string("/")
                                                              : current.substr(0, slash);
        struct stat folderSt {};
        // If the folder cannot be stat'ed, the ownership check is skipped for this hop.
        if (::stat(folder.c_str(), &folderSt) == 0 &&
            !MayFollowLink(st.st_uid, folderSt.st_mode, folderSt.st_uid, ::geteuid()))
            throw TFileError("Unable to write to " + fileName,
                             SystemReason(EACCES) + " (" + current +
                                 " is another user's link in a shared folder)");
        // One byte more than the link's size, which is the length of its target.
        std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0)
            return current;
        target.resize(static_cast<std::size_t>(n));
        // A relative target is taken from the link's own folder; when the path holds no slash, the
        // relative target already refers to the current folder.
        if (!target.empty() && target[0] != '/' && slash != std::string::npos)
            target = current.substr(0, slash + 1) + target;
        current = target;
    }
    // After 40 hops the last path reached is returned as it stands.
    return current;
}

bool FileExists(const std::string& fileName) {
    struct stat st {};
    // lstat, so a dangling link counts as existing.
    return ::lstat(fileName.c_str(), &st) == 0;
}

void RemoveFile(const std::string& fileName) {
    // A missing file, or a path that runs through something that is not a folder, is not an error.
    if (::unlink(fileName.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR)
        throw TFileError("Unable to delete " + fileName, std::strerror(errno));
}

void CreateFolders(const std::string& folder) {
    // Each folder from the top down: the first that is missing is followed only by missing ones.
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string name = folder.substr(0, end);
        struct stat st {};
        // An existing path is passed over; a missing one is made, and EEXIST from mkdir is
        // accepted since another process may have made it in between; any other failure throws.
        if (!name.empty() && ::stat(name.c_str(), &st) != 0 &&
            (errno != ENOENT || (::mkdir(name.c_str(), 0777) != 0 && errno != EEXIST)))
            throw TFileError("Unable to create " + folder, SystemReason(errno));
        if (end == std::string::npos)
            break;
    }
    struct stat st {};
    // The final check reports an existing path that is not a folder as EEXIST.
    const int err = ::stat(folder.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : EEXIST;
    if (err != 0)
        throw TFileError("Unable to create " + folder, SystemReason(err));
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    // stat follows links, so a link and its target count as the same file.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string ReadFileBytes(const std::string& fileName) {
    const auto fail = [&](const std::string& reason) {
        throw TFileError("Unable to read " + fileName, reason);
    };
    // Not blocking: a FIFO without a writer must not hang the program before fstat refuses it.
    TFd fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        const int err = errno;
        struct stat st {};
        // A dangling link gets its own reason instead of the plain "no such file".
        if (err == ENOENT && ::lstat(fileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            fail("symbolic link to a missing file");
        fail(SystemReason(err));
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        fail(SystemReason(errno));
    // Devices, FIFOs and folders are refused by the open descriptor's type, after the non-blocking
    // open.
    if (const std::string reason = NotRegularReason(st.st_mode); !reason.empty())
        fail(reason);
    // Read straight into the string, one byte more than the size so that the end shows at the
    // second read; a file that grows meanwhile is still read whole.
    std::string data(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        // The buffer doubles whenever it fills, so a file that grew since fstat is still read to
        // its end.
        if (used == data.size())
            data.resize(2 * data.size());
        const ssize_t n = ::read(fd.Get(), data.data() + used, data.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(SystemReason(errno));
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    data.resize(used);
    return data;
}

std::string DecodeText(std::string_view bytes) {
    bytes = WithoutByteOrderMark(bytes);
    // A wholly valid text is kept as one piece; only a mixed text is decoded line by line.
    return IsValidUtf8(bytes) ? std::string(bytes) : DecodeMixedLines(bytes);
}

std::string ReadTextFile(const std::string& fileName) {
    std::string bytes = ReadFileBytes(fileName);
    const std::string_view text = WithoutByteOrderMark(bytes);
    if (!IsValidUtf8(text))
        return DecodeMixedLines(text);
    // Most files are UTF-8 already: they keep their buffer instead of a copy.
    bytes.erase(0, bytes.size() - text.size());
    return bytes;
}

// Returns the line from `from` without its break; *after is where the next line starts, with CRLF
// counted as one break and a lone CR or LF also as one.
std::string_view TLineReader::Next(std::size_t from, std::size_t* after) const {
    const std::size_t end = std::min(FindLineBreak(FText, from), FText.size());
    std::size_t next = end;
    if (next < FText.size())
        next += FText.compare(next, 2, "\r\n") == 0 ? 2 : 1;
    if (after != nullptr)
        *after = next;
    return FText.substr(from, end - from);
}

std::string_view BeforeEndMark(std::string_view text) {
    // Everything before the first 0x1A byte, or the whole text when there is none.
    return text.substr(0, text.find('\x1A'));
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (TLineReader reader(BeforeEndMark(text)); !reader.AtEnd();)
        lines.push_back(reader.Take());
    return lines;
}

// true when there is no mark or only blanks and line breaks follow it; otherwise the text keeps
// only the whole lines before the mark's line and false is returned: "a\nb\x1Ac" becomes "a\n".
bool CutAtEndMark(std::string_view& text) {
    const auto mark = text.find('\x1A');
    if (mark == std::string_view::npos ||
        text.find_first_not_of(" \t\r\n", mark + 1) == std::string_view::npos)
        return true;
    // The line that holds the mark is not whole.
    const auto lineEnd = text.find_last_of("\r\n", mark);
    text = text.substr(0, lineEnd == std::string_view::npos ? 0 : lineEnd + 1);
    return false;
}

// Plain loops: through a function pointer, as std::any_of takes it, the test is a call per byte
// where the code is built for size, and --print scans every name of the database.
bool HasControlCharacter(std::string_view text) {
    for (const char c : text)
        if (IsControlCharacter(c))
            return true;
    return false;
}

std::string ControlCharactersToBlanks(std::string text) {
    for (char& c : text)
        if (IsControlCharacter(c))
            c = ' ';
    return text;
}

std::string ControlCharactersVisible(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Control bytes, and the two-byte UTF-8 forms C2 80..C2 9F of U+0080..U+009F, become
        // kReplacementCharacter; all other bytes are copied.
        if (IsControlCharacter(text[i])) {
            out.append(kReplacementCharacter);
        } else if (c == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80) {
            out.append(kReplacementCharacter); // U+0080..U+009F
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void WriteFileAtomic(const std::string& fileName, std::string_view contents) {
    const std::string target = SaveTarget(fileName);
    const auto failWith = [&](const std::string& reason) {
        throw TFileError("Unable to write to " + fileName, reason);
    };
    const auto fail = [&](int err) { failWith(SystemReason(err)); };

    const auto slash = target.rfind('/');
    const std::string dir =
        slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    // The temporary file sits in the target's folder so that the rename stays inside one file
    // system; with no slash both live in the current folder, and dir "." is synced.
    std::string tmpName = (slash == std::string::npos ? std::string() : dir) +
                          std::string(kTempPrefix) + std::string(kTempRandomLength, 'X');

    mode_t mode = 0666;
    struct stat st {};
    // When stat fails, errno is ENOENT for a new file, which goes ahead; any other errno stops the
    // save.
    const bool existed = ::stat(target.c_str(), &st) == 0;
    // A link loop, a directory, a FIFO or a device is not replaced by a file.
    if (!existed && errno != ENOENT)
        fail(errno);
    if (existed && !NotRegularReason(st.st_mode).empty())
        failWith(NotRegularReason(st.st_mode));
    if (existed) {
        // An existing file's permission bits, setuid, setgid and sticky included, carry over to
        // the replacement.
        mode = st.st_mode & 07777;
        // A file we may not write stays as it is, even where the folder would allow a rename.
        if (::access(target.c_str(), W_OK) != 0)
            fail(errno);
    } else {
        // A new file gets what a plain open with 0666 would give; mkstemp makes the file 0600, so
        // the fchmod below sets the wanted mode.
        mode = 0666 & ~CurrentUmask();
    }

    TFd fd(::mkstemp(tmpName.data()));
    if (fd.Get() < 0)
        fail(errno);
    // Held until the rename: RemoveStaleTempFiles leaves the file of a running save alone.
    ::flock(fd.Get(), LOCK_EX);
    const auto cleanup = [&](int err) {
        ::unlink(tmpName.c_str());
        fail(err);
    };
    if (const int err = WriteAll(fd.Get(), contents); err != 0)
        cleanup(err);
    // Mode and data reach the disk before the rename makes the new file visible, so a crash leaves
    // either the old file or the complete new one.
    if (::fchmod(fd.Get(), mode) != 0 || SyncCall(fd.Get()) != 0)
        cleanup(errno);
    if (::close(fd.Release()) != 0)
        cleanup(errno);
    // rename replaces the target in one step; on any failure up to here the temporary file is
    // unlinked before the error is thrown.
    if (::rename(tmpName.c_str(), target.c_str()) != 0)
        cleanup(errno);
    // Make the rename itself durable.
    TFd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A failing folder sync is not reported; the data itself is already written.
    if (dirFd.Get() >= 0)
        SyncCall(dirFd.Get());
}

void WriteToOpenFile(int fd, const std::string& name, std::string_view contents) {
    if (const int err = WriteAll(fd, contents); err != 0)
        throw TFileError("Unable to write to " + name, SystemReason(err));
}

void WriteErrorLine(std::string_view text) {
    std::string line(text);
    line += '\n';
    // The write's result is dropped.
    WriteAll(STDERR_FILENO, line);
}

void WriteIntoPlace(const std::string& fileName, std::string_view contents) {
    // Non-blocking, so a FIFO with no reader fails at once instead of hanging; blocking mode is
    // restored before writing.
    const TFd fd(
        ::open(SaveTarget(fileName).c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    const int flags = fd.Get() < 0 ? -1 : ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw TFileError("Unable to write to " + fileName, SystemReason(errno));
    // A regular file is replaced whole (WriteFileAtomic), never written over in place.
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || S_ISREG(st.st_mode))
        throw TFileError("Unable to write to " + fileName, "not a FIFO or device");
    WriteToOpenFile(fd.Get(), fileName, contents);
}

// Returns the previous call so the caller can put it back.
TSyncCall SetSyncCall(TSyncCall sync) {
    const TSyncCall previous = SyncCall;
    SyncCall = sync;
    return previous;
}

std::size_t RemoveStaleTempFiles(const std::string& folder) {
    const std::string dirName = folder.empty() ? std::string(".") : folder;
    DIR* dir = ::opendir(dirName.c_str());
    if (dir == nullptr)
        return 0;
    // A duplicate of the listing's descriptor, so openat and unlinkat still have the folder after
    // closedir.
    const TFd dirFd(::dup(::dirfd(dir)));
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(dir))
        if (IsTempFileName(entry->d_name))
            candidates.emplace_back(entry->d_name);
    ::closedir(dir);
    std::size_t removed = 0;
    for (const std::string& name : candidates) {
        const TFd fd(::openat(dirFd.Get(), name.c_str(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat st {};
        // Only regular files owned by this user are removed, opened without following links, and
        // only if an exclusive lock is free; a running save holds that lock, so its file is
        // skipped.
        if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (::unlinkat(dirFd.Get(), name.c_str(), 0) == 0)
            ++removed;
    }
    return removed;
}

// Counts bytes that are not continuation bytes: characters, not display columns.
std::size_t Utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

// Moves `chars` characters on from `from`, stopping at the end of the text; a `from` past the end
// is clamped.
std::size_t Utf8Skip(std::string_view text, std::size_t from, std::size_t chars) {
    std::size_t i = std::min(from, text.size());
    for (; chars > 0 && i < text.size(); --chars) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

// At most maxChars characters, the ellipsis counted as one: "abcdef" with 3 gives "ab…", while
// "abc" with 3 comes back whole.
std::string CutWithEllipsis(std::string_view text, std::size_t maxChars) {
    if (maxChars == 0)
        return {};
    const std::size_t end = Utf8Skip(text, 0, maxChars);
    if (end == text.size())
        return std::string(text);
    return std::string(text.substr(0, Utf8Skip(text, 0, maxChars - 1))) + "\xE2\x80\xA6";
}

std::string PadRight(std::string text, std::size_t width) {
    const std::size_t length = Utf8Length(text);
    // A longer text is returned as it is, never cut.
    if (length < width)
        text.append(width - length, ' ');
    return text;
}

// Replaces left to right without overlap and never scans inserted text again: "aaa" with "aa"→"b"
// gives "ba". An empty `from` returns the text unchanged.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty())
        return text;
    std::string out;
    std::size_t start = 0;
    for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, start)) {
        out.append(text, start, pos - start);
        out.append(to);
        start = pos + from.size();
    }
    // start is still 0 only when nothing matched, since a match moves it past a non-empty `from`.
    if (start == 0)
        return text;
    out.append(text, start, std::string::npos);
    return out;
}

// Only ASCII A..Z are lowered; all other bytes, UTF-8 included, are left as they are.
std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}
