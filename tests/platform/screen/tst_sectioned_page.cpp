/*
 * Checks pages that share a row of section tabs, as the router shows them. A single list of
 * sections supplies the routes, the tabs and the expected values, so a position in that list means
 * the same section in all three. init() sets up a plain start page plus one route per section, and
 * the tests open the users section over that start before looking at tabs, navigation or widths.
 * Since the pages share one title, they are told apart by object name.
 */
#include "../ui/kit_theme_fixture.h"
#include "platform/providers/providers.h"
#include "platform/routing/navigation.h"
#include "platform/routing/router.h"
#include "platform/screen/sectioned_page.h"
#include "platform/ui/sideways_scroll.h"
#include "support/test_main.h"

#include <QLabel>
#include <QTest>

using namespace kelza;

namespace {

// The order matters: the tests refer to sections by position, with 1 for "Équipes" and 4 for
// "Utilisateurs". Moving an entry means changing those numbers too.
QList<ui::SectionTab> areaSections()
{
    return {
        {QStringLiteral("Tableau de bord"), QStringLiteral("dashboard"), QStringLiteral("/area")},
        {QStringLiteral("Équipes"), QStringLiteral("groups"), QStringLiteral("/area/teams")},
        {QStringLiteral("Terrains"), QStringLiteral("stadium"), QStringLiteral("/area/fields")},
        {QStringLiteral("Compétitions"), QStringLiteral("emoji_events"), QStringLiteral("/area/competitions")},
        {QStringLiteral("Utilisateurs"), QStringLiteral("people"), QStringLiteral("/area/users")},
        {QStringLiteral("Abonnements"), QStringLiteral("card_membership"), QStringLiteral("/area/plans")},
    };
}

// The index must lie within areaSections(), from 0 to 5, as it is used unchecked. The 600 maximum
// is the figure the width test expects for the column.
ui::SectionedPage *sectionPage(ProviderContainer &container, int current)
{
    auto *page = new ui::SectionedPage(container, areaSections(), current);
    page->setObjectName(areaSections()[current].label);
    page->setTitle(QStringLiteral("Administration"));
    page->setMaxWidth(600);
    auto *body = new QLabel(areaSections()[current].label);
    body->setObjectName(QStringLiteral("body"));
    page->addSection(body);
    return page;
}

} // namespace

class TestSectionedPage : public QObject
{
    Q_OBJECT

private:
    ProviderContainer *m_container = nullptr;
    std::shared_ptr<Router> m_router;

    // Returns null while the start page is showing, since that one is a plain label and not a
    // sectioned page.
    ui::SectionedPage *shownPage() const
    {
        for (auto *page : m_router->view()->findChildren<ui::SectionedPage *>())
            if (page->isVisibleTo(m_router->view()))
                return page;
        return nullptr;
    }

    // Leaves the router with one section page over the start, the state the tests below begin
    // from.
    void openUsers()
    {
        Navigation(*m_container).open(QStringLiteral("/area/users"));
        QTRY_COMPARE(shownPage()->objectName(), QStringLiteral("Utilisateurs"));
    }

private Q_SLOTS:
    void initTestCase() { ui::testing::useFixtureTheme(); }

    void init()
    {
        m_container = new ProviderContainer;
        ProviderContainer &container = *m_container;
        RouterConfig config;
        config.routes = {Route{"/", [](const RouterState &) { return new QLabel(QStringLiteral("Accueil")); }, {}}};
        const QList<ui::SectionTab> sections = areaSections();
        // The index is captured by value because the loop variable is gone by the time the router
        // builds a page. The container is captured by reference and lives on the heap until
        // cleanup().
        for (int index = 0; index < sections.size(); ++index)
            config.routes << Route{sections[index].path,
                                   [&container, index](const RouterState &) { return sectionPage(container, index); },
                                   {}};
        m_router = std::make_shared<Router>(config);
        container.overrideWith(routerProvider, m_router);
        m_router->view()->resize(1300, 600);
        m_router->view()->show();
    }

    void cleanup()
    {
        // The container goes before the router, and the deferred deletions are sent last so that
        // no page of this test remains for the next.
        m_router->view()->hide();
        delete m_container;
        m_router.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The tabs sit right under the title bar, one per section in order, the current one marked.
    void tabsUnderTheTitleBar()
    {
        openUsers();
        ui::SectionedPage *page = shownPage();
        ui::SectionTabs *tabs = page->sectionTabs();
        QCOMPARE(tabs->count(), 6);
        QCOMPARE(tabs->tab(0)->text(), QStringLiteral("Tableau de bord"));
        QCOMPARE(tabs->tab(5)->text(), QStringLiteral("Abonnements"));
        for (int index = 0; index < tabs->count(); ++index)
            QCOMPARE(tabs->tab(index)->isCurrent(), index == 4);
        QTRY_COMPARE(tabs->geometry().top(), page->topBar()->geometry().bottom() + 1);
        QCOMPARE(tabs->width(), page->width());
    }

    // Another tab replaces the page (going back does not return to it); the current one does
    // nothing. The mouse, Enter and Space act alike.
    void aTabReplacesThePage_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("shown");
        // Three ways, each with another tab and with the current one, give six rows. Tab 4 is the
        // current one because openUsers() starts there.
        for (const QString way : {"click", "enter", "space"}) {
            QTest::newRow(qPrintable(way + ", other")) << way << 1 << QStringLiteral("Équipes");
            QTest::newRow(qPrintable(way + ", current")) << way << 4 << QStringLiteral("Utilisateurs");
        }
    }
    void aTabReplacesThePage()
    {
        QFETCH(QString, way);
        QFETCH(int, tab);
        QFETCH(QString, shown);
        openUsers();
        // A guarded pointer, because replacing the page may destroy this one while the test still
        // holds it.
        QPointer<ui::SectionedPage> before = shownPage();
        ui::SectionTabButton *button = before->sectionTabs()->tab(tab);
        // The policy is a set of bits and may include click focus as well, so only the Tab bit is
        // compared.
        QCOMPARE(button->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        if (way == QStringLiteral("click")) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, way == QStringLiteral("enter") ? Qt::Key_Return : Qt::Key_Space);
        }
        QTRY_COMPARE(shownPage()->objectName(), shown);
        QCOMPARE(m_router->location(), areaSections()[tab].path);
        // The same object must still be showing: a page rebuilt for the same section would have
        // the right name and path and yet fail here.
        if (tab == 4)
            QCOMPARE(shownPage(), before.data());
        // One page over the start either way: back leads to the start, not to the section left.
        QVERIFY(Navigation(*m_container).back());
        QTRY_COMPARE(m_router->location(), QStringLiteral("/"));
    }

    // Narrow, the row scrolls sideways; the body is centred, at most its width.
    void widthsOfTheRowAndTheBody_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("overflows");
        QTest::newRow("600") << 600 << true;
        // Beside the narrow sidebar of an 800 wide window: the tabs draw closer and all show.
        QTest::newRow("724") << 724 << false;
        QTest::newRow("1300") << 1300 << false;
    }
    void widthsOfTheRowAndTheBody()
    {
        QFETCH(int, width);
        QFETCH(bool, overflows);
        // Resized before the section is opened, so the page gets this width from the start.
        m_router->view()->resize(width, 600);
        openUsers();
        ui::SectionedPage *page = shownPage();
        QTRY_COMPARE(page->sectionTabs()->scroll()->overflows(), overflows);
        ui::SectionTabs *tabs = page->sectionTabs();
        // Fitting without overflow is not enough: each tab must lie wholly inside the row and keep
        // its preferred width, so that none is squeezed to make room.
        if (!overflows) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect tab(tabs->tab(i)->mapTo(tabs, QPoint()), tabs->tab(i)->size());
                QVERIFY2(tabs->rect().contains(tab), qPrintable(tabs->tab(i)->text()));
                QCOMPARE(tabs->tab(i)->width(), tabs->tab(i)->sizeHint().width());
            }
        }
        QWidget *column = page->column();
        // The smaller of the two limits wins: a 1300 wide page gives 600, while a 600 wide one
        // gives 600 less a margin on both sides.
        QTRY_COMPARE(column->width(), qMin(600, width - 2 * AppSpacing::md));
        const int left = column->mapTo(page, QPoint()).x();
        // Compares the gaps left and right of the column. A vertical scroll bar takes its width
        // from the right, and rounding may cost a pixel. For a 1300 wide page with a 10 wide bar,
        // the gaps are 345 and 355, and their difference of 10 is within the 11 allowed.
        QVERIFY(qAbs(left - (page->width() - column->width() - left)) <=
                1 + (page->width() - page->scrollArea()->viewport()->width()));
    }
};

KELZA_TEST_MAIN(TestSectionedPage)
#include "tst_sectioned_page.moc"
