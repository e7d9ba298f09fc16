#pragma once

// A team's page over a loopback server: the application's providers with in-memory
// stores, a store in a temporary folder, manual debounce waits, no pictures, and a
// sign-in state set by the test.

#include "app/feature_links.h"
#include "core/constants/app_theme.h"
#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/data/models/app_user.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/providers.h"
#include "platform/storage/storage_providers.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/theme_manager.h"
#include "support/in_memory_credential_store.h"
#include "support/in_memory_preferences_store.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/pending_work.h"
#include "support/people_widgets_fixture.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/virtual_sleeper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include <boost/json/parse.hpp>

namespace kelza::test {

using kelza::test::ScriptedResponse;

inline void prepareTeamPage()
{
    preparePeopleWidgets();
}

// The owner of the teams below.
constexpr qint64 kOwnerId = 7;

// A user of the platform as the server sends it.
inline QByteArray userJson(qint64 id, const QString &prenoms, const QString &nom, const QString &genre = {},
                           const QString &categorie = {}, qint64 teamId = 5)
{
    QByteArray json = "{\"id\":" + QByteArray::number(id) + ",\"prenoms\":\"" + prenoms.toUtf8() + "\",\"nom\":\"" +
        nom.toUtf8() + "\"";
    if (!genre.isEmpty())
        json += ",\"genre\":\"" + genre.toUtf8() + "\"";
    if (!categorie.isEmpty())
        json += ",\"positions\":[{\"id\":" + QByteArray::number(100 + id) +
            ",\"id_utilisateur\":" + QByteArray::number(id) + ",\"id_equipe\":" + QByteArray::number(teamId) +
            ",\"poste\":\"Ailier droit\",\"categorie\":\"" + categorie.toUtf8() + "\"}]";
    return json + "}";
}

// Team 5 owned by kOwnerId with `members` (user objects joined by commas) and `extra`
// keys (",\"competitions\":[...]").
inline QByteArray teamJson(const QByteArray &members, const QByteArray &extra = {})
{
    return "{\"id\":5,\"id_utilisateur\":" + QByteArray::number(kOwnerId) +
        ",\"nom\":\"AS Lagune\",\"lieu\":\"Abidjan\",\"owner\":{\"id\":7,\"nom\":\"Koné\",\"prenoms\":\"Issa\"},"
        "\"members\":[" +
        members + "]" + extra + "}";
}

class TeamPageFixture
{
public:
    TeamPageFixture()
    {
        provideFeatureLinks(container);
        container.overrideWith(credentialStoreProvider, std::shared_ptr<CredentialStore>(credentials));
        container.overrideWith(preferencesStoreProvider, std::shared_ptr<PreferencesStore>(preferences));
        container.overrideWith(sleeperProvider, std::shared_ptr<Sleeper>(debounce));
        container.overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
        container.overrideWith(
            appDatabaseProvider,
            std::make_shared<AppDatabase>([path = folder.filePath(QStringLiteral("db.sqlite"))] { return path; }));
        container.overrideWith(apiClientProvider, loopbackApiClient(server, credentials));
        server.setRoute("GET", u"/api/teams/5/member-stats"_qs, ScriptedResponse::json(200, "{}"));
        server.setRoute("GET", u"/api/follow/status"_qs,
                        ScriptedResponse::json(200, R"({"following":false,"followers_count":3})"));
    }

    ~TeamPageFixture()
    {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
        debounce->completeAll();
    }

    // Signs `id` in (an administrator when `admin`).
    void signIn(qint64 id, bool admin = false)
    {
        const QByteArray json = "{\"id\":" + QByteArray::number(id) +
            ",\"nom\":\"Touré\",\"prenoms\":\"Awa\",\"email\":\"u@club.test\",\"telephone\":\"0700\",\"is_admin\":" +
            (admin ? "true" : "false") + "}";
        awaitTask(container.read(authNotifierProvider.notifier())
                      ->completeRegistration(AppUser::fromJson(boost::json::parse(json.toStdString()).as_object()),
                                             u"token"_qs));
    }

    // The JSON body of the last request to `path`, or null.
    boost::json::value lastBody(const QString &path) const
    {
        const QList<RecordedRequest> requests = server.requestsTo(path);
        return requests.isEmpty() ? boost::json::value() : requests.constLast().jsonBody();
    }

    // First, so that it goes last.
    PendingWorkDrain drain;
    TemporaryFolder folder;
    LoopbackServer server;
    std::shared_ptr<InMemoryCredentialStore> credentials = std::make_shared<InMemoryCredentialStore>();
    std::shared_ptr<InMemoryPreferencesStore> preferences = std::make_shared<InMemoryPreferencesStore>();
    std::shared_ptr<VirtualSleeper> debounce = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Manual);
    ProviderContainer container;
};

// The shown widgets of type W named `name` (any name when empty) under `root`.
template<typename W = QWidget>
QList<W *> shown(const QWidget &root, const QString &name = {})
{
    QList<W *> found;
    for (W *widget : root.findChildren<W *>(name))
        if (widget->isVisibleTo(&root))
            found.append(widget);
    return found;
}

// The shown button of `root` reading `text`, or null.
inline QAbstractButton *buttonReading(const QWidget &root, const QString &text)
{
    for (QAbstractButton *button : shown<QAbstractButton>(root))
        if (button->text() == text)
            return button;
    return nullptr;
}

// The text of the snack bar shown, or "".
inline QString snackText(QWidget *context)
{
    const ui::SnackBar *bar = ui::SnackBarHost::of(context)->current();
    return bar && bar->isVisible() ? bar->message() : QString();
}

// The dialog shown on top, when it is a `D`.
template<typename D = QDialog>
D *shownDialog()
{
    return qobject_cast<D *>(QApplication::activeModalWidget());
}

} // namespace kelza::test
