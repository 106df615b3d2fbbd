// SPDX-License-Identifier: GPL-3.0-or-later
// tovan-network: the module that holds everything needing Qt Network or QtKeychain.
#include <QNetworkAccessManager>
#include <QObject>

#include "platform/NetworkBackend.h"
#include "platform/networkmodule/AddressBookFetch.h"
#include "platform/networkmodule/KeychainBackend.h"

namespace {

class TQtAddressBookFetcher final : public TAddressBookFetcher {
public:
    ~TQtAddressBookFetcher() override {
        // The fetches first: each still holds its replies of the network access.
        qDeleteAll(FFetches.findChildren<TAddressBookFetch*>(Qt::FindDirectChildrenOnly));
    }

    void Fetch(const TAddressBook& book, const QString& password, const TAddressBookCache& previous,
               const TDate& today, const TFetchLimits& limits, TFetched fetched) override {
        auto* fetch = new TAddressBookFetch(
            IsWebAddress(QString::fromStdString(book.Url)) ? Network() : nullptr, book, password,
            previous, today, limits, &FFetches);
        QObject::connect(
            fetch, &TAddressBookFetch::Finished, &FFetches, [fetch, fetched = std::move(fetched)] {
                fetch->deleteLater();
                fetched(TFetchResult{fetch->Error(), fetch->Result(), fetch->Requests()});
            });
        fetch->Start();
    }

private:
    // Made when a web address is first refreshed: a file or folder needs none.
    QNetworkAccessManager* Network() {
        if (FNetwork == nullptr)
            FNetwork = new QNetworkAccessManager(&FFetches);
        return FNetwork;
    }

    QObject FFetches; // the fetches under way and the network access, ended with it
    QNetworkAccessManager* FNetwork = nullptr;
};

} // namespace

class TQtNetworkModule final : public QObject, public TNetworkModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TOVAN_NETWORK_MODULE_IID)
    Q_INTERFACES(TNetworkModule)
public:
    std::unique_ptr<TAddressBookFetcher> CreateFetcher() override {
        return std::make_unique<TQtAddressBookFetcher>();
    }
    std::unique_ptr<TKeychainBackend> CreateKeychain(int timeoutMs) override {
        return std::make_unique<TQtKeychainBackend>(timeoutMs);
    }
};

#include "NetworkModule.moc"
