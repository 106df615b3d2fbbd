// SPDX-License-Identifier: GPL-3.0-or-later
// The refresh of an address book of 1000 contacts from Radicale on this computer: the first one
// (everything read) and one of the unchanged address book (one sync-collection request).
// Run: build/bench/tovan_refresh_bench (needs Debian's python3-radicale).
#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "TempDir.h"
#include "platform/networkmodule/AddressBookFetch.h"
#include "support/DavServer.h"

namespace {

// Storage is the server's data folder, Files holds the .vcf handed to it, Dav owns the running
// server, and Url is the address book's address.
struct TServer {
    TTempDir Storage;
    TTempDir Files;
    std::unique_ptr<TDavServer> Dav;
    std::string Url;
};

// Started at the first use; stopped when the program ends.
TServer& Server() {
    // A function-local static: set up on the first call and destroyed at program exit, which stops
    // the server; a set Dav means an earlier call already started it.
    static TServer s;
    if (s.Dav)
        return s;
    std::string cards;
    for (int i = 0; i < 1000; ++i) {
        char bday[16];
        // 1000 cards with UIDs p0..p999; years 1950..1989, months 1..12 and days 1..28 are all
        // valid together.
        std::snprintf(bday, sizeof bday, "19%02d%02d%02d", 50 + i % 40, 1 + i % 12, 1 + i % 28);
        cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:p" + std::to_string(i) + "\r\nFN:Person " +
                 std::to_string(i) + "\r\nTEL:+4630" + std::to_string(i) + "\r\nBDAY:" + bday +
                 "\r\nEND:VCARD\r\n";
    }
    s.Files.Write("many.vcf", cards);
    // The user and password given here are the pair that Refresh sends with every fetch.
    s.Dav = std::make_unique<TDavServer>("radicale", s.Storage.Path(),
                                         std::vector<std::string>{"--user", "anna:secret"});
    // Port 0 means the server never came up; the book command must answer "ok" for the cards to be
    // stored under /anna/many/. Either failure throws and ends the run with that message.
    if (s.Dav->Port() == 0 ||
        s.Dav->Command("book /anna/many/ " + s.Files.File("many.vcf")) != "ok")
        throw std::runtime_error("Radicale did not start (python3-radicale installed?)");
    s.Url = s.Dav->Url("/anna/many/");
    return s;
}

TAddressBookCache Refresh(QNetworkAccessManager& network, const TAddressBookCache& previous,
                          int& requests) {
    const TAddressBook book{1, "Bench", Server().Url, "anna", "", true};
    TAddressBookFetch fetch(&network, book, QStringLiteral("secret"), previous,
                            TDate{2026, 12, 12});
    // The fetch runs asynchronously on Qt's event loop; this local loop turns until Finished, so
    // Refresh returns only once the whole exchange is over. It needs the QCoreApplication made in
    // main.
    QEventLoop loop;
    QObject::connect(&fetch, &TAddressBookFetch::Finished, &loop, &QEventLoop::quit);
    fetch.Start();
    loop.exec();
    if (!fetch.Succeeded())
        throw std::runtime_error(fetch.Error().toStdString());
    // Overwritten on each call, so callers see the request count of the last refresh only.
    requests = fetch.Requests();
    return fetch.Result();
}

void FirstRefreshOf1000Contacts(benchmark::State& state) {
    QNetworkAccessManager network;
    int requests = 0;
    // Radicale's first reading of a new address book builds its own caches (seconds): that is
    // the server's, measured apart.
    const auto cold = std::chrono::steady_clock::now();
    // An empty previous cache makes the fetch read everything; this first call is timed apart as
    // server_cold_ms, so the iterations measure a server that has already built its caches.
    Refresh(network, {}, requests);
    state.counters["server_cold_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - cold).count();
    std::size_t birthdays = 0;
    for (auto _ : state)
        birthdays = static_cast<std::size_t>(Refresh(network, {}, requests).Birthdays());
    state.counters["birthdays"] = static_cast<double>(birthdays);
    state.counters["requests"] = requests;
}
// Real time, because most of the work is the server process and network waits, not this thread's
// CPU; eight iterations bound the run's length.
BENCHMARK(FirstRefreshOf1000Contacts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(8)
    ->Repetitions(1);

void RefreshOfAnUnchangedAddressBook(benchmark::State& state) {
    QNetworkAccessManager network;
    int requests = 0;
    // The cache of one full read is handed in as previous, so each timed refresh meets an address
    // book that has not changed.
    const TAddressBookCache first = Refresh(network, {}, requests);
    for (auto _ : state)
        benchmark::DoNotOptimize(Refresh(network, first, requests));
    state.counters["requests"] = requests;
}
BENCHMARK(RefreshOfAnUnchangedAddressBook)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    // QNetworkAccessManager and QEventLoop need an application object, so it exists before any
    // benchmark runs.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
