// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// A file-system failure: what the program tried (for example "Unable to write to tovan.ini")
// and the system's reason (for example "Permission denied").
class TFileError : public std::runtime_error {
public:
    TFileError(std::string message, std::string reason);
    const std::string& Message() const { return FMessage; }
    const std::string& Reason() const { return FReason; }

private:
    std::string FMessage;
    std::string FReason;
};

// True when anything stands under this name: a file, a folder, a FIFO, even a broken link. Only
// a name that is free counts as missing; whatever else is there goes to ReadFileBytes, which
// refuses what it cannot read.
bool FileExists(const std::string& fileName);

// Deletes the file; a name that is free, or whose folder is missing, counts as deleted.
// Throws TFileError("Unable to delete <name>", reason).
void RemoveFile(const std::string& fileName);

// Creates the folder and each missing folder above it; a folder that exists (or a link to one)
// is fine. Throws TFileError("Unable to create <folder>", reason), "File exists" when something
// else stands in the way.
void CreateFolders(const std::string& folder);

// True when both names stand for one file or folder that exists, links followed.
bool SameFile(const std::string& a, const std::string& b);

// The bytes of a regular file (or a link to one). Throws TFileError("Unable to read <name>",
// reason); anything but a regular file is refused without waiting on it, with the reason "Is a
// directory", "Too many levels of symbolic links", "symbolic link to a missing file" or "not a
// regular file".
std::string ReadFileBytes(const std::string& fileName);

// Bytes as UTF-8 text, line by line: a line that is valid UTF-8 is kept, any other line is read
// as Windows-1252 (files of the first platform). Line ends are kept; a leading byte-order mark
// is dropped.
std::string DecodeText(std::string_view bytes);

// What stands in for a character that cannot be read or must not be shown: U+FFFD.
inline constexpr char32_t kReplacementCodePoint = 0xFFFD;
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at the start of non-empty `text` (no overlong forms,
// surrogates or code points beyond U+10FFFF), with `valid` true and its `codePoint`; when it is
// not well-formed, the length of its longest start that could begin one (at least 1), with
// `valid` false.
std::size_t DecodeUtf8(std::string_view text, bool& valid, char32_t& codePoint);

// True when the bytes are well-formed UTF-8, as DecodeUtf8 reads it.
bool IsValidUtf8(std::string_view bytes);

// Appends a code point (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// Windows-1252 bytes (ISO-8859-1 read as its common superset) as UTF-8.
std::string Windows1252ToUtf8(std::string_view bytes);

// ReadFileBytes then DecodeText.
std::string ReadTextFile(const std::string& fileName);

// The lines of a text, one at a time: CR LF, a lone CR and a lone LF each end a line; a last
// line without an end is kept, an empty text has no lines.
class TLineReader {
public:
    explicit TLineReader(std::string_view text) : FText(text) {}
    bool AtEnd() const { return FPos >= FText.size(); }
    // The next line, without its end; Peek leaves it to be read.
    std::string_view Peek() const { return Next(FPos, nullptr); }
    std::string_view Take() { return Next(FPos, &FPos); }

private:
    std::string_view Next(std::size_t from, std::size_t* after) const;

    std::string_view FText;
    std::size_t FPos = 0;
};

// The text before its first byte 26 (Ctrl-Z), which ends a text file.
std::string_view BeforeEndMark(std::string_view text);

// The lines of the text before its end mark, as TLineReader reads them.
std::vector<std::string_view> SplitLines(std::string_view text);

// A byte 26 (Ctrl-Z) ends a text file, but only blanks and line ends may follow it. When
// anything else follows, the file was cut short there or a field held the byte: `text` is then
// cut back to the end of the last whole line before the mark and the result is false, so that
// the caller can refuse the file instead of dropping its rest unseen. Otherwise true, `text`
// unchanged.
bool CutAtEndMark(std::string_view& text);

// True when the text holds a control character: U+0000 to U+001F or U+007F (line breaks, tab,
// NUL and Ctrl-Z among them). Birthday names and countdown titles never hold one: the file
// readers would split or end a line at some of them, and none of them belongs on the screen.
// UTF-8 text needs no decoding for this: these bytes never occur inside a multi-byte character.
bool HasControlCharacter(std::string_view text);

// The text with each control character (as above) replaced by a blank.
std::string ControlCharactersToBlanks(std::string text);

// UTF-8 text with each control character, the ones above and U+0080 to U+009F, replaced by
// U+FFFD, so that text from a file shown on a terminal cannot steer it (ESC, BEL, CSI). One
// character stays one character, so columns stay aligned.
std::string ControlCharactersVisible(std::string_view text);

// Whether `user` may follow a symbolic link owned by `linkOwner` that stands in a folder of
// `folderMode` owned by `folderOwner`. As the kernel rules for shared folders (protected_symlinks):
// in a world-writable sticky folder such as /tmp, only the user's own links and the folder
// owner's are followed, so that nobody can plant a link there that redirects another user's save.
bool MayFollowLink(uid_t linkOwner, mode_t folderMode, uid_t folderOwner, uid_t user);

// The file a save of `fileName` replaces: the final target when the name is a symbolic link,
// each link followed only where MayFollowLink allows. Throws
// TFileError("Unable to write to <name>", reason) for a link it does not follow.
std::string SaveTarget(const std::string& fileName);

// Replaces the file's contents in one step: a temporary file in the same folder, flushed and
// synced, renamed over the old one. A symbolic link stays a link to its (rewritten) target
// (SaveTarget) and the old file's permissions are kept. Anything but a regular file in its place
// is not replaced. On failure the old file is left whole and
// TFileError("Unable to write to <name>", reason) is thrown.
void WriteFileAtomic(const std::string& fileName, std::string_view contents);

// Writes all of `contents` to an open file: a pipe, a terminal, a stream the shell opened.
// Throws TFileError("Unable to write to <name>", reason).
void WriteToOpenFile(int fd, const std::string& name, std::string_view contents);

// Writes `text` and a line end to standard error in one piece; a failure is ignored, as there is
// nowhere left to say it. The window's messages go this way: the C++ streams would set up their
// locales at every start, which costs the window time and memory.
void WriteErrorLine(std::string_view text);

// Writes into what stands under `fileName` when it is no regular file and stays in place: a
// FIFO, a terminal, /dev/null (links followed as by SaveTarget). A FIFO without a reader fails
// at once instead of waiting for one. Throws TFileError("Unable to write to <name>", reason).
void WriteIntoPlace(const std::string& fileName, std::string_view contents);

// The call WriteFileAtomic makes durable with: the new file before the rename, its folder
// after. ::fsync unless replaced; a test puts its own in to see that order. Returns the
// previous call.
using TSyncCall = int (*)(int fd);
TSyncCall SetSyncCall(TSyncCall sync);

// Removes what saves killed part way left behind in `folder`: the user's regular files named
// like the temporary files of WriteFileAtomic. A save holds a lock on its temporary file until
// the rename, so the file of a save still running stays; so does anything else (other names,
// other owners, folders, links). Returns the number of files removed.
std::size_t RemoveStaleTempFiles(const std::string& folder);

// Number of characters (code points) of UTF-8 text.
std::size_t Utf8Length(std::string_view text);

// The byte position `chars` characters after `from` in UTF-8 text (at most its size): a cut
// there never splits a character.
std::size_t Utf8Skip(std::string_view text, std::size_t from, std::size_t chars);

// UTF-8 text of at most `maxChars` characters: longer text keeps its first maxChars - 1
// characters and ends with "…".
std::string CutWithEllipsis(std::string_view text, std::size_t maxChars);

// Pads UTF-8 text with blanks on the right to `width` characters; longer text is kept whole.
std::string PadRight(std::string text, std::size_t width);

// Replaces every occurrence of `from` (case-sensitive) by `to`, scanning left to right.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

// ASCII lower case; other bytes are kept.
std::string AsciiLower(std::string_view text);
