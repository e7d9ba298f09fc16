#include "kit_theme_fixture.h"
#include "platform/ui/filter_bar.h"
#include "platform/ui/tokens.h"
#include "support/lifetime_mark.h"
#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

using namespace kelza;
using namespace std::chrono_literals;

namespace {

struct ListQuery
{
    QString search;
    std::optional<QString> genre;
    std::optional<int> statut;
    bool ascending = true;
    test::LifetimeMark mark = {};

    bool hasFilters() const { return !search.isEmpty() || genre || statut; }
    friend bool operator==(const ListQuery &, const ListQuery &) = default;
};

const QList<ui::FilterChoice<QString>> &genres()
{
    static const QList<ui::FilterChoice<QString>> list{
        {QStringLiteral("Tous"), std::nullopt},
        {QStringLiteral("Masculin"), QStringLiteral("Masculin")},
        {QStringLiteral("Féminin"), QStringLiteral("Féminin")},
    };
    return list;
}

const QList<ui::FilterChoice<int>> &statuses()
{
    static const QList<ui::FilterChoice<int>> list{
        {QStringLiteral("Toutes les compétitions"), std::nullopt},
        {QStringLiteral("EN COURS"), std::nullopt, true},
        {QStringLiteral("Planifié"), 0},
        {QStringLiteral("En cours"), 1},
    };
    return list;
}

} // namespace

class TestFilterBar : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<test::VirtualSleeper> m_sleeper;
    QList<ListQuery> m_reports;

    std::unique_ptr<ui::QueryFilterBar<ListQuery>> bar(const ListQuery &initial = {},
                                                       ui::SearchField::Mode mode = ui::SearchField::Mode::Debounced)
    {
        auto filters = std::make_unique<ui::QueryFilterBar<ListQuery>>(
            initial, [this](const ListQuery &query) { m_reports << query; });
        filters->addChoice(QStringLiteral("Statut"), statuses(), &ListQuery::statut, 210);
        filters->addChoice(QStringLiteral("Genre"), genres(), &ListQuery::genre, 160);
        filters->addSearch({.mode = mode,
                            .hint = QStringLiteral("Rechercher ici"),
                            .delay = ui::DebouncedSearchField::kDebounce,
                            .sleeper = m_sleeper},
                           &ListQuery::search, 260);
        filters->addOrder(&ListQuery::ascending);
        filters->addReset([](const ListQuery &query) { return query.hasFilters(); });
        filters->resize(1100, filters->heightForWidth(1100));
        filters->show();
        return filters;
    }

    static ui::DropDown *choice(QWidget &bar, int index) { return bar.findChildren<ui::DropDown *>().value(index); }

    // The reports made once the turn of the changes so far has ended.
    const QList<ListQuery> &reports()
    {
        QCoreApplication::sendPostedEvents();
        return m_reports;
    }

    // Types `text` as a user does, one key a turn.
    static void typeKeys(QWidget *field, const QString &text)
    {
        for (const QChar key : text) {
            QTest::keyClicks(field, QString(key));
            QCoreApplication::sendPostedEvents();
        }
    }

private Q_SLOTS:
    void initTestCase() { ui::testing::useFixtureTheme(); }
    void init()
    {
        m_sleeper = std::make_shared<test::VirtualSleeper>(test::VirtualSleeper::Mode::Manual);
        m_reports.clear();
    }
    void cleanup() { m_sleeper->completeAll(); }

    // The controls show the query they are given, and report nothing for it.
    void showsTheQuery()
    {
        auto filters = bar({.search = QStringLiteral("Awa"), .genre = QStringLiteral("Féminin"), .ascending = false});
        QCOMPARE(choice(*filters, 0)->comboBox()->currentText(), QStringLiteral("Toutes les compétitions"));
        QCOMPARE(choice(*filters, 1)->comboBox()->currentText(), QStringLiteral("Féminin"));
        QCOMPARE(filters->findChild<ui::SearchField *>()->text(), QStringLiteral("Awa"));
        QCOMPARE(filters->findChild<ui::SegmentedChoice *>()->selectedValue(), QVariant(false));
        QVERIFY(filters->findChild<ui::Button *>(QStringLiteral("resetFilters"))->isVisible());
        m_sleeper->completeAll();
        QVERIFY(reports().isEmpty());
    }

    // Each control writes its field of the one query, keeping the others.
    void eachControlWritesItsField()
    {
        auto filters = bar();
        QVERIFY(!filters->findChild<ui::Button *>(QStringLiteral("resetFilters"))->isVisible());
        choice(*filters, 1)->setCurrentIndex(2);
        QCOMPARE(reports().last(), (ListQuery{.genre = QStringLiteral("Féminin")}));
        choice(*filters, 0)->setCurrentIndex(3);
        QCOMPARE(reports().last(), (ListQuery{.genre = QStringLiteral("Féminin"), .statut = 1}));
        typeKeys(filters->findChild<ui::SearchField *>()->lineEdit(), QStringLiteral(" Kon "));
        QCOMPARE(reports().size(), 2);
        m_sleeper->advance(400ms);
        QCOMPARE(reports().last(),
                 (ListQuery{.search = QStringLiteral("Kon"), .genre = QStringLiteral("Féminin"), .statut = 1}));
        filters->findChild<ui::SegmentedChoice *>()->segment(1)->click();
        QCOMPARE(reports().last().ascending, false);
        choice(*filters, 1)->setCurrentIndex(0);
        QCOMPARE(reports().last().genre, std::nullopt);
        QCOMPARE(reports().size(), 5);
        QCOMPARE(filters->query(), reports().last());
    }

    // A change is reported once the control's signal has returned, on the next turn; the
    // changes of one turn are reported once, together; a query set in the same turn, which is
    // not reported, drops the changes before it.
    void changesOfOneTurnReportedTogether_data()
    {
        QTest::addColumn<bool>("setAfter");
        QTest::addColumn<QList<ListQuery>>("reported");
        QTest::newRow("two changes") << false
                                     << QList<ListQuery>{
                                            {.genre = QStringLiteral("Féminin"), .statut = 1, .ascending = false}};
        QTest::newRow("two changes, then a query set") << true << QList<ListQuery>{};
    }
    void changesOfOneTurnReportedTogether()
    {
        QFETCH(bool, setAfter);
        QFETCH(QList<ListQuery>, reported);
        auto filters = bar();
        choice(*filters, 1)->setCurrentIndex(2);
        choice(*filters, 0)->setCurrentIndex(3);
        filters->findChild<ui::SegmentedChoice *>()->segment(1)->click();
        QVERIFY(m_reports.isEmpty());
        if (setAfter)
            filters->setQuery({.search = QStringLiteral("Awa")});
        QCOMPARE(reports(), reported);
    }

    // What the user types stays as typed while the bar reports it: its spaces, its cursor, and
    // the text still waiting for its pause when another control reports. Steps: "type:" keys,
    // "cursor:" a position, "genre:" an entry of the genre drop-down, "pause" the search's delay.
    void typingStaysAsTyped_data()
    {
        QTest::addColumn<bool>("live");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("searched");
        const bool debounced = false;
        QTest::newRow("space before a pause")
            << debounced << QStringList{u"type:ab "_qs, u"pause"_qs, u"type:c"_qs, u"pause"_qs} << u"ab c"_qs
            << QStringList{u"ab"_qs, u"ab c"_qs};
        QTest::newRow("live space") << true << QStringList{u"type:a b"_qs} << u"a b"_qs
                                    << QStringList{u"a"_qs, u"a"_qs, u"a b"_qs};
        QTest::newRow("cursor inside the text")
            << debounced
            << QStringList{u"type:abcd"_qs, u"cursor:2"_qs, u"type:X"_qs, u"pause"_qs, u"type:Y"_qs, u"pause"_qs}
            << u"abXYcd"_qs << QStringList{u"abXcd"_qs, u"abXYcd"_qs};
        QTest::newRow("drop-down chosen during the pause")
            << debounced << QStringList{u"type:abc"_qs, u"genre:2"_qs, u"pause"_qs} << u"abc"_qs
            << QStringList{QString(), u"abc"_qs};
    }
    void typingStaysAsTyped()
    {
        QFETCH(bool, live);
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(QStringList, searched);
        auto filters = bar({}, live ? ui::SearchField::Mode::Live : ui::SearchField::Mode::Debounced);
        QLineEdit *field = filters->findChild<ui::SearchField *>()->lineEdit();
        for (const QString &step : std::as_const(steps)) {
            const QString argument = step.section(u':', 1);
            if (step.startsWith(u"type:"))
                typeKeys(field, argument);
            else if (step.startsWith(u"cursor:"))
                field->setCursorPosition(argument.toInt());
            else if (step.startsWith(u"genre:"))
                choice(*filters, 1)->setCurrentIndex(argument.toInt());
            else
                m_sleeper->advance(ui::DebouncedSearchField::kDebounce);
            // Each step is a turn of its own.
            QCoreApplication::sendPostedEvents();
        }
        QCOMPARE(field->text(), shown);
        QStringList reported;
        for (const ListQuery &query : reports())
            reported << query.search;
        QCOMPARE(reported, searched);
        QCOMPARE(filters->query(), reports().last());
    }

    // The receiver may delete the bar whichever control changed: the bar reports once the
    // control's signal has returned, and the query it hands on, and the receiver itself,
    // outlive the bar.
    void receiverMayDeleteTheBar_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("drop-down") << u"drop-down"_qs;
        QTest::newRow("order toggle") << u"order"_qs;
        QTest::newRow("search field") << u"search"_qs;
        QTest::newRow("reset button") << u"reset"_qs;
    }
    void receiverMayDeleteTheBar()
    {
        QFETCH(QString, control);
        struct Outcome
        {
            QPointer<ui::QueryFilterBar<ListQuery>> bar;
            bool queryLives = false;
            bool receiverLives = false;
        } outcome;
        outcome.bar = new ui::QueryFilterBar<ListQuery>(
            {.genre = QStringLiteral("Féminin")}, [&outcome, mark = test::LifetimeMark()](const ListQuery &query) {
                // Everything read before the deletion: the receiver may be gone after it.
                Outcome *out = &outcome;
                const test::LifetimeMark *handed = &query.mark;
                const test::LifetimeMark *self = &mark;
                delete out->bar;
                out->queryLives = test::LifetimeMark::lives(handed);
                out->receiverLives = test::LifetimeMark::lives(self);
            });
        ui::DropDown *genre = outcome.bar->addChoice(QStringLiteral("Genre"), genres(), &ListQuery::genre, 160);
        ui::SearchField *search = outcome.bar->addSearch(
            {.mode = ui::SearchField::Mode::Live, .hint = QStringLiteral("Rechercher ici")}, &ListQuery::search);
        ui::SegmentedChoice *order = outcome.bar->addOrder(&ListQuery::ascending);
        ui::Button *reset = outcome.bar->addReset([](const ListQuery &query) { return query.hasFilters(); });
        outcome.bar->show();
        if (control == u"drop-down")
            QTest::keyClick(genre->comboBox(), Qt::Key_Up);
        else if (control == u"order")
            QTest::mouseClick(order->segment(1), Qt::LeftButton);
        else if (control == u"search")
            QTest::keyClick(search->lineEdit(), Qt::Key_A);
        else
            QTest::mouseClick(reset, Qt::LeftButton);
        QVERIFY(outcome.bar);
        QCoreApplication::sendPostedEvents();
        QVERIFY(!outcome.bar);
        QVERIFY(outcome.queryLives);
        QVERIFY(outcome.receiverLives);
    }

    // A heading entry cannot be chosen.
    void headingsCannotBeChosen()
    {
        auto filters = bar();
        auto *model = qobject_cast<QStandardItemModel *>(choice(*filters, 0)->comboBox()->model());
        QVERIFY(!model->item(1)->isEnabled());
        QVERIFY(model->item(2)->isEnabled());
    }

    // "Réinitialiser" shows while a filter is on; it puts every control back and reports once.
    void resetPutsEverythingBack()
    {
        auto filters = bar({.search = QStringLiteral("Awa"), .statut = 0, .ascending = false});
        auto *reset = filters->findChild<ui::Button *>(QStringLiteral("resetFilters"));
        QCOMPARE(reset->text(), QStringLiteral("Réinitialiser"));
        QTest::mouseClick(reset, Qt::LeftButton);
        QCOMPARE(reports(), QList<ListQuery>{ListQuery()});
        QCOMPARE(filters->findChild<ui::SearchField *>()->text(), QString());
        QCOMPARE(choice(*filters, 0)->comboBox()->currentText(), QStringLiteral("Toutes les compétitions"));
        QCOMPARE(filters->findChild<ui::SegmentedChoice *>()->selectedValue(), QVariant(true));
        QVERIFY(!reset->isVisible());
        m_sleeper->completeAll();
        QCOMPARE(reports().size(), 1);
    }

    // The row wraps when narrow, the controls centred on their lines, 12 apart.
    void wrapsWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::newRow("wide") << 1100 << 1;
        QTest::newRow("narrow") << 500 << 3;
    }
    void wrapsWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(int, lines);
        auto filters = bar();
        filters->resize(width, filters->heightForWidth(width));
        QCoreApplication::sendPostedEvents();
        QSet<int> middles;
        for (QWidget *control :
             {static_cast<QWidget *>(choice(*filters, 0)), static_cast<QWidget *>(choice(*filters, 1)),
              static_cast<QWidget *>(filters->findChild<ui::SearchField *>()),
              static_cast<QWidget *>(filters->findChild<ui::SegmentedChoice *>())})
            middles << control->geometry().center().y() / 8;
        QCOMPARE(middles.size(), lines);
        QCOMPARE(choice(*filters, 0)->width(), 210);
        QCOMPARE(choice(*filters, 1)->geometry().left(), choice(*filters, 0)->geometry().right() + 1 + AppSpacing::sm);
    }
};

KELZA_TEST_MAIN(TestFilterBar)
#include "tst_filter_bar.moc"
