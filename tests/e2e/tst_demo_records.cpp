// Every match, competition and activity the local platform server serves, in its lists
// and one by one, is read by the client's strict record readers without error.

#include "core/network/api_client.h"
#include "dev_server.h"
#include "features/activities/data/models/activity.h"
#include "features/competitions/data/models/competition.h"
#include "features/matches/data/models/match_game.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_type_error.h"
#include "support/in_memory_credential_store.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace kelza;

namespace {

using Reader = std::function<void(const boost::json::object &)>;

// Hides the record type behind one function type, so that one test body can check three kinds of
// record. The parsed record is dropped: a record passes when fromJson returns and fails when it
// throws.
template<typename Record>
Reader readerOf()
{
    return [](const boost::json::object &json) { Record::fromJson(json); };
}

} // namespace

// QTest keeps column values through the meta-type system, so the data table can hold a Reader and
// QFETCH can take it back.
Q_DECLARE_METATYPE(Reader)

class TstDemoRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the rows, which then share this server and the signed-in client. A check
    // that fails here makes QTest skip the rows.
    void initTestCase()
    {
        test::prepareTestEnvironment();
        devserver::DevServer::Options options;
        options.console = [](const QString &) {};
        m_server = std::make_unique<devserver::DevServer>(options);
        // Port 0 lets the system pick a free port, so port() has to be read after the start
        // succeeded.
        QVERIFY2(m_server->start(QHostAddress::LocalHost, 0), qPrintable(m_server->errorString()));
        m_api = std::make_unique<ApiClient>(
            std::make_shared<test::InMemoryCredentialStore>(), std::make_shared<test::VirtualSleeper>(),
            ApiClientOptions{QStringLiteral("http://127.0.0.1:%1/api").arg(m_server->port())});
        const auto answer = test::awaitTask(m_api->post<boost::json::object>(
            QStringLiteral("/auth/login"),
            boost::json::object{{"EmailOuTelephone", "gestionnaire@kelza.test"}, {"pass", "Coach-2026"}}));
        QVERIFY(answer.data);
        m_api->setAuthToken(json::toQString(answer.data->at("token").as_string()));
    }

    void cleanupTestCase()
    {
        // The client goes first, while the server it talks to still exists.
        m_api.reset();
        m_server.reset();
    }

    void everyDemoRecordReads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("table");
        QTest::addColumn<Reader>("read");
        QTest::newRow("matches") << "/matches"
                                 << "matches" << readerOf<MatchGame>();
        QTest::newRow("competitions") << "/competitions"
                                      << "competitions" << readerOf<Competition>();
        QTest::newRow("activities") << "/activities"
                                    << "activities" << readerOf<Activity>();
    }

    void everyDemoRecordReads()
    {
        QFETCH(QString, path);
        QFETCH(QString, table);
        QFETCH(Reader, read);
        qsizetype listed = 0;
        // Starts at 1 so that the first page is requested at all; each answer then sets the real
        // bound. With last_page 3, pages 1, 2 and 3 are read.
        qint64 lastPage = 1;
        for (qint64 page = 1; page <= lastPage; ++page) {
            const auto answer = test::awaitTask(
                m_api->get<boost::json::object>(path, {{QStringLiteral("page"), QString::number(page)}}));
            QVERIFY(answer.data);
            lastPage = answer.data->at("last_page").to_number<qint64>();
            for (const boost::json::value &item : answer.data->at("data").as_array()) {
                const boost::json::object &record = item.as_object();
                const qint64 id = record.at("id").to_number<qint64>();
                // A type error from the list form or the detail form of a record ends the row with
                // its path and id, such as /matches/12, in the message.
                try {
                    read(record);
                    const auto detail =
                        test::awaitTask(m_api->get<boost::json::object>(path + u'/' + QString::number(id)));
                    QVERIFY(detail.data);
                    read(*detail.data);
                } catch (const json::JsonTypeError &error) {
                    QFAIL(qPrintable(QStringLiteral("%1/%2: %3").arg(path).arg(id).arg(error.what())));
                }
                ++listed;
            }
        }
        // An empty table would otherwise compare 0 with 0 and pass without reading a record.
        QVERIFY(listed > 0);
        // The total over the pages must equal the size of the server's own table, so a list that
        // leaves records out fails.
        QCOMPARE(listed, m_server->store().all(table).size());
    }

private:
    std::unique_ptr<devserver::DevServer> m_server;
    std::unique_ptr<ApiClient> m_api;
};

KELZA_TEST_GUILESS_MAIN(TstDemoRecords)
#include "tst_demo_records.moc"
