// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/VCardReader.h"

#include "TempDir.h"
#include "TestData.h"
#include "base/TextFile.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

// Prints a birthday in gtest failure messages with the month shifted back to one-based, so {"Zoë",
// 17, 2, 1992} reads "Zoë" 17-3-1992.
static void PrintTo(const TTovane& entry, std::ostream* os) {
    *os << '"' << entry.Name << "\" " << entry.Day << '-' << entry.Month + 1 << '-' << entry.Year;
}

// Compares name, day, month and year, which lets EXPECT_EQ compare whole vectors of birthdays
// element by element and in order.
static bool operator==(const TTovane& a, const TTovane& b) {
    return a.Name == b.Name && a.Day == b.Day && a.Month == b.Month && a.Year == b.Year;
}

namespace {

// A fixed today keeps the future-date refusals the same on every run. The cases below treat it as
// 10 June 2026, so TDate's month counts from one here, while TTovane's month counts from zero.
constexpr TDate kToday{2026, 6, 10};

// Every in-memory read goes through here, so all the tests share one today.
TVCardContents Read(std::string_view bytes) {
    return ReadVCards(bytes, kToday);
}

// Returns the fixture's bytes as stored, so byte-order marks and legacy charsets reach the reader
// unconverted.
std::string Fixture(const std::string& name) {
    return ReadFileBytes(std::string(kTestDataDir) + "/" + name);
}

// Wraps property lines in a 3.0 card. Each line passed in must already end in CRLF, because
// nothing is inserted before END:VCARD.
std::string Card(const std::string& lines) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n";
}

// The text in UTF-16 after its byte-order mark, as Windows editors save "Unicode".
std::string Utf16(std::u16string_view text, bool bigEndian) {
    // The mark comes first, written in the chosen byte order.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Each code unit is split into two bytes without any checking, so lone surrogates pass through
    // and the damaged-input cases can be built. Unit 0x0041 gives 0x00 0x41 big-endian and 0x41
    // 0x00 little-endian.
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// The three shapes of address book exports, each read whole with its names and dates.
TEST(VCardReader, ReadsTheExportsOfPhonesWebAndDesktopAddressBooks) {
    // The expected birthdays in file order. Months count from zero, and a year of 0 marks a
    // birthday given without a year.
    const std::vector<TTovane> phone = {{"Jürgen Müller", 2, 10, 1975},
                                        {"Renée Lefèvre", 29, 1, 1968},
                                        {"Katarzyna Maria Łukasiewicz-Wiśniewska (Kasia)", 4, 6, 0},
                                        {"Zoë", 17, 2, 1992}};
    // Cards counts every card read and WithoutBirthday counts those with no birthday. The phone
    // file's 5 cards are 4 birthdays plus 1 without.
    const struct {
        const char* File;
        std::vector<TTovane> Birthdays;
        int Cards;
        int WithoutBirthday;
    } cases[] = {
        {"contacts-phone-2.1.vcf", phone, 5, 1},
        // The same file after an editor saved it "as Unicode".
        {"contacts-phone-2.1-utf16.vcf", phone, 5, 1},
        // A contact with its assistant's whole card in an AGENT property.
        {"contacts-agent-2.1.vcf",
         {{"Margaret Baxter", 18, 8, 1962}, {"Next Contact", 3, 10, 1988}},
         2,
         0},
        {"contacts-web-3.0.vcf",
         {{"Anna Svensson", 25, 2, 1980},
          {"Bert", 7, 2, 0},
          {"O'Brien, Siobhan", 4, 6, 1990},
          {"Yuki Tanaka", 24, 11, 0},
          {"Maximilian Alexander von Hohenzollern-Sigmaringen und noch weitere Vornamen", 31, 0,
           2001},
          {"Carl Placeholder", 17, 4, 0}},
         7,
         1},
        {"contacts-desktop-4.0.vcf",
         {{"Chen Wei", 11, 10, 1985},
          {"Dora", 29, 1, 0},
          {"Fiona", 1, 0, 1970},
          {"Γιώργος Παπαδόπουλος", 9, 7, 1964},
          {"Dr. Hoa Ng", 29, 1, 2004}},
         6,
         1},
    };
    for (const auto& c : cases) {
        // Labels every failure in this iteration with the fixture's name.
        SCOPED_TRACE(c.File);
        const TVCardContents read = Read(Fixture(c.File));
        EXPECT_EQ(read.Birthdays, c.Birthdays);
        EXPECT_EQ(read.Cards, c.Cards);
        EXPECT_EQ(read.WithoutBirthday, c.WithoutBirthday);
        // The streamed message is built only when the expectation fails, which is when Refused has
        // an entry, so front() is never called on an empty vector.
        EXPECT_TRUE(read.Refused.empty()) << read.Refused.front().Reason;
    }
}

TEST(VCardReader, RefusesBrokenCardsAndSaysWhy) {
    // The broken fixture holds 12 cards. The two good ones are taken on either side of ten
    // refusals, so one refusal does not stop the cards after it from being read.
    const TVCardContents read = Read(Fixture("contacts-broken.vcf"));
    EXPECT_EQ(read.Birthdays,
              (std::vector<TTovane>{{"Good Before", 9, 8, 1999}, {"Good After", 8, 7, 1988}}));
    EXPECT_EQ(read.Cards, 12);
    // Card is the refused card's position in the file, counting from 1. A null Name skips the name
    // check; the overlong name uses this.
    const struct {
        int Card;
        const char* Name;
        const char* ReasonStart;
    } refused[] = {
        {2, "February Thirty", "birthday \"1980-02-30\" is not a real date"},
        {3, "Month Thirteen", "birthday \"19801301\" is not a real date"},
        {4, "Not Leap", "birthday \"1981-02-29\" is not a real date"},
        {5, "Garbage Date", "birthday \"next tuesday\" is not a date"},
        {6, "Semi;colon", "the name holds a \";\""},
        {7, "Two\nLines", "the name holds a line break"},
        {8, nullptr, "the name is longer than 100 characters"},
        {9, "", "no name"},
        {10, "Lost End", "the card has no END:VCARD"},
        {12, "Cut Sh", "the card has no END:VCARD"},
    };
    // Asserted first so that the indexing below stays within Refused.
    ASSERT_EQ(read.Refused.size(), std::size(refused));
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.Refused[i].Card, refused[i].Card);
        if (refused[i].Name != nullptr) {
            EXPECT_EQ(read.Refused[i].Name, refused[i].Name);
        }
        // rfind with a start of 0 can only match at position 0, so this is a prefix test and the
        // reason may go on after the expected start.
        EXPECT_EQ(read.Refused[i].Reason.rfind(refused[i].ReasonStart, 0), 0u)
            << read.Refused[i].Reason;
    }
}

TEST(VCardReader, ReadsEveryBirthdayForm) {
    // Reasons are checked by how they end, since each begins with the quoted value, as in birthday
    // "1980-02-30" is not a real date.
    const char* const notADate = "is not a date";
    const char* const notReal = "is not a real date";
    // Only a year after 2026 counts as future; a later day within 2026 does not, as the 2026-12-31
    // and 2027-01-01 cases show.
    const char* const future = "is in the future";
    // Basic and extended forms are taken, with or without a time or zone, and so is the yearless
    // --MMDD form. The time never moves the day: 23:30+02:00 keeps the 25th. Years up to 1900 come
    // back as 0, while 1901 is kept. Because such a year is a placeholder, 29 February is accepted
    // whatever that year is.
    const struct {
        const char* Value;
        int Day, Month, Year; // Month zero-based
        const char* Refusal;  // the end of the reason, or nullptr when taken
    } cases[] = {
        {"19800325", 25, 2, 1980, nullptr},
        {"1980-03-25", 25, 2, 1980, nullptr},
        {"1980-03-25T00:00:00Z", 25, 2, 1980, nullptr},
        {"19800325T000000", 25, 2, 1980, nullptr},
        {"1980-03-25T23:30:00+02:00", 25, 2, 1980, nullptr},
        {"1980-03-25t10:00:00", 25, 2, 1980, nullptr},
        {"--0325", 25, 2, 0, nullptr},
        {"--03-25", 25, 2, 0, nullptr},
        {" 1980-03-25 ", 25, 2, 1980, nullptr},
        {"1604-03-25", 25, 2, 0, nullptr},
        {"1900-03-25", 25, 2, 0, nullptr},
        {"1899-03-25", 25, 2, 0, nullptr},
        {"0000-03-25", 25, 2, 0, nullptr},
        {"1901-03-25", 25, 2, 1901, nullptr},
        {"1604-02-29", 29, 1, 0, nullptr},
        {"1900-02-29", 29, 1, 0, nullptr}, // not a leap year, but the year is a placeholder
        {"--0229", 29, 1, 0, nullptr},
        {"2000-02-29", 29, 1, 2000, nullptr},
        // Today is 10 June 2026: a birthday later in this year is still a year of birth.
        {"2026-12-31", 31, 11, 2026, nullptr},
        {"2027-01-01", 0, 0, 0, future},
        {"2999-03-25", 0, 0, 0, future},
        {"99991231", 0, 0, 0, future},
        {"2100-02-29", 0, 0, 0, notReal},
        {"--0230", 0, 0, 0, notReal},
        {"--1301", 0, 0, 0, notReal},
        {"1980-00-10", 0, 0, 0, notReal},
        {"1980-01-00", 0, 0, 0, notReal},
        {"1980-04-31", 0, 0, 0, notReal},
        {"1980-03", 0, 0, 0, notADate},
        {"--03", 0, 0, 0, notADate},
        {"---25", 0, 0, 0, notADate},
        {"1980-3-25", 0, 0, 0, notADate},
        {"1980/03-25", 0, 0, 0, notADate},
        {"198O-03-25", 0, 0, 0, notADate},
        {"", 0, 0, 0, notADate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        // Each value goes into a one-card file named X, so exactly one birthday or one refusal
        // comes back.
        const TVCardContents read = Read(Card("FN:X\r\nBDAY:" + std::string(c.Value) + "\r\n"));
        if (c.Refusal != nullptr) {
            EXPECT_TRUE(read.Birthdays.empty());
            // Asserted so that Refused[0] below exists.
            ASSERT_EQ(read.Refused.size(), 1u);
            const std::string& reason = read.Refused[0].Reason;
            EXPECT_TRUE(reason.ends_with(c.Refusal)) << reason;
        } else {
            EXPECT_EQ(read.Birthdays, (std::vector<TTovane>{{"X", c.Day, c.Month, c.Year}}));
        }
    }
}

// The name comes from FN, or else from N. N's parts are joined as prefix, given, additional,
// family and suffix, as the Gogh case shows, and commas within a part become spaces.
TEST(VCardReader, DecodesNamesAsAddressBooksWriteThem) {
    const struct {
        const char* Lines;
        const char* Name;
    } cases[] = {
        // The formatted name wins over the parts; the parts when it is missing or blank.
        {"N:Svensson;Anna;;;\r\nFN:Anna S.\r\n", "Anna S."},
        {"FN: \r\nN:Svensson;Anna;;;\r\n", "Anna Svensson"},
        {"N:Gogh;Vincent;Willem;Mr.;Jr.\r\n", "Mr. Vincent Willem Gogh Jr."},
        {"N:Doe;John,Johnny;;;\r\n", "John Johnny Doe"},
        {"FN:First\r\nFN:Second\r\n", "First"},
        {"N:First;;;;\r\nN:Second;;;;\r\n", "First"},
        {"N:Semi\\;Colon;Ann;;;\r\n", "Ann Semi;Colon"}, // refused later, as any ";" is
        {"FN:Back\\\\slash\r\n", "Back\\slash"},
        {"FN:Two\\NLines\r\n", "Two\nLines"}, // refused later, as any line break is
        {"FN:Folded\r\n  over\r\n\tlines\r\n", "Folded overlines"},
        {"item7.FN;LANGUAGE=de:Grouped\r\n", "Grouped"},
        {"fn:lower case\r\n", "lower case"},
        {"FN;CHARSET=\"utf-8\":Quoted param\r\n", "Quoted param"},
        {"FN;X-NOTE=\"a:b;c\":Colon in param\r\n", "Colon in param"},
        // Quoted-printable, with and without its ENCODING= key, soft breaks included.
        {"FN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=C3=89mile\r\n", "Émile"},
        {"FN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Andr=C3=A9\r\n", "André"},
        {"FN;QUOTED-PRINTABLE:Soft=\r\nbreak\r\n", "Softbreak"},
        {"FN;ENCODING=QUOTED-PRINTABLE:a=3Db =XY\r\n", "a=b =XY"},
        {"FN;CHARSET=UTF-8;ENCODING=BASE64:SsO8cmdlbg==\r\n", "Jürgen"},
        {"N;ENCODING=b;CHARSET=ISO-8859-1:TfxsbGVyO0r8cmdlbg==\r\n", "Jürgen Müller"},
        // Base64 folded as 3.0 writes it, and indented with a blank line after it as 2.1 does.
        {"FN;ENCODING=b;CHARSET=UTF-8:SsO8cmdl\r\n bg==\r\n", "Jürgen"},
        {"FN;ENCODING=BASE64;CHARSET=UTF-8:SsO8\r\n    cmdlbg==\r\n\r\n", "Jürgen"},
        {"FN;CHARSET=ISO-8859-1:Ren\xe9\x65\r\n", "Renée"},
        {"FN;CHARSET=WINDOWS-1252:\x80uro\r\n", "€uro"},
        {"FN;CHARSET=UTF-8:Zo\xeb\r\n", "Zoë"}, // marked UTF-8 but is not: Windows-1252
        {"FN:\xc3\xa9t\xc3\xa9\r\n", "été"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lines);
        // A valid birthday is added so that the card is either taken or refused. Both outcomes
        // carry the decoded name.
        const TVCardContents read = Read(Card(std::string(c.Lines) + "BDAY:19700101\r\n"));
        const std::string name =
            read.Birthdays.empty() ? read.Refused.at(0).Name : read.Birthdays.at(0).Name;
        EXPECT_EQ(name, c.Name);
    }
}

TEST(VCardReader, AcceptedNamesFollowTheRulesOfTypedNames) {
    // One 'a' short of the limit, so one "é" brings the name to exactly MaxNameLength characters
    // but one byte more. The limit counts characters, not bytes.
    const std::string limit(TTovanDatabase::MaxNameLength - 1, 'a');
    // A backslash followed by t is taken. A raw tab, bell or delete character is refused, as are
    // escaped semicolons and line breaks.
    const struct {
        std::string Name;
        bool Taken;
    } cases[] = {
        {limit + "é", true}, // 100 characters, 101 bytes
        {limit + "éé", false}, {"Tab\\there", true},    {"Tab\there", false},   {"Bell\x07", false},
        {"Del\x7F", false},    {"Semi\\;colon", false}, {"Two\\NLines", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TVCardContents read = Read(Card("FN:" + c.Name + "\r\nBDAY:19700101\r\n"));
        // Each name gives either one birthday or one refusal, never both.
        EXPECT_EQ(read.Birthdays.size(), c.Taken ? 1u : 0u);
        EXPECT_EQ(read.Refused.size(), c.Taken ? 0u : 1u);
        for (const TTovane& entry : read.Birthdays)
            EXPECT_TRUE(TTovanDatabase::IsValidNewName(entry.Name));
    }
}

TEST(VCardReader, CountsCardsWithoutABirthday) {
    // A has no birthday. B's text-valued birthday counts as no birthday rather than as a refusal.
    // For C, the first BDAY wins and the second is ignored. The last block has no BEGIN:VCARD, so
    // its lines form no card at all.
    const std::string text = Card("FN:A\r\n") + Card("FN:B\r\nBDAY;VALUE=text:unknown\r\n") +
                             Card("FN:C\r\nBDAY:19700101\r\nBDAY:19710101\r\n") +
                             "FN:Outside\r\nBDAY:19700101\r\nEND:VCARD\r\n";
    const TVCardContents read = Read(text);
    // Outside is not counted; A and B are the two cards without a birthday.
    EXPECT_EQ(read.Cards, 3);
    EXPECT_EQ(read.WithoutBirthday, 2);
    EXPECT_EQ(read.Birthdays, (std::vector<TTovane>{{"C", 1, 0, 1970}}));
    EXPECT_TRUE(read.Refused.empty());
}

// How the bytes of a file become text: byte-order marks, UTF-16 in both byte orders, and damaged
// UTF-16 that still reads to its end.
TEST(VCardReader, ReadsUtf8AndUtf16Files) {
    const std::u16string card = u"BEGIN:VCARD\r\nFN:Zoë\r\nBDAY:19700101\r\nEND:VCARD\r\n";
    // Ends in the middle of the name with no END:VCARD, for the cut-short cases.
    const std::u16string cut = u"BEGIN:VCARD\r\nBDAY:19700101\r\nFN:Zo";
    const auto nameCard = [](std::u16string_view name) {
        return u"BEGIN:VCARD\r\nFN:" + std::u16string(name) + u"\r\nBDAY:19700101\r\nEND:VCARD\r\n";
    };
    // A lone or mismatched surrogate becomes U+FFFD and reading goes on. With two high surrogates,
    // only the first is replaced, and the second pairs with the low surrogate after it.
    const struct {
        const char* Label;
        std::string Bytes;
        std::vector<std::string> Names; // of every card, taken or refused
    } cases[] = {
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF" + Card("FN:Zoë\r\nBDAY:19700101\r\n"),
         {"Zoë"}},
        {"UTF-16 LE", Utf16(card, false), {"Zoë"}},
        {"UTF-16 BE", Utf16(card, true), {"Zoë"}},
        {"a surrogate pair", Utf16(nameCard(u"Ann \U0001F382"), false), {"Ann \U0001F382"}},
        // The charset the card had before the editor made it Unicode no longer applies.
        {"a CHARSET= left over",
         Utf16(u"BEGIN:VCARD\r\nFN;CHARSET=ISO-8859-1:Zoë\r\nBDAY:19700101\r\nEND:VCARD\r\n",
               false),
         {"Zoë"}},
        // Quoted-printable bytes still follow their charset.
        {"quoted-printable in UTF-16",
         Utf16(u"BEGIN:VCARD\r\nFN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Zo=EB\r\n"
               u"BDAY:19700101\r\nEND:VCARD\r\n",
               true),
         {"Zoë"}},
        {"a high surrogate before a letter", Utf16(nameCard(u"A\xD83Dn"), false), {"A\uFFFDn"}},
        {"a low surrogate alone", Utf16(nameCard(u"A\xDF82n"), true), {"A\uFFFDn"}},
        {"two high surrogates",
         Utf16(nameCard(u"A\xD83D\xD83C\xDF82"), false),
         {"A\uFFFD\U0001F382"}},
        // Cut after a high surrogate, or in the middle of a character: the card has no end.
        {"a high surrogate last", Utf16(cut + u"\xD83D", false), {"Zo\uFFFD"}},
        {"an odd last byte", Utf16(cut, false) + "\xEB", {"Zo\uFFFD"}},
        {"nothing after the mark", Utf16(u"", true), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        const TVCardContents read = Read(c.Bytes);
        std::vector<std::string> names;
        // Taken names are collected before refused ones, so each case lists birthdays first.
        for (const TTovane& entry : read.Birthdays)
            names.push_back(entry.Name);
        for (const TVCardRefusal& refusal : read.Refused)
            names.push_back(refusal.Name);
        EXPECT_EQ(names, c.Names);
        // Every card in these cases is either taken or refused, so the card count equals the
        // number of names. A bare mark gives zero.
        EXPECT_EQ(read.Cards, static_cast<int>(c.Names.size()));
    }
}

// A vCard 2.1 AGENT holds a whole card: it belongs to the contact and is no contact itself.
TEST(VCardReader, AnAgentsCardBelongsToItsContact) {
    // The agent's card without END:VCARD, so each case adds the ends it needs or leaves them out
    // on purpose.
    const std::string agent = "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Agent\r\nBDAY:19790214\r\n";
    // Cards counts only contacts. An agent's card, whether nested, doubly nested or escaped, adds
    // neither a card nor a birthday, even though it holds a BDAY. An AGENT given as a uri is no
    // card, so the Next card after it is read as its own contact.
    const struct {
        const char* Label;
        std::string Text;
        std::vector<TTovane> Birthdays;
        int Cards;
        std::vector<std::string> Refused; // the names of the cards refused
    } cases[] = {
        {"the card on the lines after AGENT:",
         Card("AGENT:\r\n" + agent + "END:VCARD\r\nFN:Boss\r\nBDAY:19620918\r\n"),
         {{"Boss", 18, 8, 1962}},
         1,
         {}},
        {"BEGIN:VCARD on the AGENT line",
         Card("FN:Boss\r\nAGENT:BEGIN:VCARD\r\nFN:Agent\r\nEND:VCARD\r\nBDAY:19620918\r\n"),
         {{"Boss", 18, 8, 1962}},
         1,
         {}},
        {"an agent with an agent",
         Card("AGENT;TYPE=WORK:\r\n" + agent + "AGENT:\r\n" + agent +
              "END:VCARD\r\nEND:VCARD\r\nFN:Boss\r\nBDAY:19620918\r\n"),
         {{"Boss", 18, 8, 1962}},
         1,
         {}},
        // 3.0 escapes the card into one value, and other values are no card at all.
        {"the agent's card as an escaped value",
         Card("AGENT:BEGIN:VCARD\\nFN:Agent\\nEND:VCARD\r\nFN:Boss\r\nBDAY:19620918\r\n"),
         {{"Boss", 18, 8, 1962}},
         1,
         {}},
        {"an agent named by a link",
         Card("AGENT;VALUE=uri:CID:JQPUBLIC.part3.960129T083020.xyzMail@example.com\r\n"
              "FN:Boss\r\nBDAY:19620918\r\n") +
             Card("FN:Next\r\nBDAY:19881103\r\n"),
         {{"Boss", 18, 8, 1962}, {"Next", 3, 10, 1988}},
         2,
         {}},
        // A BEGIN:VCARD that no AGENT: announced starts a contact, even inside an agent's card.
        {"an empty AGENT: and then a card",
         "BEGIN:VCARD\r\nFN:Boss\r\nAGENT:\r\nNOTE:x\r\n" + Card("FN:Next\r\nBDAY:19881103\r\n"),
         {{"Next", 3, 10, 1988}},
         2,
         {"Boss"}},
        {"an agent's card that lost its end",
         "BEGIN:VCARD\r\nFN:Boss\r\nAGENT:\r\n" + agent + Card("FN:Next\r\nBDAY:19881103\r\n"),
         {{"Next", 3, 10, 1988}},
         2,
         {"Boss"}},
        {"the file ends in the agent's card",
         "BEGIN:VCARD\r\nFN:Boss\r\nAGENT:\r\n" + agent + "END:VCARD\r\n",
         {},
         1,
         {"Boss"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        const TVCardContents read = Read(c.Text);
        EXPECT_EQ(read.Birthdays, c.Birthdays);
        EXPECT_EQ(read.Cards, c.Cards);
        std::vector<std::string> refused;
        for (const TVCardRefusal& refusal : read.Refused) {
            refused.push_back(refusal.Name);
            // Every refusal in these cases is for the missing end, so the whole reason is
            // compared.
            EXPECT_EQ(refusal.Reason, "the card has no END:VCARD");
        }
        EXPECT_EQ(refused, c.Refused);
    }
}

// A contact's UID keeps it apart from others of the same name, in another address book too.
TEST(VCardReader, KeepsEachBirthdaysContactUid) {
    // Five cards, four of them with a birthday. No Birthday has a UID but adds no entry.
    const TVCardContents read =
        Read(Card("UID:urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1\r\nFN:Anna\r\n"
                  "BDAY:19800325\r\n") +
             Card("FN:No Uid\r\nBDAY:--0325\r\n") + Card("FN:No Birthday\r\nUID:nb\r\n") +
             Card("FN:Bo\r\nBDAY:19900101\r\nUID: first \r\nUID:second\r\n") +
             Card("FN:Agent's boss\r\nAGENT:\r\nBEGIN:VCARD\r\nUID:agent\r\nEND:VCARD\r\n"
                  "BDAY:19620918\r\n"));
    // Asserted so that the Uids comparison lines up with the four birthdays.
    ASSERT_EQ(read.Birthdays.size(), 4u);
    // Uids runs parallel to Birthdays. It holds an empty string where a card has no UID, and the
    // first UID, trimmed of spaces, where a card has two. The agent's UID is never taken as its
    // boss's.
    EXPECT_EQ(read.Uids, (std::vector<std::string>{"urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1",
                                                   "", "first", ""}));
}

// The size decides before anything is read: of two files that cannot be opened, the one over
// the limit is refused for its size, the other for what opening it says.
TEST(VCardReader, RefusesAFileOverTheSizeLimitUnread) {
    TTempDir dir;
    const struct {
        const char* File;
        std::size_t Size;
        const char* Reason;
    } cases[] = {
        {"too-large.vcf", kMaxVCardFileSize + 1, "larger than 64 MiB"},
        {"small.vcf", 100, "Permission denied"},
    };
    for (const auto& c : cases) {
        // Both files get the same small card, and then their length is set. For too-large.vcf that
        // length is one byte over kMaxVCardFileSize.
        dir.Write(c.File, Card("FN:Anyone\r\nBDAY:19700101\r\n"));
        // Sparse: the blocks are never written.
        std::filesystem::resize_file(dir.File(c.File), c.Size);
        // Mode 0 removes every permission bit, so opening fails for both files, and only the size
        // check tells the two reasons apart.
        ASSERT_EQ(::chmod(dir.File(c.File).c_str(), 0), 0);
    }
    RunUnprivileged(dir, [&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.File);
            try {
                // This read must throw; reaching the next line means the file was read.
                ReadVCardFile(dir.File(c.File), kToday);
                ADD_FAILURE() << "read a file that cannot be opened";
            } catch (const TFileError& error) {
                // The message names the file in the same way for both files; only Reason differs.
                EXPECT_EQ(error.Message(), "Unable to read " + dir.File(c.File));
                EXPECT_EQ(error.Reason(), c.Reason);
            }
        }
    });
}

// Hostile files stay linear: many cards, one endless line, endless folding, an endless card.
TEST(VCardReader, HostileInputStaysFast) {
    std::string many;
    // 10000 cards, each with a yearless birthday, and all of them must be taken.
    for (int i = 0; i < 10000; ++i)
        many += Card("FN:Person " + std::to_string(i) + "\r\nBDAY:--0101\r\n");
    // A quoted-printable name of 4 << 20 = 4194304 bytes, which is refused for its length.
    std::string longLine =
        Card("FN;QUOTED-PRINTABLE:" + std::string(4 << 20, 'x') + "\r\nBDAY:--0101\r\n");
    // One FN folded over 500000 continuation lines, with no END:VCARD.
    std::string folds = "BEGIN:VCARD\r\nFN:x";
    for (int i = 0; i < 500000; ++i)
        folds += "\r\n y";
    // 200000 nested BEGIN:VCARD lines that no AGENT announces. Each starts a contact, giving
    // 200001 cards together with the outer one.
    std::string open = "BEGIN:VCARD\r\n";
    for (int i = 0; i < 200000; ++i)
        open += "BEGIN:VCARD\r\nX:y\r\n";
    // 500000 soft line breaks that carry no value, with no END:VCARD.
    std::string softBreaks = "BEGIN:VCARD\r\nFN;QUOTED-PRINTABLE:";
    for (int i = 0; i < 500000; ++i)
        softBreaks += "=\r\n";

    // One time bound covers all five reads together.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Read(many).Birthdays.size(), 10000u);
    EXPECT_EQ(Read(longLine).Refused.at(0).Reason, "the name is longer than 100 characters");
    // A single unended card gives exactly one refusal, however many folded lines it has.
    EXPECT_EQ(Read(folds).Refused.size(), 1u);
    EXPECT_EQ(Read(open).Cards, 200001);
    EXPECT_EQ(Read(softBreaks).Refused.size(), 1u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(VCardReader, KnowsVCardFileNames) {
    // The extension is matched without regard to case. Only the last extension counts, and a bare
    // "vcf" with no dot is not one.
    EXPECT_TRUE(IsVCardFileName("/home/a/contacts.vcf"));
    EXPECT_TRUE(IsVCardFileName("Contacts.VCF"));
    EXPECT_TRUE(IsVCardFileName("x.vcard"));
    EXPECT_FALSE(IsVCardFileName("tovan.tvd"));
    EXPECT_FALSE(IsVCardFileName("vcf"));
    EXPECT_FALSE(IsVCardFileName("x.vcf.bak"));
}

} // namespace
