// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/AddressBookCache.h"

#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <string_view>

#include "base/TextFile.h"
#include "system/DataFolder.h"

namespace {

constexpr std::string_view kSyncHeader = "!The state of an address book's last refresh, beside "
                                         "its birthdays. Safe to delete.";

// FNV-1a, 64 bits: tells whether the birthdays file is the one the sync file was written with.
std::string Digest(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(16, '0');
    // Digits are filled from the last position backwards, four bits at a time, so the hash's
    // lowest nibble lands in out[15] and the text reads most significant digit first.
    for (int i = 15; i >= 0; --i, hash >>= 4)
        out[static_cast<std::size_t>(i)] = kHex[hash & 15];
    return out;
}

// A value on one line of the sync file: "%", tab and the control characters as "%XX", so that
// neither a line nor a card's fields can be split by what a server sent.
std::string Escape(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        // A tab (0x09) becomes "%09" and "%" itself becomes "%25", so a value never contains the
        // tab that separates card fields or the line breaks that end a line.
        if (c == '%' || byte < 0x20 || byte == 0x7F) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string Unescape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A "%" is decoded only when two more characters follow and both are hex digits; "%G1" or
        // a trailing "%4" stays as written. Lower-case digits are accepted even though Escape
        // writes upper case.
        const int high = i + 2 < value.size() && value[i] == '%' ? HexDigit(value[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(value[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The fields of a card line, split at tabs.
std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> fields;
    // Splitting happens before unescaping, so an escaped "%09" inside a field never splits it.
    // "a\tb" gives two fields, and a line without a tab, even an empty one, gives exactly one.
    for (;;) {
        const auto tab = line.find('\t');
        fields.push_back(Unescape(line.substr(0, tab)));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

// The collection line is written before that collection's token, tag and card lines, because
// ReadAddressBookCache attaches each of those to the most recent collection.
std::string SyncFileText(const TAddressBookCache& cache, const std::string& digest) {
    std::string out(kSyncHeader);
    out += "\r\n";
    const auto line = [&out](std::string_view key, std::string_view value) {
        out.append(key).append("=").append(Escape(value)).append("\r\n");
    };
    line("url", cache.Url);
    line("refreshed", cache.Refreshed);
    line("error", cache.Error);
    line("digest", digest);
    for (const TCachedCollection& collection : cache.Collections) {
        line("collection", collection.Url);
        line("token", collection.SyncToken);
        line("tag", collection.Tag);
        for (const TCachedCard& card : collection.Cards)
            out.append("card=")
                .append(Escape(card.Href))
                .append("\t")
                .append(Escape(card.ETag))
                .append("\t")
                .append(Escape(card.Uid))
                .append("\r\n");
    }
    return out;
}

} // namespace

// Used when reading to check that the sync file describes exactly as many cards as the .tvd file
// holds birthdays.
int TAddressBookCache::Birthdays() const {
    return std::accumulate(Collections.begin(), Collections.end(), 0,
                           [](int sum, const TCachedCollection& collection) {
                               return sum + static_cast<int>(collection.Cards.size());
                           });
}

std::string CacheFileName(int number) {
    return "address-book-" + std::to_string(number) + ".tvd";
}

std::string SyncFileName(int number) {
    return "address-book-" + std::to_string(number) + ".sync";
}

// Cards are added collection after collection, in the same order the sync file lists them, which
// is the index order ReadAddressBookCache uses to give each card its birthday back.
std::string CacheFileText(const TAddressBookCache& cache) {
    TTovanDatabase database;
    for (const TCachedCollection& collection : cache.Collections)
        for (const TCachedCard& card : collection.Cards) {
            const TTovane& b = card.Birthday;
            // When AddBirthday refuses a card, the message says the database is full if it already
            // holds Capacity entries, and otherwise blames that card's name.
            if (!database.AddBirthday(b.Name, b.Day, b.Month, b.Year))
                throw std::length_error(
                    database.Count() == TTovanDatabase::Capacity
                        ? "more than " + std::to_string(TTovanDatabase::Capacity) + " birthdays"
                        : "a name that cannot be stored: " + b.Name);
        }
    return database.FileText();
}

void WriteAddressBookCache(const std::string& folder, int number, const TAddressBookCache& cache) {
    // The digest covers the exact text written, so a sync file left over from an earlier write no
    // longer matches a newer birthdays file.
    const std::string text = CacheFileText(cache);
    WriteFileAtomic(InFolder(folder, CacheFileName(number)), text);
    WriteFileAtomic(InFolder(folder, SyncFileName(number)), SyncFileText(cache, Digest(text)));
}

void RemoveAddressBookCache(const std::string& folder, int number) {
    // The sync file first: birthdays without it are still a cache, the reverse is none.
    RemoveFile(InFolder(folder, SyncFileName(number)));
    RemoveFile(InFolder(folder, CacheFileName(number)));
}

TAddressBookCache ReadAddressBookCache(const std::string& folder, int number,
                                       const std::string& url) {
    TAddressBookCache cache;
    const std::string syncFile = InFolder(folder, SyncFileName(number));
    // Without a sync file the cache counts as absent, even when a .tvd file for this number
    // exists.
    if (!FileExists(syncFile))
        return cache;
    TAddressBookCache state;
    std::string digest;
    // The lines are views into the text: it must outlive the loop.
    const std::string text = ReadTextFile(syncFile);
    for (const std::string_view line : SplitLines(text)) {
        const auto equals = line.find('=');
        // Blank lines, the "!" header and lines without "=" are skipped. Only the first "=" splits
        // a line, so a value may itself contain "=".
        if (line.empty() || line.front() == '!' || equals == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        // Card, token and tag lines that come before any collection line are dropped. resize(3)
        // pads a short card line with empty fields and cuts extra ones.
        if (key == "card" && !state.Collections.empty()) {
            std::vector<std::string> fields = Fields(value);
            fields.resize(3);
            state.Collections.back().Cards.push_back(
                TCachedCard{std::move(fields[0]), std::move(fields[1]), std::move(fields[2]), {}});
        } else if (key == "collection") {
            state.Collections.push_back(TCachedCollection{Unescape(value), {}, {}, {}});
        } else if (key == "token" && !state.Collections.empty()) {
            state.Collections.back().SyncToken = Unescape(value);
        } else if (key == "tag" && !state.Collections.empty()) {
            state.Collections.back().Tag = Unescape(value);
        } else if (key == "url") {
            state.Url = Unescape(value);
        } else if (key == "refreshed") {
            state.Refreshed = Unescape(value);
        } else if (key == "error") {
            state.Error = Unescape(value);
        } else if (key == "digest") {
            digest = Unescape(value);
        }
    }
    // A cache written for another address is discarded whole, so a changed URL never shows the old
    // book's birthdays.
    if (state.Url != url)
        return cache;

    TTovanDatabase birthdays;
    birthdays.SetFileName(InFolder(folder, CacheFileName(number)));
    const bool whole = birthdays.LoadFromFile();
    // The file must load whole, its text must give the stored digest, and its count must equal the
    // sync file's cards. For example, 2 and 3 cards across two collections need exactly 5
    // birthdays, given to indices 0 to 4 in order.
    if (whole && Digest(birthdays.FileText()) == digest && state.Birthdays() == birthdays.Count()) {
        int index = 0;
        for (TCachedCollection& collection : state.Collections)
            for (TCachedCard& card : collection.Cards)
                birthdays.GetBirthday(index++, card.Birthday.Name, card.Birthday.Day,
                                      card.Birthday.Month, card.Birthday.Year);
        return state;
    }
    // The birthdays without what the next refresh would build on.
    cache.Url = state.Url;
    cache.Refreshed = state.Refreshed;
    cache.Error = state.Error;
    // This single collection gets one card per loaded birthday, each with an empty Href, ETag and
    // UID.
    TCachedCollection& collection = cache.Collections.emplace_back();
    for (int i = 0; i < birthdays.Count(); ++i) {
        TTovane& b = collection.Cards.emplace_back().Birthday;
        birthdays.GetBirthday(i, b.Name, b.Day, b.Month, b.Year);
    }
    return cache;
}
