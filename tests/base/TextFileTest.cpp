// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// DecodeText works line by line, and CR LF, lone CR and lone LF all bound a line. A line whose
// bytes are all well-formed UTF-8 is kept as it is. A line with even one bad byte is read wholly
// as Windows-1252 and re-encoded as UTF-8, while its neighbours keep their UTF-8. A leading
// byte-order mark is dropped in both cases. Overlong forms, surrogates, code points past U+10FFFF
// and a sequence cut off at the end all count as bad.
TEST(DecodeTextTest, KeepsUtf8AndReadsAnythingElseAsWindows1252) {
    struct TCase {
        const char* Label;
        std::string Bytes;
        std::string Text;
    } const cases[] = {
        {"ASCII", "plain", "plain"},
        {"UTF-8 kept", "Jos\xC3\xA9", "Jos\xC3\xA9"},
        {"4-byte UTF-8 kept", "\xF0\x9F\x8E\x82 cake", "\xF0\x9F\x8E\x82 cake"},
        {"byte-order mark dropped", "\xEF\xBB\xBFJos\xC3\xA9", "Jos\xC3\xA9"},
        {"1252 letter", "Jos\xE9", "Jos\xC3\xA9"},
        {"1252 euro", "\x80", "\xE2\x82\xAC"},
        {"1252 curly quotes", "\x93hi\x94", "\xE2\x80\x9Chi\xE2\x80\x9D"},
        {"1252 undefined byte kept as C1", "\x81", "\xC2\x81"},
        {"1252 no-break space", "\xA0", "\xC2\xA0"},
        {"one bad byte makes its whole line 1252", "\xC3\xA9 \xE9", "\xC3\x83\xC2\xA9 \xC3\xA9"},
        {"other lines keep their UTF-8", "Zo\xC3\xAB\r\nJos\xE9\r\n\xC3\xA9",
         "Zo\xC3\xAB\r\nJos\xC3\xA9\r\n\xC3\xA9"},
        {"each line end kind cuts", "\xE9\n\xC3\xA9\r\xE9\n\n\xC3\xA9",
         "\xC3\xA9\n\xC3\xA9\r\xC3\xA9\n\n\xC3\xA9"},
        {"byte-order mark dropped before a 1252 line", "\xEF\xBB\xBF\xE9\r\n", "\xC3\xA9\r\n"},
        {"overlong form is no UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"surrogate is no UTF-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"cut sequence at the end", "a\xE2\x82", "a\xC3\xA2\xE2\x80\x9A"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(DecodeText(c.Bytes), c.Text);
    }
}

// A file's bytes come whole, beyond a 64 KiB read and beyond the size the system gives for it,
// and decoded as DecodeText decodes them.
TEST(ReadTextFileTest, ReadsTheWholeFileAndDecodesIt) {
    // All rows reuse t.txt in one folder, so each row's Write has to replace the previous row's
    // bytes.
    TTempDir dir;
    // 70000 bytes is more than one 64 KiB read of 65536 bytes, so the reader must loop. The
    // two-byte character after them lies past that boundary, so a single read would lose it.
    const std::string big = std::string(70000, 'x') + "\xC3\xA9";
    const struct {
        const char* Label;
        std::string Bytes;
        std::string Text;
    } cases[] = {
        {"empty", "", ""},
        {"UTF-8", "Jos\xC3\xA9\r\n", "Jos\xC3\xA9\r\n"},
        {"byte-order mark dropped", "\xEF\xBB\xBFJos\xC3\xA9", "Jos\xC3\xA9"},
        {"only a byte-order mark", "\xEF\xBB\xBF", ""},
        {"1252 line", "a\r\nJos\xE9\r\n", "a\r\nJos\xC3\xA9\r\n"},
        {"byte-order mark before a 1252 line", "\xEF\xBB\xBF\xE9", "\xC3\xA9"},
        {"larger than one read", big, big},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        dir.Write("t.txt", c.Bytes);
        // ReadFileBytes must hand back the raw bytes, byte-order mark included. Only ReadTextFile
        // drops the mark and decodes.
        EXPECT_EQ(ReadFileBytes(dir.File("t.txt")), c.Bytes);
        EXPECT_EQ(ReadTextFile(dir.File("t.txt")), c.Text);
    }
    // The kernel's files say they are empty and are not.
    const std::string status = ReadFileBytes("/proc/self/status");
    // rfind with a start of 0 tests whether the text begins with "Name:". The next check, for a
    // field further down, shows the read went past the zero size that stat reports for files under
    // /proc.
    EXPECT_EQ(status.rfind("Name:", 0), 0u);
    EXPECT_NE(status.find("\nnonvoluntary_ctxt_switches:"), std::string::npos) << status;
}

// Every CR LF, lone CR or lone LF ends a line. A CR LF pair counts once, but LF CR and CR CR LF
// count as two ends with an empty line between. A final line end adds no empty line after it. Text
// without a final line end still gives its last line. A Ctrl-Z byte ends the text, but characters
// before it on its own line are kept. "\x1A" and "a" are written as two literals because a hex
// escape takes every hex digit that follows it.
TEST(SplitLinesTest, EndsLinesAtCrLfCrOrLfAndStopsAtCtrlZ) {
    using TLines = std::vector<std::string_view>;
    struct TCase {
        const char* Label;
        std::string_view Text;
        TLines Lines;
    } const cases[] = {
        {"empty text", "", {}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"no final line end", "a\r\nlast", {"a", "last"}},
        {"empty lines kept", "a\r\n\r\n\r\nb", {"a", "", "", "b"}},
        {"empty line between LFs", "a\n\nb", {"a", "", "b"}},
        {"empty line between CRs", "a\r\rb", {"a", "", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF is two line ends", "a\r\r\nb", {"a", "", "b"}},
        {"one empty line", "\r\n", {""}},
        {"Ctrl-Z ends the text", "a\r\nb\x1A\r\nhidden\r\n", {"a", "b"}},
        {"Ctrl-Z at the start",
         "\x1A"
         "a",
         {}},
        {"blanks kept", " a \r\n", {" a "}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(SplitLines(c.Text), c.Lines);
    }
}

// CutAtEndMark looks for the first Ctrl-Z. When there is none, or only blanks, tabs, CRs and LFs
// follow it, it returns true and leaves the text whole, mark included. Otherwise it returns false
// and shortens the text to the lines that end before the mark, dropping the whole line that holds
// the mark. For "a\rb\032c" only "a\r" is kept. \032 is the same byte in octal, which stops a hex
// escape from taking the "c". The NUL row gives its length of 5 explicitly, so the literal does
// not end at the NUL.
TEST(CutAtEndMarkTest, OnlyBlanksAndLineEndsMayFollowCtrlZ) {
    struct TCase {
        const char* Label;
        std::string Text;
        bool Whole;
        std::string Kept;
    } const cases[] = {
        {"no mark", "a\r\nb", true, "a\r\nb"},
        {"mark at the end", "a\r\nb\r\n\x1A", true, "a\r\nb\r\n\x1A"},
        {"mark after the last line", "a\x1A", true, "a\x1A"},
        {"then CR LF, blanks and a tab", "a\r\n\x1A\r\n \t\n\r", true, "a\r\n\x1A\r\n \t\n\r"},
        {"only a mark", "\x1A", true, "\x1A"},

        {"then a line", "a\r\n\x1A\r\nb\r\n", false, "a\r\n"},
        {"then a second mark", "a\r\n\x1A\x1A", false, "a\r\n"},
        {"then NUL", std::string("a\n\x1A\n\0", 5), false, "a\n"},
        {"inside a line", "a\r\nb\032c\r\nd", false, "a\r\n"},
        {"inside a line after a lone CR", "a\rb\032c", false, "a\r"},
        {"inside the first line", "b\032c", false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // CutAtEndMark shortens this view in place, so the result is read back from text while
        // c.Text itself stays whole.
        std::string_view text = c.Text;
        EXPECT_EQ(CutAtEndMark(text), c.Whole);
        EXPECT_EQ(text, c.Kept);
    }
}

// Blanked: what a stored title becomes. Visible: what the terminal output shows, where C1
// controls (CSI, OSC) are replaced as well.
TEST(ControlCharacterTest, FindsBlanksAndShowsControls) {
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    // Has asks whether the text holds a C0 control or DEL. Blanked turns each such byte into one
    // blank, so CR LF becomes two blanks. Visible turns each such byte, and each two-byte C1
    // character, into one U+FFFD. C1 characters count for Visible only, not for Has or Blanked. A
    // lone lead byte with no valid continuation is left alone and does not swallow the character
    // after it.
    struct TCase {
        const char* Label;
        std::string Text;
        bool Has;
        std::string Blanked;
        std::string Visible;
    } const cases[] = {
        {"plain", "Anna Smit", false, "Anna Smit", "Anna Smit"},
        {"empty", "", false, "", ""},
        {"accents and 4-byte characters", "Zo\xC3\xAB \xF0\x9F\x8E\x82", false,
         "Zo\xC3\xAB \xF0\x9F\x8E\x82", "Zo\xC3\xAB \xF0\x9F\x8E\x82"},
        {"C1 character U+0085", "a\xC2\x85", false, "a\xC2\x85", "a" + r},
        {"C1 CSI U+009B",
         "\xC2\x9B"
         "2J",
         false,
         "\xC2\x9B"
         "2J",
         r + "2J"},
        {"no-break space U+00A0 is no control", "\xC2\xA0", false, "\xC2\xA0", "\xC2\xA0"},
        {"a lone 0xC2 keeps the next character",
         "\xC2"
         "A\xC2",
         false,
         "\xC2"
         "A\xC2",
         "\xC2"
         "A\xC2"},
        {"blank and tilde", " ~", false, " ~", " ~"},

        {"line break", "a\nb", true, "a b", "a" + r + "b"},
        {"CR LF", "a\r\nb", true, "a  b", "a" + r + r + "b"},
        {"tab", "\ta", true, " a", r + "a"},
        {"NUL", std::string("a\0b", 3), true, "a b", "a" + r + "b"},
        {"Ctrl-Z", "a\x1A", true, "a ", "a" + r},
        {"escape sequence", "\x1B]0;title\x07", true, " ]0;title ", r + "]0;title" + r},
        {"unit separator", "\x1F", true, " ", r},
        {"DEL", "\x7F", true, " ", r},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(HasControlCharacter(c.Text), c.Has);
        EXPECT_EQ(ControlCharactersToBlanks(c.Text), c.Blanked);
        EXPECT_EQ(ControlCharactersVisible(c.Text), c.Visible);
        // Each control, whether one byte or two, becomes exactly one replacement character, so the
        // character count of the visible text matches the original's.
        EXPECT_EQ(Utf8Length(ControlCharactersVisible(c.Text)), Utf8Length(c.Text));
    }
}

// The one decoder: what --print escapes and what a file is read as hinge on where it stops.
TEST(Utf8DecoderTest, ReadsWellFormedSequencesAndStopsAtTheFirstBadByte) {
    // Length is how many bytes DecodeUtf8 consumes. A well-formed sequence is taken whole. A lead
    // byte whose next byte makes the sequence overlong, a surrogate or larger than U+10FFFF
    // consumes 1 byte. A sequence that starts well but is cut short, or is broken by ASCII,
    // consumes the 2 good bytes before the fault.
    struct TCase {
        const char* Label;
        std::string Bytes;
        std::size_t Length;
        bool Valid;
        char32_t CodePoint;
    };
    const TCase cases[] = {
        {"ASCII", "a!", 1, true, U'a'},
        {"two bytes", "\xC3\xA9x", 2, true, U'\u00E9'},
        {"three bytes", "\xE2\x82\xAC", 3, true, U'\u20AC'},
        {"four bytes", "\xF0\x9F\x8E\x82", 4, true, U'\U0001F382'},
        {"largest code point", "\xF4\x8F\xBF\xBF", 4, true, U'\U0010FFFF'},
        {"overlong two bytes", "\xC0\x80", 1, false, 0},
        {"overlong three bytes", "\xE0\x80\x80", 1, false, 0},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", 1, false, 0},
        {"surrogate", "\xED\xA0\x80", 1, false, 0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 1, false, 0},
        {"lone continuation byte",
         "\x80"
         "a",
         1, false, 0},
        {"cut short", "\xE2\x82", 2, false, 0},
        {"ASCII inside a sequence",
         "\xE2\x82"
         "a",
         2, false, 0},
        {"Windows-1252 e acute", "\xE9t\xE9", 1, false, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // valid starts as the opposite of the expected result, so the test proves that DecodeUtf8
        // sets it and does not just leave the caller's value.
        bool valid = !c.Valid;
        char32_t codePoint = 0;
        EXPECT_EQ(DecodeUtf8(c.Bytes, valid, codePoint), c.Length);
        EXPECT_EQ(valid, c.Valid);
        if (c.Valid) {
            EXPECT_EQ(codePoint, c.CodePoint);
        }
        // The consumed prefix is placed after ASCII text and must get the same verdict from
        // IsValidUtf8. A valid prefix is one whole sequence, and an invalid one still holds the
        // byte that made DecodeUtf8 stop.
        EXPECT_EQ(IsValidUtf8("ok " + c.Bytes.substr(0, c.Length)), c.Valid);
    }
}

// Lengths count characters: the 4-byte cake and the 2-byte e count as one each, so "a" + cake +
// "b" + cake is 4.
TEST(TextWidthTest, CountsCharactersNotBytes) {
    const std::string cake = "\xF0\x9F\x8E\x82"; // one 4-byte character
    const std::string e = "\xC3\xA9";
    EXPECT_EQ(Utf8Length(""), 0u);
    EXPECT_EQ(Utf8Length("abc"), 3u);
    EXPECT_EQ(Utf8Length("Jos" + e), 4u);
    EXPECT_EQ(Utf8Length(cake), 1u);
    EXPECT_EQ(Utf8Length("a" + cake + "b" + cake), 4u);

    // PadRight adds blanks up to the character count and does not cut. cake is 1 wide, so 2 blanks
    // bring it to 3, while "abcdef" stays whole at width 3.
    EXPECT_EQ(PadRight(cake, 3), cake + "  ");
    EXPECT_EQ(PadRight("Jos" + e, 6), "Jos" + e + "  ");
    EXPECT_EQ(PadRight(cake + cake, 2), cake + cake);
    EXPECT_EQ(PadRight("abcdef", 3), "abcdef");

    // Utf8Skip(text, start, n) gives the byte offset after skipping n characters from byte start.
    // From 0, 'a' (1 byte) plus cake (4 bytes) gives 5. From 1 only the cake is skipped, also
    // giving 5. A count or start past the end stops at the size, 2 for "ab".
    EXPECT_EQ(Utf8Skip("a" + cake + "b", 0, 2), 5u);
    EXPECT_EQ(Utf8Skip("a" + cake + "b", 1, 1), 5u);
    EXPECT_EQ(Utf8Skip("ab", 0, 5), 2u);
    EXPECT_EQ(Utf8Skip("ab", 7, 1), 2u);

    const std::string dots = "\xE2\x80\xA6";
    // Text within the width is kept whole. Longer text keeps width minus 1 characters plus the
    // 3-byte, one-wide dots, so "abcd" at 3 gives "ab" plus dots. Width 1 leaves only the dots and
    // width 0 leaves nothing.
    EXPECT_EQ(CutWithEllipsis("abc", 3), "abc");
    EXPECT_EQ(CutWithEllipsis("abcd", 3), "ab" + dots);
    // Width counts characters, not bytes: e and cake take 2 and 4 bytes but one column each, so 3
    // keeps e, cake and the dots.
    EXPECT_EQ(CutWithEllipsis(e + cake + e + e, 3), e + cake + dots);
    EXPECT_EQ(CutWithEllipsis("abc", 1), dots);
    EXPECT_EQ(CutWithEllipsis("abc", 0), "");
}

// ReplaceAll scans from the left and resumes after each match. So "aaa" with "aa" replaces only
// the first pair, giving "ba". Matching is case-sensitive, and an empty pattern leaves the text
// unchanged.
TEST(ReplaceAllTest, ReplacesEveryOccurrenceOnceFromTheLeft) {
    EXPECT_EQ(ReplaceAll("%a% and %a%", "%a%", "x"), "x and x");
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    // A replacement holding the pattern is not scanned again.
    EXPECT_EQ(ReplaceAll("%n%", "%n%", "%n%%n%"), "%n%%n%");
    EXPECT_EQ(ReplaceAll("%N%", "%n%", "x"), "%N%");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

// Each test gets its own Dir. OtherFiles lets the tests prove that no temporary file was left
// beside the saved one.
class WriteFileAtomicTest : public ::testing::Test {
protected:
    // Names in the folder other than `keep`: a failed or finished save leaves no temporary file.
    std::vector<std::string> OtherFiles(const std::vector<std::string>& keep) const {
        std::vector<std::string> others;
        // Only the folder's top level is listed: a subfolder such as real counts as one name, and
        // its contents are not checked.
        for (const auto& entry : fs::directory_iterator(Dir.Path())) {
            const std::string name = entry.path().filename().string();
            if (std::find(keep.begin(), keep.end(), name) == keep.end())
                others.push_back(name);
        }
        return others;
    }

    static mode_t Mode(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        // 07777 keeps the permission bits plus the set-user-ID, set-group-ID and sticky bits, so a
        // mode such as 02660 compares whole. The file type bits are dropped.
        return st.st_mode & 07777;
    }

    TTempDir Dir;
};

// The second save replaces a file made 0640 and must keep that mode, not the one a new file would
// get.
TEST_F(WriteFileAtomicTest, CreatesAndReplacesKeepingPermissions) {
    WriteFileAtomic(Dir.File("a.ini"), "first\r\n");
    EXPECT_EQ(Dir.Read("a.ini"), "first\r\n");

    ASSERT_EQ(::chmod(Dir.File("a.ini").c_str(), 0640), 0);
    WriteFileAtomic(Dir.File("a.ini"), "second");
    EXPECT_EQ(Dir.Read("a.ini"), "second");
    EXPECT_EQ(Mode(Dir.File("a.ini")), 0640u);
    EXPECT_EQ(OtherFiles({"a.ini"}), std::vector<std::string>{});
}

// A new file gets 0666 minus the umask bits: umask 027 gives 0666 & ~027 = 0640. A file that
// already exists keeps its own mode, set-group-ID included, whatever the umask.
TEST_F(WriteFileAtomicTest, NewFileTakesItsModeFromTheUmaskAndAnOldFileKeepsIts) {
    struct TCase {
        const char* Label;
        mode_t Umask;
        std::optional<mode_t> OldMode; // none: the file is new
        mode_t Mode;
    } const cases[] = {
        {"new file, umask 027", 027, {}, 0640},
        {"new file, umask 022", 022, {}, 0644},
        {"new file, umask 077", 077, {}, 0600},
        {"new file, umask 0", 0, {}, 0666},
        {"old file keeps a mode the umask would narrow", 077, 0664, 0664},
        {"old file keeps its set-group-ID bit", 022, 02660, 02660},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // The file is unlinked first so each new-file row really creates one.
        const std::string name = Dir.File("a.ini");
        ::unlink(name.c_str());
        if (c.OldMode) {
            Dir.Write("a.ini", "old");
            ASSERT_EQ(::chmod(name.c_str(), *c.OldMode), 0);
        }
        const mode_t before = ::umask(c.Umask);
        // The umask belongs to the whole process. A failed save is turned into a test failure
        // here, so the umask is restored before Mode is checked and before the next row runs.
        try {
            WriteFileAtomic(name, "new");
        } catch (const TFileError& e) {
            ADD_FAILURE() << e.what();
        }
        ::umask(before);
        EXPECT_EQ(Mode(name), c.Mode);
    }
}

// What each sync call of a save saw: the kind of file it synced, that file's bytes, and what
// the saved name held at that moment.
struct TSyncSeen {
    // True when the synced descriptor was a folder.
    bool Folder;
    // The synced file's bytes at that moment; empty for a folder.
    std::string Bytes;
    // What SyncWatchedName held during the sync, or "<missing>".
    std::string NameHeld;
    // The defaulted comparison lets a whole vector of records be checked with one EXPECT_EQ.
    bool operator==(const TSyncSeen&) const = default;
};
// The sync hooks receive only a descriptor, so what they watch, record and fail with is kept in
// these globals.
std::string SyncWatchedName;
std::vector<TSyncSeen> SyncsSeen;
int SyncFailure = 0; // errno to fail every sync with; 0 syncs for real

// Marks an absent name apart from an empty file.
std::string BytesOrMissing(const std::string& name) {
    return FileExists(name) ? ReadFileBytes(name) : "<missing>";
}

// Installed through SetSyncCall in place of the real sync. It records what the descriptor is and,
// for a regular file, its bytes read by pread at offset 0, which leaves the save's file position
// alone. It then fails with SyncFailure, or syncs for real.
int RecordingSync(int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    TSyncSeen seen{S_ISDIR(st.st_mode), {}, BytesOrMissing(SyncWatchedName)};
    if (S_ISREG(st.st_mode)) {
        seen.Bytes.resize(static_cast<std::size_t>(st.st_size));
        // The buffer is sized from st_size, then cut to what pread returned. A failed pread
        // returns -1 and is clamped to 0 bytes.
        seen.Bytes.resize(static_cast<std::size_t>(
            std::max<ssize_t>(0, ::pread(fd, seen.Bytes.data(), seen.Bytes.size(), 0))));
    }
    SyncsSeen.push_back(seen);
    if (SyncFailure != 0) {
        errno = SyncFailure;
        return -1;
    }
    return ::fsync(fd);
}

// Installs RecordingSync and resets the globals for one scope. The destructor puts the previous
// hook back even when the scope ends by an exception. Copying is deleted, so the restore happens
// only once.
class SyncRecorder {
public:
    explicit SyncRecorder(std::string name, int failure = 0)
        : FPrevious(SetSyncCall(RecordingSync)) {
        SyncWatchedName = std::move(name);
        SyncsSeen.clear();
        SyncFailure = failure;
    }
    ~SyncRecorder() { SetSyncCall(FPrevious); }
    SyncRecorder(const SyncRecorder&) = delete;
    SyncRecorder& operator=(const SyncRecorder&) = delete;

private:
    TSyncCall FPrevious;
};

// gtest uses this to print TSyncSeen records in failure messages.
void PrintTo(const TSyncSeen& s, std::ostream* os) {
    *os << (s.Folder ? "{folder" : "{file \"" + s.Bytes + "\"") << ", name held \"" << s.NameHeld
        << "\"}";
}

// The save must make exactly two syncs. The first is of the new file, already holding "new", while
// the name still holds "old", so the data is synced before the rename. The second is of the
// folder, once the name holds "new", so the rename itself is synced.
TEST_F(WriteFileAtomicTest, SyncsTheNewFileBeforeTheRenameAndTheFolderAfter) {
    Dir.Write("a.ini", "old");
    {
        // The recorder's scope ends before the check, so the real sync is back while SyncsSeen
        // keeps the records.
        SyncRecorder recorder(Dir.File("a.ini"));
        WriteFileAtomic(Dir.File("a.ini"), "new");
    }
    EXPECT_EQ(SyncsSeen, (std::vector<TSyncSeen>{{false, "new", "old"}, {true, "", "new"}}));

    // A sync the disk refuses is a failed save, not a quiet success.
    {
        // Every sync now fails with EIO. The save must throw with the system's text for it, keep
        // the earlier "new" and remove its temporary file.
        SyncRecorder recorder(Dir.File("a.ini"), EIO);
        try {
            WriteFileAtomic(Dir.File("a.ini"), "newer");
            ADD_FAILURE() << "no error";
        } catch (const TFileError& e) {
            EXPECT_EQ(e.Reason(), "Input/output error");
        }
    }
    EXPECT_EQ(Dir.Read("a.ini"), "new");
    EXPECT_EQ(OtherFiles({"a.ini"}), std::vector<std::string>{});
}

// The sync before the rename puts a folder where the file was: the rename then fails.
int SyncThenBlockTheName(int fd) {
    struct stat st {};
    // Only the sync of the regular file, the one before the rename, swaps the target for a folder.
    // Returning 0 lets the save go on to a rename that fails with EISDIR.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        ::unlink(SyncWatchedName.c_str());
        ::mkdir(SyncWatchedName.c_str(), 0700);
    }
    return 0;
}

TEST_F(WriteFileAtomicTest, FailedRenameLeavesNoTemporaryFile) {
    Dir.Write("a.ini", "old");
    SyncWatchedName = Dir.File("a.ini");
    // The previous hook is restored by hand after the catch, since no recorder scope is used here.
    const TSyncCall previous = SetSyncCall(SyncThenBlockTheName);
    try {
        WriteFileAtomic(Dir.File("a.ini"), "new");
        ADD_FAILURE() << "no error";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.Reason(), "Is a directory");
    }
    SetSyncCall(previous);
    EXPECT_TRUE(fs::is_directory(Dir.File("a.ini")));
    EXPECT_EQ(OtherFiles({"a.ini"}), std::vector<std::string>{});
}

// A link is followed where the kernel would follow it in the user's place.
TEST(MayFollowLinkTest, RefusesOtherUsersLinksInSharedStickyFolders) {
    // The rows expect a refusal exactly when the folder is both sticky and world-writable and the
    // link belongs to neither the user nor the folder's owner. Root gets no exception: Eve's link
    // in /tmp is refused for root too.
    constexpr uid_t kRoot = 0, kAlice = 1000, kEve = 1001;
    const struct {
        const char* Label;
        uid_t LinkOwner;
        mode_t FolderMode;
        uid_t FolderOwner;
        uid_t User;
        bool Follow;
    } cases[] = {
        {"Eve's link in /tmp, for Alice", kEve, S_IFDIR | 01777, kRoot, kAlice, false},
        {"Eve's link in /tmp, for root", kEve, S_IFDIR | 01777, kRoot, kRoot, false},
        {"Alice's own link in /tmp", kAlice, S_IFDIR | 01777, kRoot, kAlice, true},
        {"the folder owner's link in /tmp", kRoot, S_IFDIR | 01777, kRoot, kAlice, true},
        {"Eve's link in Eve's shared folder", kEve, S_IFDIR | 01777, kEve, kAlice, true},
        {"world-writable, not sticky", kEve, S_IFDIR | 0777, kRoot, kAlice, true},
        {"sticky, not world-writable", kEve, S_IFDIR | 01775, kRoot, kAlice, true},
        {"Eve's link in Eve's home", kEve, S_IFDIR | 0755, kEve, kAlice, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MayFollowLink(c.LinkOwner, c.FolderMode, c.FolderOwner, c.User), c.Follow)
            << c.Label;
}

TEST_F(WriteFileAtomicTest, APlantedLinkInASharedFolderIsNotFollowed) {
    // Changing a link's owner to another user takes root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can plant a link of another user";
    fs::create_directory(Dir.File("shared"));
    ASSERT_EQ(::chmod(Dir.File("shared").c_str(), 01777), 0);
    Dir.Write("precious", "root's file");
    const std::string link = Dir.File("shared/x.ics");
    fs::create_symlink(Dir.File("precious"), link);
    // The link now belongs to uid 65534 inside a 01777 folder. The save must be refused with a
    // reason that names the link, leaving the target's bytes and the link itself untouched.
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    try {
        WriteFileAtomic(link, "calendar");
        ADD_FAILURE() << "followed";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.Reason(),
                  "Permission denied (" + link + " is another user's link in a shared folder)");
    }
    EXPECT_EQ(Dir.Read("precious"), "root's file");
    EXPECT_TRUE(fs::is_symlink(link));

    // The user's own link there is followed, as the shell's > would.
    ASSERT_EQ(::lchown(link.c_str(), 0, 0), 0);
    WriteFileAtomic(link, "calendar");
    EXPECT_EQ(Dir.Read("precious"), "calendar");
}

TEST_F(WriteFileAtomicTest, WritesThroughASymbolicLinkAndKeepsTheLink) {
    fs::create_directory(Dir.File("real"));
    Dir.Write("real/data.ini", "old");
    ASSERT_EQ(::chmod(Dir.File("real/data.ini").c_str(), 0600), 0);
    // A relative link, resolved from the link's own folder rather than the current one.
    fs::create_symlink("real/data.ini", Dir.File("link.ini"));

    WriteFileAtomic(Dir.File("link.ini"), "new");

    EXPECT_TRUE(fs::is_symlink(Dir.File("link.ini")));
    EXPECT_EQ(fs::read_symlink(Dir.File("link.ini")), "real/data.ini");
    EXPECT_EQ(Dir.Read("real/data.ini"), "new");
    EXPECT_EQ(Mode(Dir.File("real/data.ini")), 0600u);
    // Only the top level is listed, so this shows nothing stray beside the link; real is not
    // looked into.
    EXPECT_EQ(OtherFiles({"real", "link.ini"}), std::vector<std::string>{});
}

TEST_F(WriteFileAtomicTest, BareFileNameIsWrittenInTheCurrentFolder) {
    // With the working folder moved to Dir, a name with no folder part must be saved there.
    TChdir here(Dir.Path());
    WriteFileAtomic("plain.ini", "x");
    EXPECT_EQ(Dir.Read("plain.ini"), "x");
    EXPECT_EQ(OtherFiles({"plain.ini"}), std::vector<std::string>{});
}

TEST_F(WriteFileAtomicTest, FolderThatIsAFileFailsWithTheSystemReason) {
    Dir.Write("blocker", "a regular file");
    // The path passes through a regular file as if it were a folder. Message names the full path,
    // Reason is the system's text for ENOTDIR, and the blocking file stays unchanged.
    const std::string name = Dir.File("blocker") + "/a.ini";
    try {
        WriteFileAtomic(name, "x");
        FAIL() << "no error";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + name);
        EXPECT_EQ(e.Reason(), "Not a directory");
    }
    EXPECT_EQ(Dir.Read("blocker"), "a regular file");
}

TEST_F(WriteFileAtomicTest, FailureHalfwayLeavesTheOldFileWhole) {
    // A file size limit stops the write part way through, also for root.
    Dir.Write("a.ini", "old contents");
    bool failed = false;
    std::string reason;
    try {
        // The limit lives only inside the try, so it is gone before Dir.Read runs. Writing 1000
        // bytes past a 64-byte limit fails with EFBIG, and the original file must stay whole with
        // no temporary file left.
        TFileSizeLimit limit(64);
        WriteFileAtomic(Dir.File("a.ini"), std::string(1000, 'x'));
    } catch (const TFileError& e) {
        failed = true;
        reason = e.Reason();
    }

    EXPECT_TRUE(failed);
    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(Dir.Read("a.ini"), "old contents");
    EXPECT_EQ(OtherFiles({"a.ini"}), std::vector<std::string>{});
}

TEST_F(WriteFileAtomicTest, ReadOnlyFileOrFolderIsRefused) {
    // Root passes permission checks, so these refusals are tried as an unprivileged user. First a
    // 0444 file, then a 0555 folder, must each make the save throw and leave "old" in place.
    RunUnprivileged(Dir, [this] {
        Dir.Write("a.ini", "old");

        ASSERT_EQ(::chmod(Dir.File("a.ini").c_str(), 0444), 0);
        EXPECT_THROW(WriteFileAtomic(Dir.File("a.ini"), "new"), TFileError) << "read-only file";
        EXPECT_EQ(Dir.Read("a.ini"), "old");

        ASSERT_EQ(::chmod(Dir.File("a.ini").c_str(), 0644), 0);
        ASSERT_EQ(::chmod(Dir.Path().c_str(), 0555), 0);
        EXPECT_THROW(WriteFileAtomic(Dir.File("a.ini"), "new"), TFileError) << "read-only folder";
        EXPECT_EQ(Dir.Read("a.ini"), "old");
        ::chmod(Dir.Path().c_str(), 0755);
        EXPECT_EQ(OtherFiles({"a.ini"}), std::vector<std::string>{});
    });
}

TEST_F(WriteFileAtomicTest, StaleTempFilesAreRemovedAndNothingElse) {
    // What a save killed before its rename leaves: the name WriteFileAtomic gives its temp file.
    Dir.Write(".tovan-Ab12Z9", "half a save");
    Dir.Write(".tovan-000000", "");
    // Not ours or not a plain file: kept.
    Dir.Write("tovan.ini", "settings");
    Dir.Write(".tovan-short", "other pattern");
    Dir.Write(".tovan-Ab12Z9x", "one letter too many");
    Dir.Write(".tovan-ab_12c", "not a mkstemp letter");
    Dir.Write("x.tovan-Ab12Z9", "other prefix");
    fs::create_directory(Dir.File(".tovan-dirXYZ"));
    fs::create_directory(Dir.File("sub"));
    Dir.Write("sub/.tovan-nested", "only the folder itself is cleaned");
    Dir.Write("target", "a link's target");
    fs::create_symlink(Dir.File("target"), Dir.File(".tovan-link01"));

    EXPECT_EQ(RemoveStaleTempFiles(Dir.Path()), 2u);

    std::vector<std::string> left = OtherFiles({});
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".tovan-Ab12Z9x", ".tovan-ab_12c", ".tovan-dirXYZ",
                                              ".tovan-link01", ".tovan-short", "sub", "target",
                                              "tovan.ini", "x.tovan-Ab12Z9"}));
    EXPECT_EQ(Dir.Read("target"), "a link's target");
    EXPECT_EQ(Dir.Read("sub/.tovan-nested"), "only the folder itself is cleaned");
    // A missing folder gives 0 rather than an error.
    EXPECT_EQ(RemoveStaleTempFiles(Dir.File("missing")), 0u) << "a missing folder is no error";
}

// Another program cleaning the folder while a save runs: the save's file is not stale.
std::size_t CleanedDuringSave = 0;
int SyncAndClean(int fd) {
    // Runs a cleanup of the folder during each of the save's syncs. The save's own temporary file
    // exists then and must not be counted as stale.
    CleanedDuringSave += RemoveStaleTempFiles(SyncWatchedName);
    return ::fsync(fd);
}

TEST_F(WriteFileAtomicTest, ACleaningDuringASaveLeavesItsFileAlone) {
    // SyncWatchedName holds the folder here, not a file, because this hook cleans folders.
    SyncWatchedName = Dir.Path();
    CleanedDuringSave = 0;
    const TSyncCall previous = SetSyncCall(SyncAndClean);
    try {
        WriteFileAtomic(Dir.File("a.ini"), "new");
    } catch (const TFileError& e) {
        ADD_FAILURE() << e.what();
    }
    SetSyncCall(previous);
    EXPECT_EQ(CleanedDuringSave, 0u);
    EXPECT_EQ(Dir.Read("a.ini"), "new");
}

TEST_F(WriteFileAtomicTest, TheTempFileOfARunningSaveIsNotStale) {
    Dir.Write(".tovan-Run123", "a save under way");
    const int fd = ::open(Dir.File(".tovan-Run123").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // A temporary file held under an exclusive flock is treated as a running save and kept. Once
    // the descriptor is closed and the lock released, the same file counts as stale and is
    // removed.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_EQ(RemoveStaleTempFiles(Dir.Path()), 0u);
    EXPECT_EQ(Dir.Read(".tovan-Run123"), "a save under way");
    ::close(fd);
    EXPECT_EQ(RemoveStaleTempFiles(Dir.Path()), 1u) << "its save ended without a rename";

    // Another user's file is theirs to clean.
    if (::geteuid() == 0) {
        Dir.Write(".tovan-Eve456", "");
        // Owned by uid 65534: even root leaves another user's temporary file alone.
        ASSERT_EQ(::chown(Dir.File(".tovan-Eve456").c_str(), 65534, 65534), 0);
        EXPECT_EQ(RemoveStaleTempFiles(Dir.Path()), 0u);
    }
}

// CreateFolders makes every missing level and accepts a trailing slash, an existing folder, a link
// to one, or a path below such a link. What stands in the way gives "Unable to create <folder>:
// <reason>" with the system's text: a file in the place gives EEXIST, a file above gives ENOTDIR,
// and a dangling link above gives ENOENT. Each row builds a fresh folder, so folders made by one
// row cannot satisfy another.
TEST(CreateFoldersTest, CreatesWhatIsMissingAndNamesWhatStandsInTheWay) {
    const struct {
        const char* Label;
        const char* Folder;
        const char* Reason; // empty: created
    } cases[] = {
        {"missing folders", "new/a/b", ""},
        {"ends with a slash", "new/c/", ""},
        {"one that exists", "folder", ""},
        {"a link to one", "link", ""},
        {"below the link", "link/new", ""},
        {"a file in its place", "file", "File exists"},
        {"a file above it", "file/new", "Not a directory"},
        {"a dangling link above it", "dangling/new", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TTempDir dir;
        fs::create_directory(dir.File("folder"));
        fs::create_directory_symlink(dir.File("folder"), dir.File("link"));
        fs::create_symlink(dir.File("gone"), dir.File("dangling"));
        dir.Write("file", "x");
        const std::string folder = dir.File(c.Folder);
        try {
            CreateFolders(folder);
            // Getting here on a row that expects a reason fails the test.
            EXPECT_STREQ(c.Reason, "");
            EXPECT_TRUE(fs::is_directory(folder));
        } catch (const TFileError& e) {
            EXPECT_EQ(e.what(), "Unable to create " + folder + ": " + c.Reason);
        }
        // No row may alter the file that blocks a path.
        EXPECT_EQ(dir.Read("file"), "x");
    }
}

// Identity counts, not content. A name, its "./" form and a link to it are the same file, and the
// folder matches itself. Two files with equal bytes differ, and any missing name gives false, even
// when compared with itself.
TEST(SameFileTest, OneFileUnderTwoNamesButNotTwoAlikeOrMissingOnes) {
    TTempDir dir;
    dir.Write("a", "same");
    dir.Write("b", "same");
    fs::create_symlink(dir.File("a"), dir.File("to-a"));
    const struct {
        const char* First;
        const char* Second;
        bool Same;
    } cases[] = {
        {"a", "a", true},  {"a", "./a", true},   {"to-a", "a", true},
        {".", "", true}, // the folder itself
        {"a", "b", false}, {"a", "gone", false}, {"gone", "gone", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameFile(dir.File(c.First), dir.File(c.Second)), c.Same)
            << c.First << " " << c.Second;
}

TEST(ReadFileBytesTest, MissingFileFailsWithItsName) {
    TTempDir dir;
    const std::string name = dir.File("none.ini");
    // Message names the file, and Reason is the system's text for ENOENT.
    EXPECT_FALSE(FileExists(name));
    try {
        ReadFileBytes(name);
        FAIL() << "no error";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.Message(), "Unable to read " + name);
        EXPECT_EQ(e.Reason(), "No such file or directory");
    }
}

// Anything but a regular file in a data file's place is neither taken as missing nor read nor
// replaced: a FIFO must not block, a device must not be read without end.
TEST(ReadFileBytesTest, RefusesWhatIsNoRegularFileAndLeavesItInPlace) {
    // Each row builds one kind of non-regular file and expects its reason and its symlink_status
    // type before and after. Folders and link loops keep the system's text, while FIFOs, links to
    // devices and dangling links get their own reasons. FileExists must say true for all of them,
    // a dangling link or a loop included.
    const struct {
        const char* Label;
        void (*Make)(const std::string& path);
        const char* Reason;
        fs::file_type Type;
    } cases[] = {
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "Is a directory",
         fs::file_type::directory},
        {"FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file",
         fs::file_type::fifo},
        {"link to a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file", fs::file_type::symlink},
        {"dangling link", [](const std::string& p) { fs::create_symlink(p + ".gone", p); },
         "symbolic link to a missing file", fs::file_type::symlink},
        {"link loop", [](const std::string& p) { fs::create_symlink(p, p); },
         "Too many levels of symbolic links", fs::file_type::symlink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TTempDir dir;
        const std::string name = dir.File("tovan.tvd");
        c.Make(name);
        // Confirms the setup built the intended kind before anything is tried on it.
        ASSERT_EQ(fs::symlink_status(name).type(), c.Type);
        EXPECT_TRUE(FileExists(name)) << "not taken as missing";
        ::alarm(20); // a blocked read ends the test instead of hanging it
        try {
            ReadFileBytes(name);
            ADD_FAILURE() << "read";
        } catch (const TFileError& e) {
            EXPECT_EQ(e.what(), "Unable to read " + name + ": " + c.Reason);
        }
        ::alarm(0);
        // A save through a dangling link creates its target like any new file; the rest is
        // not replaced.
        if (std::string_view(c.Label) != "dangling link") {
            // Any kind other than a dangling link must make a save throw. A save through a
            // dangling link would create the target, so that row skips this.
            EXPECT_THROW(WriteFileAtomic(name, "new"), TFileError);
        }
        // The object stays in place as the same type. The ".gone" target, checked next, was not
        // created by the read or by any refused save.
        EXPECT_EQ(fs::symlink_status(name).type(), c.Type);
        EXPECT_FALSE(fs::exists(name + ".gone"));
    }
}

} // namespace
