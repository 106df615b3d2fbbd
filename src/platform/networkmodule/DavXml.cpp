// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/networkmodule/DavXml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kDav = QStringLiteral("DAV:");
const QString kCardDav = QStringLiteral("urn:ietf:params:xml:ns:carddav");
const QString kCalendarServer = QStringLiteral("http://calendarserver.org/ns/");

// "HTTP/1.1 404 Not Found" -> 404.
int StatusCode(const QString& line) {
    // The line is simplified and split on spaces, so "HTTP/1.1 404 Not Found" gives the words
    // "HTTP/1.1", "404", "Not" and "Found", and the second one gives 404; a line with fewer than
    // two words, or a second word that is no number, gives 0, which no caller counts as success.
    const QStringList words = line.simplified().split(QLatin1Char(' '));
    return words.size() >= 2 ? words[1].toInt() : 0;
}

// Elements are matched by namespace URI and local name, not by prefix, so a server may use any
// prefix it likes for DAV:, CardDAV or the calendarserver namespace.
bool Is(const QXmlStreamReader& xml, const QString& ns, QLatin1String name) {
    return xml.namespaceUri() == ns && xml.name() == name;
}

// The properties inside <prop>; a property's href child is read where the property is.
void ReadProp(QXmlStreamReader& xml, TDavResponse& into) {
    while (xml.readNextStartElement()) {
        if (Is(xml, kDav, QLatin1String("resourcetype"))) {
            while (xml.readNextStartElement()) {
                if (Is(xml, kCardDav, QLatin1String("addressbook")))
                    into.IsAddressBook = true;
                xml.skipCurrentElement();
            }
        } else if (Is(xml, kDav, QLatin1String("current-user-principal")) ||
                   Is(xml, kCardDav, QLatin1String("addressbook-home-set"))) {
            // Which field gets the href is chosen by the local name alone, because the branch
            // above already checked the namespace; the isEmpty test keeps only the first href when
            // a server lists several.
            QString& target = xml.name() == QLatin1String("current-user-principal")
                                  ? into.CurrentUserPrincipal
                                  : into.AddressBookHomeSet;
            while (xml.readNextStartElement()) {
                if (Is(xml, kDav, QLatin1String("href")) && target.isEmpty())
                    target = xml.readElementText().trimmed();
                else
                    xml.skipCurrentElement();
            }
        } else if (Is(xml, kDav, QLatin1String("getetag"))) {
            // IncludeChildElements gathers the text of any nested elements, where the default
            // would stop reading with an error on them.
            into.ETag = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (Is(xml, kCardDav, QLatin1String("address-data"))) {
            into.AddressData = xml.readElementText(QXmlStreamReader::IncludeChildElements).toUtf8();
            // HasAddressData marks that the element was there at all, so a card whose address data
            // is empty can be told apart from a response that carried none.
            into.HasAddressData = true;
        } else if (Is(xml, kDav, QLatin1String("sync-token"))) {
            into.SyncToken = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (Is(xml, kCalendarServer, QLatin1String("getctag"))) {
            into.CTag = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else {
            xml.skipCurrentElement();
        }
    }
}

// A <propstat>: its properties count only when its status is 2xx.
void ReadPropstat(QXmlStreamReader& xml, TDavResponse& into) {
    // The properties are gathered apart and merged only after the status is known. For example, a
    // response with a 200 propstat holding getetag and a 404 propstat listing getctag merges the
    // ETag and leaves CTag untouched.
    TDavResponse found;
    int status = 0;
    while (xml.readNextStartElement()) {
        if (Is(xml, kDav, QLatin1String("prop")))
            ReadProp(xml, found);
        else if (Is(xml, kDav, QLatin1String("status")))
            status = StatusCode(xml.readElementText());
        else
            xml.skipCurrentElement();
    }
    if (status < 200 || status > 299)
        return;
    // IsAddressBook is ORed and the text fields are overwritten only when non-empty, so a later
    // propstat cannot erase what an earlier 2xx one gave.
    into.IsAddressBook = into.IsAddressBook || found.IsAddressBook;
    for (auto field :
         {&TDavResponse::ETag, &TDavResponse::CurrentUserPrincipal,
          &TDavResponse::AddressBookHomeSet, &TDavResponse::SyncToken, &TDavResponse::CTag})
        if (!(found.*field).isEmpty())
            into.*field = found.*field;
    if (found.HasAddressData) {
        into.AddressData = found.AddressData;
        into.HasAddressData = true;
    }
}

// The response-level status is kept apart from the propstat statuses; a sync report gives one here
// for a removed member, together with its href but no propstat.
TDavResponse ReadResponse(QXmlStreamReader& xml) {
    TDavResponse response;
    while (xml.readNextStartElement()) {
        if (Is(xml, kDav, QLatin1String("href")))
            response.Href = xml.readElementText().trimmed();
        else if (Is(xml, kDav, QLatin1String("status")))
            response.Status = StatusCode(xml.readElementText());
        else if (Is(xml, kDav, QLatin1String("propstat")))
            ReadPropstat(xml, response);
        else
            xml.skipCurrentElement();
    }
    return response;
}

// A request body: the document with its namespaces, `body` writing what is inside the root.
template <typename F> QByteArray Document(const QString& ns, const QString& root, F body) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    // writeNamespace before the root start element declares the d, card and cs prefixes once, on
    // the root, for the whole body.
    xml.writeStartDocument();
    xml.writeNamespace(kDav, QStringLiteral("d"));
    xml.writeNamespace(kCardDav, QStringLiteral("card"));
    xml.writeNamespace(kCalendarServer, QStringLiteral("cs"));
    xml.writeStartElement(ns, root);
    body(xml);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

void WriteCardProps(QXmlStreamWriter& xml, bool withData) {
    xml.writeStartElement(kDav, QStringLiteral("prop"));
    xml.writeEmptyElement(kDav, QStringLiteral("getetag"));
    if (withData) {
        xml.writeStartElement(kCardDav, QStringLiteral("address-data"));
        // Only these four vCard properties are asked for, which keeps each card in the answer
        // small.
        for (const char* name : {"FN", "N", "BDAY", "UID"}) {
            xml.writeEmptyElement(kCardDav, QStringLiteral("prop"));
            xml.writeAttribute(QStringLiteral("name"), QLatin1String(name));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

} // namespace

std::optional<TDavMultiStatus> ParseMultiStatus(const QByteArray& body, QString& error) {
    QXmlStreamReader xml(body);
    TDavMultiStatus result;
    bool root = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Any document type declaration makes the whole answer fail before anything else in it is
        // read.
        if (xml.tokenType() == QXmlStreamReader::DTD) {
            error = QStringLiteral("the server's answer declares a document type, which is not "
                                   "read");
            return std::nullopt;
        }
        if (xml.tokenType() != QXmlStreamReader::StartElement)
            continue;
        // The first start element decides: if it is not DAV: multistatus, nothing further is read.
        if (!Is(xml, kDav, QLatin1String("multistatus"))) {
            error = QStringLiteral("the server's answer is no WebDAV multistatus");
            return std::nullopt;
        }
        root = true;
        // Only the direct children of the root are read; a sync report puts its new sync-token
        // here, beside the responses, rather than inside a prop.
        while (xml.readNextStartElement()) {
            if (Is(xml, kDav, QLatin1String("response")))
                result.Responses.push_back(ReadResponse(xml));
            else if (Is(xml, kDav, QLatin1String("sync-token")))
                result.SyncToken = xml.readElementText().trimmed();
            else
                xml.skipCurrentElement();
        }
        // Reading stops at the root's end, so nothing after it is looked at.
        break;
    }
    if (xml.hasError() || !root) {
        // With no root element, for example on an empty body, the message says "no document"
        // rather than the reader's own error text.
        error = QStringLiteral("the server's answer is not readable XML: %1")
                    .arg(root ? xml.errorString() : QStringLiteral("no document"));
        return std::nullopt;
    }
    return result;
}

QByteArray PropfindBody() {
    // These are the properties that discovery and the change check read back: resourcetype, the
    // principal, the home set, sync-token and getctag.
    return Document(kDav, QStringLiteral("propfind"), [](QXmlStreamWriter& xml) {
        xml.writeStartElement(kDav, QStringLiteral("prop"));
        xml.writeEmptyElement(kDav, QStringLiteral("resourcetype"));
        xml.writeEmptyElement(kDav, QStringLiteral("current-user-principal"));
        xml.writeEmptyElement(kCardDav, QStringLiteral("addressbook-home-set"));
        xml.writeEmptyElement(kDav, QStringLiteral("sync-token"));
        xml.writeEmptyElement(kCalendarServer, QStringLiteral("getctag"));
        xml.writeEndElement();
    });
}

// With withData false the answer holds only hrefs and ETags, enough to compare against the cached
// copy before fetching the cards.
QByteArray AddressBookQueryBody(bool withData) {
    return Document(kCardDav, QStringLiteral("addressbook-query"),
                    [withData](QXmlStreamWriter& xml) {
                        WriteCardProps(xml, withData);
                        xml.writeStartElement(kCardDav, QStringLiteral("filter"));
                        // A prop-filter with no test inside matches the cards that have the
                        // property.
                        xml.writeEmptyElement(kCardDav, QStringLiteral("prop-filter"));
                        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("BDAY"));
                        xml.writeEndElement();
                    });
}

QByteArray SyncCollectionBody(const QString& token) {
    return Document(kDav, QStringLiteral("sync-collection"), [&token](QXmlStreamWriter& xml) {
        xml.writeTextElement(kDav, QStringLiteral("sync-token"), token);
        // Level 1 asks for the collection's direct members only, not for anything deeper.
        xml.writeTextElement(kDav, QStringLiteral("sync-level"), QStringLiteral("1"));
        WriteCardProps(xml, true);
    });
}

QByteArray MultigetBody(const QStringList& hrefs) {
    return Document(kCardDav, QStringLiteral("addressbook-multiget"),
                    [&hrefs](QXmlStreamWriter& xml) {
                        WriteCardProps(xml, true);
                        // One href element is written per card, in the order given; an empty list
                        // writes a multiget with no hrefs.
                        for (const QString& href : hrefs)
                            xml.writeTextElement(kDav, QStringLiteral("href"), href);
                    });
}
