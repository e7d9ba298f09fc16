#include "features/teams/application/teams_providers.h"
#include "features/teams/presentation/team_detail/team_performances_tab.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/people_filters.h"
#include "support/people_widgets_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"
#include "team_records.h"

#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kTeamPerformancesTabMembersPath = u"/api/teams/5/members"_qs;
const QString kStatsPath = u"/api/teams/5/member-stats"_qs;
const QString kRecordPath = u"/api/users/8/performances"_qs;

const SelectedSkill kSpeed{u"SPD (Speed)"_qs, u"Vitesse"_qs, u"Physiques"_qs};

// Users 8 (80), 9 (0), 10 (none), 11 (35) and 12 (a "Techniques" value only).
const QByteArray kTeamPerformancesTabMembers = "[" + userJson(8, u"Awa"_qs, u"Bamba"_qs, u"Féminin"_qs, u"Senior"_qs) +
    "," + userJson(9, u"Malik"_qs, u"Adou"_qs, u"Masculin"_qs, u"Junior"_qs) + "," +
    userJson(10, u"Paul"_qs, u"Zadi"_qs) + "," + userJson(11, u"Mariam"_qs, u"Touré"_qs, u"Féminin"_qs) + "," +
    userJson(12, u"Jean"_qs, u"Kra"_qs) + "]";

const QByteArray kStats = R"json({"skills":[
    {"id_utilisateur":11,"performance":"Vitesse","valeur":35,"type":"Physiques","categorie":"SPD (Speed)"},
    {"id_utilisateur":8,"id_activite":4,"performance":"Vitesse","valeur":80,"type":"Physiques"},
    {"id_utilisateur":9,"performance":"Vitesse","valeur":0,"type":"Physiques"},
    {"id_utilisateur":12,"performance":"Vitesse","valeur":99,"type":"Techniques"}]})json";

} // namespace

class TestTeamPerformancesTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void init()
    {
        m_f = teamPageFixture();
        m_f->server.setRoute("GET", kTeamPerformancesTabMembersPath,
                             ScriptedResponse::json(200, kTeamPerformancesTabMembers));
        m_f->server.setRoute("GET", kStatsPath, ScriptedResponse::json(200, kStats));
    }
    void cleanup()
    {
        m_tab.reset();
        m_f.reset();
    }

    void rankingBySkill();
    void filtersKeepTheOrder();
    void savesTheTypedValue_data();
    void savesTheTypedValue();
    void nonOwnersSeeNoEditor();
    void skillSheetChoosesAndDismisses();
    void savingKeepsTheScrollPosition();
    void reloadRebuildsOnlyChangedRows_data();
    void reloadRebuildsOnlyChangedRows();

private:
    TeamPerformancesTab *open(bool owner)
    {
        m_tab = std::make_unique<TeamPerformancesTab>(m_f->container, 5, owner,
                                                      [this](const QString &l) { m_opened.append(l); });
        m_tab->resize(1100, 1600);
        m_tab->show();
        return m_tab.get();
    }
    // The list does not wait for the statistics, and a row's field takes the value known when
    // the row is built: tests of the field choose the skill once the statistics are in.
    void waitForStatistics() const { QTRY_VERIFY(!m_f->container.read(teamMemberStatsProvider(5)).isLoading()); }
    QList<qint64> order() const
    {
        QList<qint64> ids;
        for (const PerformanceRow *row : m_tab->rows())
            ids.append(row->property("userId").toLongLong());
        return ids;
    }
    PerformanceRow *row(qint64 userId) const
    {
        for (PerformanceRow *row : m_tab->rows())
            if (row->property("userId").toLongLong() == userId)
                return row;
        return nullptr;
    }

    std::unique_ptr<ScreenFixture> m_f;
    std::unique_ptr<TeamPerformancesTab> m_tab;
    QStringList m_opened;
};

void TestTeamPerformancesTab::rankingBySkill()
{
    open(true);
    QTRY_COMPARE(order(), (QList<qint64>{8, 9, 10, 11, 12}));
    QTRY_VERIFY(shownTexts(*m_tab).contains(
        u"Choisissez une compétence pour voir et mettre à jour les valeurs de vos joueurs."_qs));
    QVERIFY(!row(8)->valueField());
    waitForStatistics();
    m_tab->selectSkill(kSpeed);
    QTRY_COMPARE(order(), (QList<qint64>{8, 11, 9, 10, 12}));
    QCOMPARE(row(8)->valueLabel()->text(), u"80"_qs);
    QCOMPARE(row(9)->valueLabel()->text(), u"0"_qs);
    QCOMPARE(row(10)->valueLabel()->text(), u"—"_qs);
    QVERIFY(!row(10)->bar()->isVisibleTo(row(10)));
    QCOMPARE(row(8)->valueField()->text(), u"80"_qs);
    QCOMPARE(row(10)->valueField()->text(), QString());
}

void TestTeamPerformancesTab::filtersKeepTheOrder()
{
    open(false);
    m_tab->selectSkill(kSpeed);
    QTRY_COMPARE(order(), (QList<qint64>{8, 11, 9, 10, 12}));
    m_tab->filters()->genreField()->setCurrentValue(u"Féminin"_qs);
    QTRY_COMPARE(order(), (QList<qint64>{8, 11}));
    m_tab->filters()->categorieField()->setCurrentValue(u"Junior"_qs);
    QTRY_VERIFY(order().isEmpty());
    QTRY_VERIFY(shownTexts(*m_tab).contains(u"Aucun utilisateur trouvé"_qs));
}

void TestTeamPerformancesTab::savesTheTypedValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("sent"); // -1: nothing sent
    QTest::newRow("comma") << u"72,5"_qs << 72.5;
    QTest::newRow("100") << u"100"_qs << 100.0;
    QTest::newRow("0") << u"0"_qs << 0.0;
    QTest::newRow("100.5") << u"100.5"_qs << -1.0;
    QTest::newRow("-1") << u"-1"_qs << -1.0;
    QTest::newRow("empty") << QString() << -1.0;
    QTest::newRow("abc") << u"abc"_qs << -1.0;
    QTest::newRow("NaN") << u"NaN"_qs << -1.0;
}

void TestTeamPerformancesTab::savesTheTypedValue()
{
    QFETCH(QString, typed);
    QFETCH(double, sent);
    m_f->server.setRoute("POST", kRecordPath, ScriptedResponse::json(201, "{}"));
    open(true);
    waitForStatistics();
    m_tab->selectSkill(kSpeed);
    QTRY_VERIFY(row(8) && row(8)->valueField());
    PerformanceRow *r = row(8);
    r->valueField()->setText(typed);
    const int statsLoads = m_f->server.requestsTo(kStatsPath).size();
    QTest::mouseClick(r->saveButton(), Qt::LeftButton);
    if (sent < 0) {
        QCOMPARE(snackText(m_tab.get()), u"La valeur doit être comprise entre 0 et 100."_qs);
        QCoreApplication::processEvents();
        QVERIFY(m_f->server.requestsTo(kRecordPath).isEmpty());
        return;
    }
    QTRY_COMPARE(m_f->server.requestsTo(kRecordPath).size(), 1);
    const boost::json::object body = m_f->lastBody(kRecordPath).as_object();
    QCOMPARE(body.at("valeur").to_number<double>(), sent);
    QCOMPARE(body.at("id_activite").to_number<qint64>(), 4);
    QCOMPARE(body.at("id_equipe").to_number<qint64>(), 5);
    QCOMPARE(QString::fromStdString(std::string(body.at("performance").as_string())), u"Vitesse"_qs);
    QCOMPARE(QString::fromStdString(std::string(body.at("type").as_string())), u"Physiques"_qs);
    QCOMPARE(QString::fromStdString(std::string(body.at("categorie").as_string())), u"SPD (Speed)"_qs);
    QTRY_COMPARE(snackText(m_tab.get()), u"Vitesse mis à jour."_qs);
    // The statistics come again; the field keeps the typed text.
    QTRY_VERIFY(m_f->server.requestsTo(kStatsPath).size() > statsLoads);
    QTRY_VERIFY(!row(8)->saveButton()->isBusy());
    QCOMPARE(row(8)->valueField()->text(), typed);
}

// The reload after a save leaves the list where it was, so that the next click lands on the
// row the user aimed at.
void TestTeamPerformancesTab::savingKeepsTheScrollPosition()
{
    m_f->server.setRoute("POST", u"/api/users/9/performances"_qs, ScriptedResponse::json(201, "{}"));
    open(true);
    m_tab->resize(1100, 500);
    waitForStatistics();
    m_tab->selectSkill(kSpeed);
    QTRY_VERIFY(row(9) && row(9)->valueField());
    QScrollBar *bar = m_tab->scrollArea()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    const int statsLoads = m_f->server.requestsTo(kStatsPath).size();
    // The same value: the ranking keeps its order.
    row(9)->valueField()->setText(u"0"_qs);
    QTest::mouseClick(row(9)->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(m_f->server.requestsTo(kStatsPath).size() > statsLoads);
    waitForStatistics();
    QTRY_VERIFY(!row(9)->saveButton()->isBusy());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(order(), (QList<qint64>{8, 11, 9, 10, 12}));
    QCOMPARE(bar->value(), scrolled);
}

void TestTeamPerformancesTab::reloadRebuildsOnlyChangedRows_data()
{
    QTest::addColumn<bool>("withSkill");
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<QByteArray>("stats");
    QTest::addColumn<QList<qint64>>("rebuilt");
    QTest::addColumn<QList<qint64>>("order");
    const QByteArray members = kTeamPerformancesTabMembers;
    const QByteArray stats = kStats;
    QTest::newRow("nothing changed, no skill")
        << false << members << stats << QList<qint64>() << QList<qint64>{8, 9, 10, 11, 12};
    QTest::newRow("nothing changed") << true << members << stats << QList<qint64>() << QList<qint64>{8, 11, 9, 10, 12};
    // The row moves and shows its new value; it is not built again.
    QTest::newRow("a value changed") << true << members << QByteArray(kStats).replace("\"valeur\":35", "\"valeur\":90")
                                     << QList<qint64>() << QList<qint64>{11, 8, 9, 10, 12};
    QTest::newRow("a member renamed") << true << QByteArray(members).replace("Malik", "Malick") << stats
                                      << QList<qint64>{9} << QList<qint64>{8, 11, 9, 10, 12};
}

// A reload keeps every row whose member did not change, with what was typed in it, and the
// hint above them.
void TestTeamPerformancesTab::reloadRebuildsOnlyChangedRows()
{
    QFETCH(bool, withSkill);
    QFETCH(QByteArray, members);
    QFETCH(QByteArray, stats);
    QFETCH(QList<qint64>, rebuilt);
    QFETCH(QList<qint64>, order);
    open(true);
    waitForStatistics();
    if (withSkill)
        m_tab->selectSkill(kSpeed);
    QTRY_COMPARE(m_tab->rows().size(), 5);
    QHash<qint64, QPointer<PerformanceRow>> before;
    for (PerformanceRow *r : m_tab->rows())
        before.insert(r->property("userId").toLongLong(), r);
    const QPointer<QWidget> hint = m_tab->findChild<QWidget *>(u"chooseSkillHint"_qs);
    if (withSkill)
        row(10)->valueField()->setText(u"42"_qs);

    m_f->server.setRoute("GET", kTeamPerformancesTabMembersPath, ScriptedResponse::json(200, members));
    m_f->server.setRoute("GET", kStatsPath, ScriptedResponse::json(200, stats));
    m_tab->refreshAction()->trigger();
    QTRY_COMPARE(m_f->server.requestsTo(kStatsPath).size(), 2);
    QTRY_COMPARE(m_f->server.requestsTo(kTeamPerformancesTabMembersPath).size(), 2);
    waitForStatistics();
    QTRY_VERIFY(!m_f->container.read(teamMembersProvider(5)).isLoading());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(this->order(), order);
    QList<qint64> built;
    for (PerformanceRow *r : m_tab->rows())
        if (before.value(r->property("userId").toLongLong()) != r)
            built.append(r->property("userId").toLongLong());
    QCOMPARE(built, rebuilt);
    QVERIFY(hint);
    QCOMPARE(hint->isVisibleTo(m_tab.get()), !withSkill);
    if (!withSkill)
        return;
    QCOMPARE(row(10)->valueField()->text(), u"42"_qs);
    QCOMPARE(row(11)->valueLabel()->text(), stats.contains("\"valeur\":90") ? u"90"_qs : u"35"_qs);
}

void TestTeamPerformancesTab::nonOwnersSeeNoEditor()
{
    open(false);
    m_tab->selectSkill(kSpeed);
    QTRY_COMPARE(order().size(), 5);
    for (PerformanceRow *r : m_tab->rows()) {
        QVERIFY(!r->valueField());
        QVERIFY(!r->saveButton());
    }
    // The members can be listed before their statistics are in.
    QTRY_COMPARE(row(8)->valueLabel()->text(), u"80"_qs);
    QVERIFY(row(8)->bar()->isVisibleTo(row(8)));
    QCOMPARE(row(8)->bar()->value(), 800);
}

void TestTeamPerformancesTab::skillSheetChoosesAndDismisses()
{
    open(true);
    QTRY_COMPARE(order().size(), 5);
    ui::BottomSheet *sheet = m_tab->pickSkill();
    // "Endurance" stands under both types: each choice is its own.
    QList<ui::Chip *> endurance;
    for (ui::Chip *chip : sheet->findChildren<ui::Chip *>(u"skillChip"_qs))
        if (chip->text() == u"Endurance"_qs)
            endurance.append(chip);
    QVERIFY(endurance.size() >= 2);
    ui::Chip *physical = nullptr;
    for (ui::Chip *chip : std::as_const(endurance))
        if (chip->property("skillType") == u"Physiques"_qs)
            physical = chip;
    QVERIFY(physical);
    const QString group = physical->property("skillGroup").toString();
    QTest::mouseClick(physical, Qt::LeftButton);
    QCOMPARE(m_tab->selectedSkill(), (SelectedSkill{group, u"Endurance"_qs, u"Physiques"_qs}));
    // Dismissed without a choice: the skill stays.
    sheet = m_tab->pickSkill();
    sheet->done();
    QCOMPARE(m_tab->selectedSkill()->type, u"Physiques"_qs);
}

KELZA_TEST_MAIN(TestTeamPerformancesTab)
#include "tst_team_performances_tab.moc"
