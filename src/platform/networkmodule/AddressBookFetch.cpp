// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/networkmodule/AddressBookFetch.h"

#include <QCryptographicHash>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "base/TextFile.h"
#include "model/VCardReader.h"
#include "platform/networkmodule/DavXml.h"

namespace {

// Converts with fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The form used in every message: user info is removed, so no user name or password written into
// the address appears in an error.
QString Shown(const QUrl& url) {
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

// Hex pairs joined by colons, in upper case: the bytes 0xab 0x01 give "AB:01".
QString Fingerprint(const QByteArray& digest) {
    return QString::fromLatin1(digest.toHex(':').toUpper());
}

// Only these statuses are followed in Send. 304 is not among them, so a not-modified answer
// reaches the callbacks.
bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The cards of a vCard file, link or vdir file; `href` names where they came from.
void AddCards(const TVCardContents& contents, const std::string& href,
              std::vector<TCachedCard>& cards) {
    // Uids is read at the same index as Birthdays, one cached card per birthday. The ETag field is
    // left empty because a file or link carries no per-card version.
    for (std::size_t i = 0; i < contents.Birthdays.size(); ++i)
        cards.push_back(TCachedCard{href, {}, contents.Uids[i], contents.Birthdays[i]});
}

// What a file or an answer holds must be vCards: an error page or the wrong file is said, not
// taken for an empty address book.
bool HoldsNoCards(const TVCardContents& contents, std::string_view bytes) {
    // True only when nothing parsed as a card and the bytes hold more than whitespace. An empty or
    // blank file is therefore taken as an empty address book.
    return contents.Cards == 0 && bytes.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

} // namespace

// FOrigin is the parsed address against which SendsPassword compares every request's host and
// port. FPin is the pinned certificate digest that SSL errors are checked against.
TAddressBookFetch::TAddressBookFetch(QNetworkAccessManager* network, TAddressBook book,
                                     QString password, TAddressBookCache previous, TDate today,
                                     TFetchLimits limits, QObject* parent)
    : QObject(parent), FNetwork(network), FBook(std::move(book)), FPassword(std::move(password)),
      FPrevious(std::move(previous)), FToday(today), FLimits(limits), FOrigin(Q(FBook.Url)),
      FPin(PinnedDigest(FBook.Fingerprint)) {}

// Chooses the path in a fixed order: a local file or folder, a rejected address, a vCard link, the
// stored address books, and otherwise discovery.
void TAddressBookFetch::Start() {
    const QString address = Q(FBook.Url);
    // A file: URL becomes its local path. Any other non-web string is used as a path as it stands.
    if (!IsWebAddress(address)) {
        const QUrl file(address);
        ReadLocal(file.isLocalFile() ? file.toLocalFile().toStdString() : FBook.Url);
        return;
    }
    if (const QString problem = AddressProblem(FBook); !problem.isEmpty())
        return Fail(problem);
    if (IsVCardFileName(FOrigin.path().toStdString()))
        return FetchLink(FOrigin);
    // The address books found last time are asked again, without a new discovery.
    std::vector<QUrl> known;
    for (const TCachedCollection& collection : FPrevious.Collections)
        if (!collection.Url.empty())
            known.emplace_back(Q(collection.Url));
    // Discovery is skipped only when every stored collection has a URL. A single one without a URL
    // starts discovery over.
    if (!known.empty() && known.size() == FPrevious.Collections.size())
        return SyncCollections(std::move(known));
    Discover(FOrigin);
}

// Only the first outcome counts: after Fail or Succeed every later call is ignored. Finished is
// queued, so it never fires inside Start or a reply handler, and a receiver connected right after
// Start still gets it when ReadLocal ends synchronously.
void TAddressBookFetch::Fail(const QString& error) {
    if (FDone)
        return;
    FDone = true;
    // An empty message is replaced, so a failed fetch always carries some text.
    FError = error.isEmpty() ? QStringLiteral("failed") : error;
    QMetaObject::invokeMethod(this, &TAddressBookFetch::Finished, Qt::QueuedConnection);
}

void TAddressBookFetch::Succeed() {
    if (FDone)
        return;
    FDone = true;
    // The book's URL is stamped on the result only on success.
    FResult.Url = FBook.Url;
    QMetaObject::invokeMethod(this, &TAddressBookFetch::Finished, Qt::QueuedConnection);
}

// --- Files and folders ---------------------------------------------------------------------

void TAddressBookFetch::ReadLocal(const std::string& path) {
    namespace fs = std::filesystem;
    TCachedCollection collection;
    collection.Url = path;
    try {
        // The error code makes a failed check count as "not a folder", so the path is then read as
        // a file. directory_iterator takes no code and throws filesystem_error, which is caught
        // below.
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            // A vdir: one contact per .vcf file, in a fixed order.
            std::vector<fs::path> files;
            for (const fs::directory_entry& entry : fs::directory_iterator(path))
                if (IsVCardFileName(entry.path().filename().string()) && entry.is_regular_file(ec))
                    files.push_back(entry.path());
            // Sorting by path gives the fixed order, whatever order the folder lists its entries
            // in.
            std::sort(files.begin(), files.end());
            // Each card's href is its file's name, so cards of one vdir are told apart by file.
            for (const fs::path& file : files)
                AddCards(ReadVCardFile(file.string(), FToday), file.filename().string(),
                         collection.Cards);
        } else {
            const std::string bytes = ReadFileBytes(path);
            // The limit is shown in MiB by shifting the byte count right by 20.
            if (bytes.size() > kMaxVCardFileSize)
                return Fail(QStringLiteral("%1 is larger than %2 MiB")
                                .arg(Q(path))
                                .arg(kMaxVCardFileSize >> 20));
            const TVCardContents contents = ReadVCards(bytes, FToday);
            if (HoldsNoCards(contents, bytes))
                return Fail(QStringLiteral("%1 holds no vCard").arg(Q(path)));
            // A single file gives cards with an empty href.
            AddCards(contents, {}, collection.Cards);
        }
    } catch (const TFileError& e) {
        return Fail(Q(e.what()));
    } catch (const fs::filesystem_error& e) {
        return Fail(QStringLiteral("Unable to read %1: %2").arg(Q(path), Q(e.code().message())));
    }
    FResult.Collections.push_back(std::move(collection));
    Succeed();
}

// --- HTTP ----------------------------------------------------------------------------------

bool TAddressBookFetch::SendsPassword(const QUrl& url) const {
    return !FBook.User.empty() && url.host().compare(FOrigin.host(), Qt::CaseInsensitive) == 0 &&
           url.port(url.scheme() == QLatin1String("https") ? 443 : 80) ==
               FOrigin.port(FOrigin.scheme() == QLatin1String("https") ? 443 : 80);
}

QString TAddressBookFetch::HttpError(const TReply& reply) const {
    if (reply.Status == 401) {
        if (!FPasswordWithheldAt.isEmpty())
            return QStringLiteral("the server sent the request on to %1, another host, which "
                                  "asks for a password; it is not sent there")
                .arg(FPasswordWithheldAt);
        return FBook.User.empty() ? QStringLiteral("the server asks for a user name and password")
                                  : QStringLiteral("the server refused the user name or password");
    }
    return QStringLiteral("the server answered %1 for %2").arg(reply.Status).arg(Shown(reply.Url));
}

// Builds and sends one HTTP request and hands a finished, non-redirect answer to `then`. Redirects
// call Send again, so every hop is checked for the password anew. Nothing is sent once the fetch
// is done.
void TAddressBookFetch::Send(TRequest request, TThen then, int redirects) {
    if (FDone)
        return;
    const QUrl url = request.Url;
    const bool withPassword = SendsPassword(url);
    // Loopback hosts are exempt, so a local server over plain http still gets the password.
    if (withPassword && url.scheme() != QLatin1String("https") && !IsLocalHost(url.host()))
        return Fail(
            QStringLiteral("a password goes only over https, and %1 is http").arg(Shown(url)));
    // Records the first other host that was not given the password, so that a later 401 can name
    // it in HttpError.
    if (!withPassword && !FBook.User.empty() && FPasswordWithheldAt.isEmpty() &&
        url.host().compare(FOrigin.host(), Qt::CaseInsensitive) != 0)
        FPasswordWithheldAt = url.host();

    QNetworkRequest http(url);
    // Redirects are followed here, so that the password stays with its host.
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                      QNetworkRequest::ManualRedirectPolicy);
    // The idle timeout ends a transfer that stays silent this long. FLimits.TotalMs below bounds
    // the whole answer.
    http.setTransferTimeout(FLimits.IdleMs);
    http.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tovan/" TOVAN_VERSION));
    if (!request.Body.isEmpty())
        http.setHeader(QNetworkRequest::ContentTypeHeader,
                       QStringLiteral("application/xml; charset=utf-8"));
    if (!request.Depth.isEmpty())
        http.setRawHeader("Depth", request.Depth);
    for (const auto& [name, value] : request.Headers)
        http.setRawHeader(name, value);
    if (withPassword)
        http.setRawHeader("Authorization",
                          "Basic " +
                              (Q(FBook.User) + QLatin1Char(':') + FPassword).toUtf8().toBase64());
    // Counts every request, redirect hops included.
    ++FRequests;
    QNetworkReply* reply = FNetwork->sendCustomRequest(http, request.Method, request.Body);

    // Shared by the three handlers of this reply through the shared_ptr, so it lives as long as
    // any of them.
    struct TState {
        QByteArray Body;
        QString Stopped; // why we ended the answer ourselves
        QString Certificate;
    };
    auto state = std::make_shared<TState>();
    // Keeps the first reason only. The abort makes the reply finish, and the finished handler then
    // reports that reason before anything else.
    const auto stop = [reply, state](QString why) {
        if (state->Stopped.isEmpty())
            state->Stopped = std::move(why);
        reply->abort();
    };
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, state, stop] {
        // The size is checked after each chunk is appended, so the body can exceed MaxBytes by one
        // chunk before the reply is aborted.
        state->Body += reply->readAll();
        if (state->Body.size() > FLimits.MaxBytes)
            stop(QStringLiteral("the server's answer is larger than %1 MB, so it was not read "
                                "to its end")
                     .arg(FLimits.MaxBytes >> 20));
    });
    // The reply is the timer's context, so the timer is dropped along with the reply once
    // deleteLater runs.
    QTimer::singleShot(FLimits.TotalMs, reply, [this, stop] {
        stop(QStringLiteral("the server's answer took longer than %1 s")
                 .arg(FLimits.TotalMs / 1000));
    });
    connect(reply, &QNetworkReply::sslErrors, this,
            [this, reply, state](const QList<QSslError>& errors) {
                // The peer's certificate is used, or failing that the first error's certificate.
                QSslCertificate certificate = reply->sslConfiguration().peerCertificate();
                for (const QSslError& error : errors)
                    if (certificate.isNull())
                        certificate = error.certificate();
                const QByteArray digest = certificate.digest(QCryptographicHash::Sha256);
                // A matching pin ignores exactly these errors. Otherwise only the reason is
                // stored: errors left unignored make Qt end the connection, and the finished
                // handler reports the stored reason.
                if (!FPin.isEmpty() && digest == FPin) {
                    reply->ignoreSslErrors(errors);
                    return;
                }
                QStringList reasons;
                for (const QSslError& error : errors)
                    reasons << error.errorString();
                state->Certificate =
                    QStringLiteral("the server's certificate is refused (%1); its SHA-256 "
                                   "fingerprint is %2")
                        .arg(reasons.join(QStringLiteral("; ")), Fingerprint(digest));
            });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, state, request = std::move(request), then = std::move(then),
             redirects]() mutable {
                // The reply is deleted on every path, including the early returns below.
                reply->deleteLater();
                if (FDone)
                    return;
                state->Body += reply->readAll();
                // A reason set by stop or the certificate check comes before any status, since the
                // aborted reply has none worth reading.
                if (!state->Stopped.isEmpty())
                    return Fail(state->Stopped);
                if (!state->Certificate.isEmpty())
                    return Fail(state->Certificate);
                TReply answer;
                answer.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                answer.Url = reply->url();
                // Status 0 means no HTTP answer came. Aborts from stop were handled above, so a
                // cancellation here comes from the idle timeout set by setTransferTimeout.
                if (answer.Status == 0) {
                    if (reply->error() == QNetworkReply::OperationCanceledError)
                        return Fail(QStringLiteral("the server sent nothing for %1 s")
                                        .arg(FLimits.IdleMs / 1000));
                    return Fail(reply->errorString());
                }
                if (IsRedirect(answer.Status)) {
                    // The target is resolved against the URL that answered, so a relative Location
                    // works.
                    const QUrl target = reply->url().resolved(
                        reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
                    if (!target.isValid() || target.isEmpty())
                        return Fail(QStringLiteral("the server sent a redirect without a target"));
                    // With MaxRedirects 5, a request made after five redirects fails on a sixth
                    // one, so five are followed.
                    if (redirects >= FLimits.MaxRedirects)
                        return Fail(QStringLiteral("the server sent more than %1 redirects")
                                        .arg(FLimits.MaxRedirects));
                    // Only 303 turns the request into a GET without a body. Other redirects keep
                    // the method, body and headers, so a PROPFIND stays a PROPFIND.
                    if (answer.Status == 303) {
                        request.Method = "GET";
                        request.Body.clear();
                    }
                    request.Url = target;
                    return Send(std::move(request), std::move(then), redirects + 1);
                }
                // `then` gets every non-redirect answer with a status, errors included, and
                // decides on the status itself.
                answer.Body = std::move(state->Body);
                answer.ETag = reply->rawHeader("ETag");
                answer.LastModified = reply->rawHeader("Last-Modified");
                then(answer);
            });
}

// Fails unless the answer is a 207 that parses. Callers only return on nullopt, since Fail has
// already been called.
std::optional<TDavMultiStatus> TAddressBookFetch::MultiStatus(const TReply& reply) {
    if (reply.Status != 207) {
        Fail(HttpError(reply));
        return std::nullopt;
    }
    QString error;
    std::optional<TDavMultiStatus> parsed = ParseMultiStatus(reply.Body, error);
    if (!parsed)
        Fail(error);
    return parsed;
}

// --- A vCard link --------------------------------------------------------------------------

void TAddressBookFetch::FetchLink(const QUrl& url) {
    // The stored copy counts only when there is exactly one collection and, below, its URL is the
    // book's URL.
    const TCachedCollection* previous =
        FPrevious.Collections.size() == 1 ? &FPrevious.Collections.front() : nullptr;
    TRequest request{"GET", url, {}, {}, {}};
    // The version of the last good copy: the server answers 304 when it is still current.
    if (previous != nullptr && previous->Url == FBook.Url) {
        const QByteArray tag = QByteArray::fromStdString(previous->Tag);
        // The stored tag is "etag " or "modified " followed by the header value: "etag \"abc\""
        // sends If-None-Match: "abc".
        if (tag.startsWith("etag "))
            request.Headers.append({"If-None-Match", tag.mid(5)});
        else if (tag.startsWith("modified "))
            request.Headers.append({"If-Modified-Since", tag.mid(9)});
    }
    Send(request, [this, previous](const TReply& reply) {
        // A 304 reuses the stored collection unchanged. A 304 without one falls through to the
        // non-200 failure.
        if (reply.Status == 304 && previous != nullptr) {
            FResult.Collections.push_back(*previous);
            return Succeed();
        }
        if (reply.Status != 200)
            return Fail(HttpError(reply));
        const std::string_view bytes(reply.Body.constData(),
                                     static_cast<std::size_t>(reply.Body.size()));
        const TVCardContents contents = ReadVCards(bytes, FToday);
        if (HoldsNoCards(contents, bytes))
            return Fail(QStringLiteral("%1 holds no vCard").arg(Shown(reply.Url)));
        TCachedCollection collection;
        collection.Url = FBook.Url;
        // The ETag is preferred over Last-Modified. With neither, the tag stays empty and the next
        // fetch asks without a condition.
        collection.Tag = !reply.ETag.isEmpty() ? "etag " + reply.ETag.toStdString()
                         : !reply.LastModified.isEmpty()
                             ? "modified " + reply.LastModified.toStdString()
                             : std::string();
        AddCards(contents, {}, collection.Cards);
        FResult.Collections.push_back(std::move(collection));
        Succeed();
    });
}

// --- CardDAV discovery ---------------------------------------------------------------------

void TAddressBookFetch::Discover(const QUrl& url) {
    // Depth 0 asks about the addressed resource alone.
    const auto propfind = [this](const QUrl& at, TThen then) {
        Send({"PROPFIND", at, PropfindBody(), "0", {}}, std::move(then));
    };
    // For a bare server address, the well-known path is tried first. Any answer to it other than
    // 207 leads to a PROPFIND on the address itself.
    if (url.path().isEmpty() || url.path() == QLatin1String("/")) {
        // A server's address alone: its well-known address leads to the address books.
        QUrl wellKnown = url;
        wellKnown.setPath(QStringLiteral("/.well-known/carddav"));
        return propfind(wellKnown, [this, url, propfind](const TReply& reply) {
            if (reply.Status == 207)
                return FromPropfind(reply, url);
            propfind(url, [this, url](const TReply& again) { FromPropfind(again, url); });
        });
    }
    propfind(url, [this, url](const TReply& reply) { FromPropfind(reply, url); });
}

// With Depth 0, the first response describes the resource that was asked about, and the steps
// below test it for an address book, a home set and a principal, in that order.
void TAddressBookFetch::FromPropfind(const TReply& reply, const QUrl& asked) {
    // A plain web server knows no PROPFIND: the address may be a vCard file without ".vcf".
    if (reply.Status == 405 || reply.Status == 501)
        return FetchLink(asked);
    const std::optional<TDavMultiStatus> found = MultiStatus(reply);
    if (!found)
        return;
    const TDavResponse* self = found->Responses.empty() ? nullptr : &found->Responses.front();
    if (self == nullptr)
        return Fail(QStringLiteral("the server said nothing about %1").arg(Shown(reply.Url)));
    if (self->IsAddressBook) {
        // The Href is resolved against the URL that answered, which may differ from `asked` after
        // redirects.
        const QUrl url = reply.Url.resolved(QUrl(self->Href));
        TCachedCollection collection;
        // Stored in fully encoded form, the same form SyncNext and ReadWhole use, so later lookups
        // match.
        collection.Url = url.toString(QUrl::FullyEncoded).toStdString();
        const bool known = std::any_of(
            FPrevious.Collections.begin(), FPrevious.Collections.end(),
            [&collection](const TCachedCollection& c) { return c.Url == collection.Url; });
        // An address book already in the cache is synced from its stored token instead of being
        // read whole.
        if (known)
            return SyncCollections({url});
        // Read whole for the first time: this answer already gave its token and CTag.
        collection.SyncToken = self->SyncToken.toStdString();
        collection.Tag = self->CTag.toStdString();
        // With no previous collection, QueryCards asks for the full card data.
        return QueryCards(std::move(collection), nullptr);
    }
    if (!self->AddressBookHomeSet.isEmpty())
        return ListHome(reply.Url.resolved(QUrl(self->AddressBookHomeSet)));
    if (self->CurrentUserPrincipal.isEmpty())
        return Fail(QStringLiteral("no address book was found at %1").arg(Shown(reply.Url)));
    const QUrl principal = reply.Url.resolved(QUrl(self->CurrentUserPrincipal));
    // Asks the principal for its home set. The first response that names one is used.
    Send({"PROPFIND", principal, PropfindBody(), "0", {}}, [this](const TReply& answer) {
        const std::optional<TDavMultiStatus> props = MultiStatus(answer);
        if (!props)
            return;
        for (const TDavResponse& response : props->Responses)
            if (!response.AddressBookHomeSet.isEmpty())
                return ListHome(answer.Url.resolved(QUrl(response.AddressBookHomeSet)));
        Fail(QStringLiteral("the server names no address book home for %1").arg(Shown(answer.Url)));
    });
}

void TAddressBookFetch::ListHome(const QUrl& home) {
    // Depth 1 lists the home and its children. Only the responses marked as address books are
    // kept, in the server's order.
    Send({"PROPFIND", home, PropfindBody(), "1", {}}, [this](const TReply& reply) {
        const std::optional<TDavMultiStatus> listed = MultiStatus(reply);
        if (!listed)
            return;
        std::vector<QUrl> books;
        for (const TDavResponse& response : listed->Responses)
            if (response.IsAddressBook)
                books.push_back(reply.Url.resolved(QUrl(response.Href)));
        if (books.empty())
            return Fail(QStringLiteral("there is no address book in %1").arg(Shown(reply.Url)));
        SyncCollections(std::move(books));
    });
}

// --- CardDAV address books -----------------------------------------------------------------

void TAddressBookFetch::SyncCollections(std::vector<QUrl> urls) {
    // Reversed, so that pop_back takes the books in their original order. They are synced one at a
    // time, and their results are appended in that order.
    FPending = std::move(urls);
    std::reverse(FPending.begin(), FPending.end());
    SyncNext();
}

void TAddressBookFetch::SyncNext() {
    if (FPending.empty())
        return Succeed();
    const QUrl url = FPending.back();
    FPending.pop_back();
    // The lookup key uses the same fully encoded form under which collections are stored.
    const std::string key = url.toString(QUrl::FullyEncoded).toStdString();
    const auto previous = std::find_if(FPrevious.Collections.begin(), FPrevious.Collections.end(),
                                       [&key](const TCachedCollection& c) { return c.Url == key; });
    Sync(url, previous == FPrevious.Collections.end() ? nullptr : &*previous);
}

void TAddressBookFetch::CollectionDone(TCachedCollection collection) {
    FResult.Collections.push_back(std::move(collection));
    SyncNext();
}

QString TAddressBookFetch::CardKey(const QUrl& base, const QString& href) const {
    return base.resolved(QUrl(href)).adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyEncoded);
}

// Takes only the first card in the data. Data that yields no birthday gives nullopt, so that card
// is not kept.
std::optional<TCachedCard> TAddressBookFetch::Card(const QString& key, const QString& etag,
                                                   const QByteArray& data) const {
    const TVCardContents contents = ReadVCards(
        std::string_view(data.constData(), static_cast<std::size_t>(data.size())), FToday);
    if (contents.Birthdays.empty())
        return std::nullopt;
    return TCachedCard{key.toStdString(), etag.toStdString(), contents.Uids.front(),
                       contents.Birthdays.front()};
}

// Without a stored token the address book is read whole. Otherwise only the changes since that
// token are asked for.
void TAddressBookFetch::Sync(const QUrl& url, const TCachedCollection* previous) {
    if (previous == nullptr || previous->SyncToken.empty())
        return ReadWhole(url, previous);
    // What changed since the last refresh, with the changed cards' data.
    Send({"REPORT", url, SyncCollectionBody(Q(previous->SyncToken)), "0", {}},
         [this, url, previous](const TReply& reply) {
             // A token the server no longer knows (403, 409) or a server without the report:
             // the whole address book is read again.
             if (reply.Status != 207 && reply.Status != 401)
                 return ReadWhole(url, previous);
             const std::optional<TDavMultiStatus> changes = MultiStatus(reply);
             if (!changes)
                 return;
             // Starts from the stored cards. The token is replaced only when the server sends a
             // new one.
             TCachedCollection collection = *previous;
             if (!changes->SyncToken.isEmpty())
                 collection.SyncToken = changes->SyncToken.toStdString();
             ApplyChanges(std::move(collection), reply, *changes);
         });
}

// Merges a multistatus of changes into the collection by card key. A 404 removes the card, data
// replaces or adds it, and a changed card without data is fetched through Multiget. Cards keep
// their order, and new ones go to the end.
void TAddressBookFetch::ApplyChanges(TCachedCollection collection, const TReply& reply,
                                     const TDavMultiStatus& changes) {
    const QString self = CardKey(reply.Url, reply.Url.path(QUrl::FullyEncoded));
    QHash<QString, std::size_t> index;
    for (std::size_t i = 0; i < collection.Cards.size(); ++i)
        index.insert(Q(collection.Cards[i].Href), i);
    std::vector<bool> removed(collection.Cards.size(), false);
    QStringList missing; // changed cards whose data did not come along
    for (const TDavResponse& response : changes.Responses) {
        const QString key = CardKey(reply.Url, response.Href);
        // The collection's own entry is skipped, also when it is listed without its trailing
        // slash.
        if (key == self || key + QLatin1Char('/') == self)
            continue;
        const auto known = index.constFind(key);
        std::optional<TCachedCard> card;
        // A change that brings no data cannot be applied yet, so it is left to Multiget.
        if (response.Status != 404 && !response.HasAddressData) {
            missing << key;
            continue;
        }
        if (response.Status != 404)
            card = Card(key, response.ETag, response.AddressData);
        if (known != index.constEnd()) {
            if (card)
                collection.Cards[*known] = std::move(*card);
            else
                removed[*known] = true;
        } else if (card) {
            index.insert(key, collection.Cards.size());
            collection.Cards.push_back(std::move(*card));
            // `removed` grows with Cards, so the two stay index for index.
            removed.push_back(false);
        }
    }
    std::vector<TCachedCard> kept;
    for (std::size_t i = 0; i < collection.Cards.size(); ++i)
        if (!removed[i])
            kept.push_back(std::move(collection.Cards[i]));
    collection.Cards = std::move(kept);
    if (missing.isEmpty())
        return CollectionDone(std::move(collection));
    // The second pass cannot loop: Multiget turns every missing or dataless response into a 404,
    // so `missing` stays empty then.
    Multiget(std::move(collection), missing);
}

void TAddressBookFetch::Multiget(TCachedCollection collection, const QStringList& hrefs) {
    const QUrl url(Q(collection.Url));
    Send({"REPORT", url, MultigetBody(hrefs), "0", {}},
         [this, collection = std::move(collection), hrefs](const TReply& reply) mutable {
             std::optional<TDavMultiStatus> cards = MultiStatus(reply);
             if (!cards)
                 return;
             // A card asked for that did not come is gone.
             QSet<QString> answered;
             // Keys are built with CardKey, the same form as the requested hrefs, so the
             // comparison below matches.
             for (const TDavResponse& response : cards->Responses)
                 answered.insert(CardKey(reply.Url, response.Href));
             for (const QString& href : hrefs)
                 if (!answered.contains(href)) {
                     TDavResponse gone;
                     gone.Href = href;
                     gone.Status = 404;
                     cards->Responses.push_back(std::move(gone));
                 }
             for (TDavResponse& response : cards->Responses)
                 if (response.Status != 404 && !response.HasAddressData)
                     response.Status = 404;
             ApplyChanges(std::move(collection), reply, *cards);
         });
}

// Reads the token and CTag before listing the cards, so that a sync from that token later also
// covers changes made during the listing.
void TAddressBookFetch::ReadWhole(const QUrl& url, const TCachedCollection* previous) {
    // The collection's token and CTag first, so that no change made meanwhile is missed.
    Send({"PROPFIND", url, PropfindBody(), "0", {}}, [this, url, previous](const TReply& reply) {
        // The vCard file a plain web server gave last time.
        if (reply.Status == 405 || reply.Status == 501)
            return FetchLink(url);
        const std::optional<TDavMultiStatus> state = MultiStatus(reply);
        if (!state)
            return;
        TCachedCollection collection;
        collection.Url = url.toString(QUrl::FullyEncoded).toStdString();
        // Only the first response, the collection itself at Depth 0, is read. The loop breaks
        // after it.
        for (const TDavResponse& response : state->Responses) {
            if (!response.SyncToken.isEmpty())
                collection.SyncToken = response.SyncToken.toStdString();
            if (!response.CTag.isEmpty())
                collection.Tag = response.CTag.toStdString();
            break;
        }
        // A server without sync tokens: an unchanged CTag means an unchanged address book.
        if (previous != nullptr && collection.SyncToken.empty() && !collection.Tag.empty() &&
            collection.Tag == previous->Tag)
            return CollectionDone(*previous);
        QueryCards(std::move(collection), previous);
    });
}

void TAddressBookFetch::QueryCards(TCachedCollection collection,
                                   const TCachedCollection* previous) {
    const QUrl url(Q(collection.Url));
    // With stored cards, only the ETags are asked for and compared. With none, or no previous
    // collection, the full data comes at once.
    const bool compare = previous != nullptr && !previous->Cards.empty();
    Send({"REPORT", url, AddressBookQueryBody(!compare), "1", {}},
         [this, collection = std::move(collection), previous,
          compare](const TReply& answer) mutable {
             // Some servers fail at the query (Xandikos 0.2 at any filter): every card
             // is read instead.
             if (answer.Status >= 400 && answer.Status != 401)
                 return ReadAll(std::move(collection));
             const std::optional<TDavMultiStatus> cards = MultiStatus(answer);
             if (!cards)
                 return;
             if (!compare) {
                 const QString self = CardKey(answer.Url, answer.Url.path(QUrl::FullyEncoded));
                 for (const TDavResponse& response : cards->Responses) {
                     const QString key = CardKey(answer.Url, response.Href);
                     // The collection's own entry and responses without data are skipped.
                     if (key == self || !response.HasAddressData)
                         continue;
                     if (std::optional<TCachedCard> card =
                             Card(key, response.ETag, response.AddressData))
                         collection.Cards.push_back(std::move(*card));
                 }
                 return CollectionDone(std::move(collection));
             }
             // Only the ETags came: the cards whose version is new are fetched.
             QHash<QString, const TCachedCard*> known;
             for (const TCachedCard& card : previous->Cards)
                 known.insert(Q(card.Href), &card);
             QStringList changed;
             for (const TDavResponse& response : cards->Responses) {
                 const QString key = CardKey(answer.Url, response.Href);
                 // A response without an ETag is neither kept nor fetched.
                 if (response.ETag.isEmpty() ||
                     key == CardKey(answer.Url, answer.Url.path(QUrl::FullyEncoded)))
                     continue;
                 const auto card = known.constFind(key);
                 // An unchanged ETag keeps the stored card. A new or changed one is fetched and
                 // added at the end by ApplyChanges.
                 if (card != known.constEnd() && Q((*card)->ETag) == response.ETag)
                     collection.Cards.push_back(**card);
                 else
                     changed << key;
             }
             if (changed.isEmpty())
                 return CollectionDone(std::move(collection));
             Multiget(std::move(collection), changed);
         });
}

void TAddressBookFetch::ReadAll(TCachedCollection collection) {
    // sync-collection from no token lists every card, with its data.
    const QUrl url(Q(collection.Url));
    // With no token, the report lists every card with its data.
    Send({"REPORT", url, SyncCollectionBody(QString()), "0", {}},
         [this, collection = std::move(collection)](const TReply& reply) mutable {
             const std::optional<TDavMultiStatus> cards = MultiStatus(reply);
             if (!cards)
                 return;
             // The cards are cleared, so that the collection is rebuilt from this answer alone.
             collection.Cards.clear();
             if (!cards->SyncToken.isEmpty())
                 collection.SyncToken = cards->SyncToken.toStdString();
             ApplyChanges(std::move(collection), reply, *cards);
         });
}
