#include "kit_theme_fixture.h"
#include "platform/ui/filter_bar.h"
#include "platform/ui/tokens.h"
#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QComboBox>
#include <QLineEdit>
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

    std::unique_ptr<ui::QueryFilterBar<ListQuery>> bar(const ListQuery &initial = {})
    {
        auto filters = std::make_unique<ui::QueryFilterBar<ListQuery>>(
            initial, [this](const ListQuery &query) { m_reports << query; });
        filters->addChoice(QStringLiteral("Statut"), statuses(), &ListQuery::statut, 210);
        filters->addChoice(QStringLiteral("Genre"), genres(), &ListQuery::genre, 160);
        filters->addSearch({.mode = ui::SearchField::Mode::Debounced,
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
        QVERIFY(m_reports.isEmpty());
    }

    // Each control writes its field of the one query, keeping the others.
    void eachControlWritesItsField()
    {
        auto filters = bar();
        QVERIFY(!filters->findChild<ui::Button *>(QStringLiteral("resetFilters"))->isVisible());
        choice(*filters, 1)->setCurrentIndex(2);
        QCOMPARE(m_reports.last(), (ListQuery{.genre = QStringLiteral("Féminin")}));
        choice(*filters, 0)->setCurrentIndex(3);
        QCOMPARE(m_reports.last(), (ListQuery{.genre = QStringLiteral("Féminin"), .statut = 1}));
        QTest::keyClicks(filters->findChild<ui::SearchField *>()->lineEdit(), QStringLiteral(" Kon "));
        QCOMPARE(m_reports.size(), 2);
        m_sleeper->advance(400ms);
        QCOMPARE(m_reports.last(),
                 (ListQuery{.search = QStringLiteral("Kon"), .genre = QStringLiteral("Féminin"), .statut = 1}));
        filters->findChild<ui::SegmentedChoice *>()->segment(1)->click();
        QCOMPARE(m_reports.last().ascending, false);
        choice(*filters, 1)->setCurrentIndex(0);
        QCOMPARE(m_reports.last().genre, std::nullopt);
        QCOMPARE(m_reports.size(), 5);
        QCOMPARE(filters->query(), m_reports.last());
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
        QCOMPARE(m_reports, QList<ListQuery>{ListQuery()});
        QCOMPARE(filters->findChild<ui::SearchField *>()->text(), QString());
        QCOMPARE(choice(*filters, 0)->comboBox()->currentText(), QStringLiteral("Toutes les compétitions"));
        QCOMPARE(filters->findChild<ui::SegmentedChoice *>()->selectedValue(), QVariant(true));
        QVERIFY(!reset->isVisible());
        m_sleeper->completeAll();
        QCOMPARE(m_reports.size(), 1);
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
