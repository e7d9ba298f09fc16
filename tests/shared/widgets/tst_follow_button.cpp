#include "core/constants/app_theme.h"
#include "core/network/api_client_provider.h"
#include "platform/providers/providers.h"
#include "platform/ui/button.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/spinner.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/follow_button.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

const QString kStatusPath = QStringLiteral("/api/follow/status");
const QString kFollowPath = QStringLiteral("/api/follow");
const QString kFollow = QStringLiteral("Suivre cette équipe");
const QString kUnfollow = QStringLiteral("Ne plus suivre cette équipe");

ui::Button *shownButton(const FollowButton &button)
{
    for (ui::Button *candidate : button.findChildren<ui::Button *>())
        if (candidate->isVisibleTo(&button))
            return candidate;
    return nullptr;
}

QString shownCount(const FollowButton &button)
{
    const QLabel *count = button.findChild<QLabel *>();
    return count && count->isVisibleTo(&button) ? count->text() : QString();
}

bool showsSpinner(const FollowButton &button)
{
    const ui::Spinner *spinner = button.findChild<ui::Spinner *>();
    return spinner && spinner->isVisibleTo(&button);
}

} // namespace

class TestFollowButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::prepareTestEnvironment();
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }
    void init();
    void cleanup();

    void showsTheStatus_data();
    void showsTheStatus();
    void showsNothingWhenTheStatusFails();
    void refusedFollowShowsTheServersMessage();
    void buttonsOnOneThingRefreshTogether();

private:
    FollowButton *addButton();

    std::unique_ptr<test::LoopbackServer> m_server;
    std::unique_ptr<ProviderContainer> m_container;
    std::unique_ptr<QWidget> m_window;
};

void TestFollowButton::init()
{
    m_server = std::make_unique<test::LoopbackServer>();
    m_container = std::make_unique<ProviderContainer>();
    m_container->overrideWith(apiClientProvider, test::loopbackApiClient(*m_server));
    m_window = std::make_unique<QWidget>();
    new QVBoxLayout(m_window.get());
    m_window->resize(600, 400);
    m_window->show();
}

void TestFollowButton::cleanup()
{
    m_window.reset();
    m_container.reset();
    m_server.reset();
}

FollowButton *TestFollowButton::addButton()
{
    auto *button = new FollowButton(*m_container, QStringLiteral("equipes"), 3, kFollow, kUnfollow, true);
    m_window->layout()->addWidget(button);
    return button;
}

void TestFollowButton::showsTheStatus_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("count");
    QTest::newRow("none") << QByteArray(R"({"following":false,"followers_count":0})") << kFollow
                          << QStringLiteral("0 abonné");
    QTest::newRow("one") << QByteArray(R"({"following":true,"followers_count":1})") << kUnfollow
                         << QStringLiteral("1 abonné");
    QTest::newRow("two") << QByteArray(R"({"following":true,"followers_count":2})") << kUnfollow
                         << QStringLiteral("2 abonnés");
    QTest::newRow("count missing, following as 1")
        << QByteArray(R"({"following":1})") << kFollow << QStringLiteral("0 abonné");
}

void TestFollowButton::showsTheStatus()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, label);
    QFETCH(QString, count);
    m_server->setRoute("GET", kStatusPath, ScriptedResponse::json(200, answer));
    FollowButton *button = addButton();
    QVERIFY(showsSpinner(*button));
    QVERIFY(!shownButton(*button));
    QTRY_VERIFY(shownButton(*button));
    QVERIFY(!showsSpinner(*button));
    QCOMPARE(shownButton(*button)->text(), label);
    QCOMPARE(shownButton(*button)->kind(), label == kFollow ? ui::Button::Kind::Filled : ui::Button::Kind::Outlined);
    QCOMPARE(shownCount(*button), count);
    // The count stands on the button's middle line.
    const QLabel *countLabel = button->findChild<QLabel *>();
    QTRY_COMPARE(countLabel->geometry().center().y(), shownButton(*button)->geometry().center().y());
    const test::RecordedRequest request = m_server->requestsTo(kStatusPath).constFirst();
    QCOMPARE(request.query.queryItemValue(QStringLiteral("tables")), QStringLiteral("equipes"));
    QCOMPARE(request.query.queryItemValue(QStringLiteral("id_entre")), QStringLiteral("3"));
}

void TestFollowButton::showsNothingWhenTheStatusFails()
{
    m_server->setRoute("GET", kStatusPath, ScriptedResponse::json(500, R"({"message":"Erreur serveur"})"));
    FollowButton *button = addButton();
    QTRY_VERIFY(!showsSpinner(*button));
    QVERIFY(!shownButton(*button));
    QVERIFY(shownCount(*button).isEmpty());
    QCOMPARE(button->sizeHint().height(), 0);
}

void TestFollowButton::refusedFollowShowsTheServersMessage()
{
    m_server->setRoute("GET", kStatusPath, ScriptedResponse::json(200, R"({"following":false,"followers_count":5})"));
    m_server->setRoute("POST", kFollowPath, ScriptedResponse::json(403, R"({"message":"Vous ne pouvez pas suivre."})"));
    FollowButton *button = addButton();
    QTRY_VERIFY(shownButton(*button));
    shownButton(*button)->click();
    QVERIFY(button->isBusy());
    QVERIFY(!shownButton(*button)->isEnabled());
    QTRY_VERIFY(!button->isBusy());

    ui::SnackBar *snack = ui::SnackBarHost::of(button)->current();
    QVERIFY(snack);
    QCOMPARE(snack->message(), QStringLiteral("Vous ne pouvez pas suivre."));
    QCOMPARE(shownButton(*button)->text(), kFollow);
    QVERIFY(shownButton(*button)->isEnabled());
    QCOMPARE(shownCount(*button), QStringLiteral("5 abonnés"));
    QCOMPARE(m_server->requestsTo(kStatusPath).size(), 1);
}

void TestFollowButton::buttonsOnOneThingRefreshTogether()
{
    m_server->setRouteSequence("GET", kStatusPath,
                               {ScriptedResponse::json(200, R"({"following":false,"followers_count":3})"),
                                ScriptedResponse::json(200, R"({"following":true,"followers_count":4})")});
    m_server->setRoute("POST", kFollowPath, ScriptedResponse::json(200, R"({"message":"ok"})"));
    FollowButton *first = addButton();
    FollowButton *second = addButton();
    QTRY_VERIFY(shownButton(*first) && shownButton(*second));
    QCOMPARE(m_server->requestsTo(kStatusPath).size(), 1);

    shownButton(*second)->click();
    QTRY_COMPARE(shownButton(*first)->text(), kUnfollow);
    QCOMPARE(shownButton(*second)->text(), kUnfollow);
    QCOMPARE(shownCount(*first), QStringLiteral("4 abonnés"));
    QCOMPARE(shownCount(*second), QStringLiteral("4 abonnés"));
    QTRY_VERIFY(!second->isBusy());
    QCOMPARE(m_server->requestsTo(kStatusPath).size(), 2);
    const auto follows = m_server->requestsTo(kFollowPath);
    QCOMPARE(follows.size(), 1);
    QCOMPARE(follows.first().method, QByteArray("POST"));
}

KELZA_TEST_MAIN(TestFollowButton)
#include "tst_follow_button.moc"
