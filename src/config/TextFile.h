#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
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

// True when a file (or a link to one) of this name exists.
bool FileExists(const std::string& fileName);

// The bytes of a file. Throws TFileError("Unable to read <name>", reason).
std::string ReadFileBytes(const std::string& fileName);

// Bytes as UTF-8 text: kept when they are valid UTF-8 (a leading byte-order mark is dropped),
// otherwise read as Windows-1252.
std::string DecodeText(std::string_view bytes);

// ReadFileBytes then DecodeText.
std::string ReadTextFile(const std::string& fileName);

// Splits text into lines. CR LF, a lone CR and a lone LF each end a line; a byte 26 ends the
// text; a last line without an end is kept, an empty text has no lines.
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

// Replaces the file's contents in one step: a temporary file in the same folder, flushed and
// synced, renamed over the old one. A symbolic link stays a link to its (rewritten) target and
// the old file's permissions are kept. On failure the old file is left whole and
// TFileError("Unable to write to <name>", reason) is thrown.
void WriteFileAtomic(const std::string& fileName, std::string_view contents);

// The call WriteFileAtomic makes durable with: the new file before the rename, its folder
// after. ::fsync unless replaced; a test puts its own in to see that order. Returns the
// previous call.
using TSyncCall = int (*)(int fd);
TSyncCall SetSyncCall(TSyncCall sync);

// Removes what saves killed part way left behind in `folder`: regular files named like the
// temporary files of WriteFileAtomic. Anything else (other names, folders, links) stays. Call it
// only where no other save can run at the same time. Returns the number of files removed.
std::size_t RemoveStaleTempFiles(const std::string& folder);

// Number of characters (code points) of UTF-8 text.
std::size_t Utf8Length(std::string_view text);

// Pads UTF-8 text with blanks on the right to `width` characters; longer text is kept whole.
std::string PadRight(std::string text, std::size_t width);

// Replaces every occurrence of `from` (case-sensitive) by `to`, scanning left to right.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

// ASCII lower case; other bytes are kept.
std::string AsciiLower(std::string_view text);
