/*
 * Drives page widgets in real windows, first inside a router and then on their own, and checks
 * what a user would see: titles, arrows, positions and sizes. init() gives each test a fresh
 * container and a router with three routes; the navigation tests act through Navigation, the keys
 * or the router and read the result back with shownPage(). The layout tests leave that pair alone
 * and build a local container and page. The result of a push comes from a coroutine, so track()
 * turns it into a shared record a test can poll. The QTRY_ checks keep the event loop running
 * until they hold, which a change of page or layout may need.
 */
#include "../ui/kit_theme_fixture.h"
#include "platform/providers/providers.h"
#include "platform/routing/back_button.h"
#include "platform/routing/navigation.h"
#include "platform/routing/router.h"
#include "platform/screen/page.h"
#include "platform/ui/label.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/refresh_action.h"
#include "support/test_main.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>

using namespace kelza;

namespace {

// Shared by the waiting coroutine and the test. The flag is separate from the value because an
// empty std::any can also be a finished result.
struct Outcome
{
    bool done = false;
    std::any value;
};

// Both parameters are taken by value so that they live in the coroutine's frame: it may still be
// suspended long after track() has returned.
QCoro::Task<> collect(QCoro::Task<std::any> task, std::shared_ptr<Outcome> outcome)
{
    outcome->value = co_await std::move(task);
    // Set after the value, so a test that sees done can read the value.
    outcome->done = true;
}

// The task returned by collect() is dropped on purpose: a QCoro task starts at once and runs on
// without its handle. The shared pointer keeps the record alive for whichever of the two ends
// last.
std::shared_ptr<Outcome> track(QCoro::Task<std::any> task)
{
    auto outcome = std::make_shared<Outcome>();
    collect(std::move(task), outcome);
    return outcome;
}

// Builds a page with the same text as title and object name. It has no parent here; the route or
// the Navigation call that receives it takes it from there.
ui::Page *titled(ProviderContainer &container, const QString &title)
{
    auto *page = new ui::Page(container);
    page->setObjectName(title);
    page->setTitle(title);
    return page;
}

} // namespace

class TestPage : public QObject
{
    Q_OBJECT

private:
    // Made in init() and deleted in cleanup(), before the router is released. The route builders
    // refer to this object, so it has to exist as long as a route can be built.
    ProviderContainer *m_container = nullptr;
    std::shared_ptr<Router> m_router;

    // Searches the whole tree under the router's view, since covered pages may still be in it, and
    // takes the first one not hidden relative to that view. Returns null when no page qualifies.
    ui::Page *shownPage() const
    {
        for (ui::Page *page : m_router->view()->findChildren<ui::Page *>())
            if (page->isVisibleTo(m_router->view()))
                return page;
        return nullptr;
    }
    // Asks whether the arrow is shown relative to its page, so the answer doesn't depend on the
    // window itself being visible. The page must contain a BackButton, as the pointer is used
    // unchecked.
    bool backShown(ui::Page *page) const { return page->findChild<BackButton *>()->isVisibleTo(page); }

private Q_SLOTS:
    void initTestCase() { ui::testing::useFixtureTheme(); }

    void init()
    {
        // The container comes first because the route builders capture it; the router is then
        // built from those routes and handed back to the container through the override.
        // Navigation finds the router that way, so the override has to precede any navigation.
        m_container = new ProviderContainer;
        ProviderContainer &container = *m_container;
        RouterConfig config;
        config.routes = {
            Route{"/", [&container](const RouterState &) { return titled(container, "Accueil"); }, {}},
            Route{"/detail", [&container](const RouterState &) { return titled(container, "Détail"); }, {}},
            Route{"/other", [&container](const RouterState &) { return titled(container, "Autre"); }, {}},
        };
        m_router = std::make_shared<Router>(config);
        container.overrideWith(routerProvider, m_router);
        m_router->view()->resize(800, 600);
        m_router->view()->show();
    }

    void cleanup()
    {
        // Deferred deletions normally wait for an event loop to run them. Sending them here
        // destroys the widgets of this test before the next init() builds its own.
        m_router->view()->hide();
        delete m_container;
        m_router.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The back arrow shows only where the router can close the page; it closes it. Without
    // it the title starts at the page margin, as the body does; with it, after the arrow.
    void backArrowFollowsTheRouter()
    {
        // The title sits inside the top bar, so its own x() would count from its parent; mapping
        // its origin to the page gives a distance from the page's left edge.
        const auto titleLeft = [](ui::Page *page) {
            return page->findChild<QWidget *>(QStringLiteral("pageTitle"))->mapTo(page, QPoint()).x();
        };
        QCOMPARE(shownPage()->title(), QStringLiteral("Accueil"));
        QVERIFY(shownPage()->topBar()->isVisibleTo(shownPage()));
        QVERIFY(!backShown(shownPage()));
        QTRY_COMPARE(titleLeft(shownPage()), AppSpacing::md);
        Navigation(*m_container).open(QStringLiteral("/detail"));
        QTRY_COMPARE(shownPage()->title(), QStringLiteral("Détail"));
        QVERIFY(backShown(shownPage()));
        auto *back = shownPage()->findChild<BackButton *>();
        // QRect::right() is the last pixel inside, hence the + 1: an arrow at x 10 and 40 wide has
        // right() 49, and the title is expected at 50 plus the small gap.
        QTRY_COMPARE(titleLeft(shownPage()), back->geometry().right() + 1 + AppSpacing::xs);
        QTest::mouseClick(shownPage()->findChild<BackButton *>(), Qt::LeftButton);
        QTRY_COMPARE(shownPage()->title(), QStringLiteral("Accueil"));
    }

    // Going back from a changed page asks first: cancelling keeps the page and its edits,
    // confirming closes it; an unchanged page closes at once. The program's own pop (after a
    // save) never asks.
    void changedPageAsksBeforeGoingBack_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("leaves");
        // Three ways times three situations give nine rows. The unchanged rows have no answer
        // because no question is expected.
        for (const QString way : {"arrow", "escape", "alt-left"}) {
            const QByteArray name = way.toUtf8();
            QTest::newRow(name + ", unchanged") << way << false << QString() << true;
            QTest::newRow(name + ", changed, cancelled") << way << true << QStringLiteral("Annuler") << false;
            QTest::newRow(name + ", changed, confirmed") << way << true << QStringLiteral("Abandonner") << true;
        }
    }

    void changedPageAsksBeforeGoingBack()
    {
        QFETCH(QString, way);
        QFETCH(bool, changed);
        QFETCH(QString, answer);
        QFETCH(bool, leaves);
        // The keys work only once this is installed for the router. The window must also be
        // active, or there would be no focus widget to send the key to.
        installBackKeys(*m_router);
        QApplication::setActiveWindow(m_router->view());
        QVERIFY(QTest::qWaitForWindowActive(m_router->view()));
        ui::Page *form = titled(*m_container, QStringLiteral("Formulaire"));
        // The callback reads the row's value through a reference to the local variable, so it must
        // not be called after this function has returned.
        form->askBeforeLeaving([&changed] { return changed; });
        Navigation(*m_container).openPage(form);
        QTRY_COMPARE(shownPage(), form);

        if (way == u"arrow") {
            QTest::mouseClick(form->findChild<BackButton *>(), Qt::LeftButton);
        } else {
            // Focus goes into the form first, and the key is then sent to whichever widget really
            // holds it, as a key press from the keyboard would be.
            form->setFocus();
            QTest::keyClick(QApplication::focusWidget(), way == u"escape" ? Qt::Key_Escape : Qt::Key_Left,
                            way == u"escape" ? Qt::NoModifier : Qt::AltModifier);
        }
        // Looked up without waiting: the dialog has to exist as soon as the click or key press
        // returns. For an unchanged page, the missing dialog is itself the expected result.
        auto *question = form->findChild<ui::ModalDialog *>(QStringLiteral("confirmationDialog"));
        QCOMPARE(question != nullptr, changed);
        if (question) {
            QTRY_VERIFY(question->isVisible());
            QVERIFY(std::ranges::any_of(question->findChildren<QLabel *>(), [](QLabel *label) {
                return label->text() == QStringLiteral("Abandonner les modifications ?");
            }));
            // The answer is chosen by the button's visible text, so the texts in the data rows
            // must match the dialog's exactly.
            for (QPushButton *button : question->findChildren<QPushButton *>()) {
                if (button->text() == answer)
                    button->click();
            }
            QTRY_VERIFY(!question->isVisible());
        }
        // After a cancel the form was never left, so this holds at once; after a confirmation, or
        // with nothing changed, it waits for the start page to return.
        QTRY_COMPARE(shownPage()->title(), leaves ? QStringLiteral("Accueil") : QStringLiteral("Formulaire"));
        if (!leaves) {
            // The edits are kept; a save closes the page without a question.
            QVERIFY(Navigation(*m_container).pop());
            QTRY_COMPARE(shownPage()->title(), QStringLiteral("Accueil"));
        }
    }

    // A view shown in place of the body takes every way back first, pushed page or not: it
    // closes, the page stays; once it is closed, back leaves as usual.
    void innerViewTakesBackFirst_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("pushed");
        // Four ways, each on a pushed page and on the first one, give eight rows. The "router" way
        // calls back() directly, with no widget or key involved.
        for (const QString way : {"arrow", "escape", "alt-left", "router"}) {
            QTest::newRow(qPrintable(way + ", pushed")) << way << true;
            QTest::newRow(qPrintable(way + ", first page")) << way << false;
        }
    }

    void innerViewTakesBackFirst()
    {
        QFETCH(QString, way);
        QFETCH(bool, pushed);
        installBackKeys(*m_router);
        QApplication::setActiveWindow(m_router->view());
        QVERIFY(QTest::qWaitForWindowActive(m_router->view()));
        if (pushed) {
            Navigation(*m_container).open(QStringLiteral("/detail"));
            QTRY_COMPARE(shownPage()->title(), QStringLiteral("Détail"));
        }
        ui::Page *page = shownPage();
        int closed = 0;
        // Closing the inner view is played by clearing the callback. The count is raised first and
        // nothing captured is read after setInnerBack({}), which takes away the very function that
        // is running.
        page->setInnerBack([page, &closed] {
            ++closed;
            page->setInnerBack({});
        });
        // Holds on the first page too, where the router has nothing to close: an inner view is
        // enough to bring the arrow up.
        QVERIFY(backShown(page));
        const auto goBack = [&] {
            if (way == u"arrow") {
                // On the first page the arrow is gone once the inner view has closed, so the
                // second round has nothing to click and the page simply stays.
                if (backShown(page))
                    QTest::mouseClick(page->findChild<BackButton *>(), Qt::LeftButton);
            } else if (way == u"router") {
                m_router->back();
            } else {
                page->setFocus();
                QTest::keyClick(QApplication::focusWidget(), way == u"escape" ? Qt::Key_Escape : Qt::Key_Left,
                                way == u"escape" ? Qt::NoModifier : Qt::AltModifier);
            }
        };
        // The first round must reach the callback and leave the page in place. The second must not
        // reach it again, so closed stays 1: a pushed page gives way to the start page, while the
        // first page is already the start page. Both kinds of row therefore end on the same title.
        goBack();
        QCOMPARE(closed, 1);
        QCOMPARE(shownPage(), page);
        QCOMPARE(backShown(page), pushed);
        goBack();
        QCOMPARE(closed, 1);
        QTRY_COMPARE(shownPage()->title(), QStringLiteral("Accueil"));
    }

    // Replace puts a page in place of the top one, which keeps the pending result.
    void replaceTakesOverThePush()
    {
        Navigation navigation(*m_container);
        // The result belongs to the push of "/detail", yet it is the page put in its place that
        // gets popped. The 42 given to that pop has to arrive here.
        const auto result = track(navigation.push(QStringLiteral("/detail")));
        QTRY_COMPARE(shownPage()->title(), QStringLiteral("Détail"));
        navigation.replace(QStringLiteral("/other"));
        QTRY_COMPARE(shownPage()->title(), QStringLiteral("Autre"));
        QVERIFY(navigation.pop(42));
        QTRY_VERIFY(result->done);
        // any_cast throws unless the type matches exactly, so this also checks that the value
        // travelled as an int.
        QCOMPARE(std::any_cast<int>(result->value), 42);
        QCOMPARE(shownPage()->title(), QStringLiteral("Accueil"));
    }

    void pushedPageGivesItsResult()
    {
        Navigation navigation(*m_container);
        // Here the page is built by the caller and has no route, unlike a push by path; the result
        // comes back in the same way.
        const auto result = track(navigation.pushPage(titled(*m_container, QStringLiteral("Formulaire"))));
        QTRY_COMPARE(shownPage()->title(), QStringLiteral("Formulaire"));
        QVERIFY(backShown(shownPage()));
        navigation.pop(QStringLiteral("fait"));
        QTRY_VERIFY(result->done);
        QCOMPARE(std::any_cast<QString>(result->value), QStringLiteral("fait"));
    }

    // Without a router (a page shown on its own), a pushed page is deleted and nothing waits.
    void pushWithoutRouter()
    {
        // This container never gets the routerProvider override, so Navigation has no router from
        // the test to work with.
        ProviderContainer alone;
        // A QPointer turns null when its object is destroyed, which lets the test see the deletion
        // without touching a dead page.
        QPointer<ui::Page> page = titled(alone, QStringLiteral("Seule"));
        const auto result = track(Navigation(alone).pushPage(page));
        // Neither check waits, so no event loop runs in between: the task must finish and the page
        // must be deleted within the call itself, not through a deferred deletion.
        QVERIFY(result->done);
        QVERIFY(!page);
        // Nothing can be shown here, so the call has only to return normally.
        Navigation(alone).replace(QStringLiteral("/detail"));
        QVERIFY(!Navigation(alone).canPop());
    }

    // The body: sections in order in a centred column at most the page width, scrolling; the
    // refresh runs from F5 and from its button, placed after the actions.
    void bodyAndTopBar()
    {
        ProviderContainer container;
        ui::Page page(container);
        page.setTitle(QStringLiteral("Liste"));
        int refreshes = 0;
        page.setRefresh([&refreshes] { ++refreshes; });
        auto *action = new QPushButton(QStringLiteral("Créer"));
        page.addAction(action);
        auto *first = new QLabel(QStringLiteral("premier"));
        auto *second = new QLabel(QStringLiteral("second"));
        // Far taller than the 700 high page, so that the body must scroll. The 1600 width likewise
        // leaves room for the column to reach its maximum.
        second->setMinimumHeight(2000);
        page.addSection(first, AppSpacing::md);
        page.addSection(second);
        page.resize(1600, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.column()->width(), AppBreakpoints::pageMaxWidth);
        // bottom() is the last row inside the label, hence the - 1: with the first label at y 0
        // and 20 high, bottom() is 19, and a second label at 20 plus the gap leaves exactly the
        // gap.
        QCOMPARE(second->y() - first->geometry().bottom() - 1, AppSpacing::md);
        QVERIFY(page.scrollArea()->verticalScrollBar()->maximum() > 0);
        QWidget *refresh = page.topBar()->findChild<QWidget *>(QStringLiteral("refreshButton"));
        QVERIFY(refresh->x() > action->x());
        QTest::mouseClick(static_cast<QPushButton *>(refresh), Qt::LeftButton);
        // A shortcut such as F5 is matched only in the active window, so the page is activated and
        // focus put inside it. Together with the click above this makes two refreshes.
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        action->setFocus();
        QTest::keyClick(action, Qt::Key_F5);
        QCOMPARE(refreshes, 2);
        // Changed while the page is showing: the new limit must apply to a column already laid
        // out.
        page.setMaxWidth(640);
        QTRY_COMPARE(page.column()->width(), 640);
    }

    // A title longer than the bar ends in "…" (the whole title in its tool tip) and leaves the
    // actions inside the page.
    void longTitleElides()
    {
        ProviderContainer container;
        ui::Page page(container);
        // Four copies of 44 characters make 176, well beyond what fits in a 600 wide page beside a
        // button.
        const QString title = QStringLiteral("Entraînement spécifique des gardiens de but ").repeated(4);
        page.setTitle(title);
        auto *action = new QPushButton(QStringLiteral("Créer"));
        page.addAction(action);
        page.resize(600, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *label = page.findChild<ui::Label *>(QStringLiteral("pageTitle"));
        // Strictly less is right here, since a widget that ends flush with the bar has right()
        // equal to the bar's width minus 1.
        QTRY_VERIFY(action->geometry().right() < page.topBar()->width());
        QVERIFY(label->geometry().right() < action->x());
        // The page must give back the text it was set to, not the shortened one on the label.
        QCOMPARE(page.title(), title);
        QCOMPARE(label->toolTip(), title);
    }

    // A page without a title is a tab inside another page: no top bar. A page that does not
    // scroll gives its filling section the height left.
    void tabAndFillingSection()
    {
        ProviderContainer container;
        ui::Page page(container);
        auto *table = new QLabel(QStringLiteral("table"));
        page.addSection(new QLabel(QStringLiteral("filtres")));
        // setScrolls() is never called here: adding a filling section is enough to take the scroll
        // area away, as the checks below require.
        page.addFillingSection(table);
        page.resize(900, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(!page.topBar()->isVisibleTo(&page));
        QVERIFY(!page.scrollArea()->isVisibleTo(&page));
        // Of the 700 pixels, the filter line and the spacing may take less than 200; the rest has
        // to go to the table.
        QTRY_VERIFY(table->height() > 500);
    }

    // A row under the title bar stays while the body scrolls; a page showing another page
    // edge to edge gives up its margins.
    void barRowAndBodyMargins_data()
    {
        QTest::addColumn<bool>("edgeToEdge");
        QTest::newRow("page margins") << false;
        QTest::newRow("edge to edge") << true;
    }
    void barRowAndBodyMargins()
    {
        QFETCH(bool, edgeToEdge);
        ProviderContainer container;
        ui::Page page(container);
        page.setTitle(QStringLiteral("Administration"));
        auto *row = new QLabel(QStringLiteral("onglets"));
        page.addBarRow(row);
        auto *body = new QLabel(QStringLiteral("corps"));
        body->setMinimumHeight(2000);
        page.addSection(body);
        // Both limits have to go for a true edge to edge body: empty margins remove the border,
        // and QWIDGETSIZE_MAX, Qt's largest widget size, lifts the cap on the column's width.
        if (edgeToEdge) {
            page.setBodyMargins({});
            page.setMaxWidth(QWIDGETSIZE_MAX);
        }
        page.resize(900, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_COMPARE(row->geometry().top(), page.topBar()->geometry().bottom() + 1);
        // The row spans the whole page in both cases; the body's margins don't apply to it.
        QCOMPARE(row->width(), 900);
        QCOMPARE(page.scrollArea()->geometry().top(), row->geometry().bottom() + 1);
        const QMargins margins = edgeToEdge ? QMargins() : ui::Page::pageMargins();
        // Measured inside the scrolled widget, so the scroll position doesn't matter. The left
        // margin is the exact x only while the page isn't wider than the column's maximum plus
        // margins; beyond that the column would be centred.
        QCOMPARE(body->mapTo(page.scrollArea()->widget(), QPoint()), QPoint(margins.left(), margins.top()));
        // A scroll bar clamps its value to its range. The 2000 high body in a 600 high page leaves
        // at least 1400 to scroll, so 500 is really reached.
        page.scrollArea()->verticalScrollBar()->setValue(500);
        QCOMPARE(row->geometry().top(), page.topBar()->geometry().bottom() + 1);
    }

    // A centred page holds its sections in the middle of the height while they are shorter,
    // and starts them at the top again once that is turned off.
    void centredSections()
    {
        ProviderContainer container;
        ui::Page page(container);
        page.setTitle(QStringLiteral("Mot de passe oublié"));
        page.setCentred(true);
        auto *form = new QLabel(QStringLiteral("formulaire"));
        form->setFixedHeight(100);
        page.addSection(form);
        page.resize(800, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The two stretches share the space left; one may get the odd pixel.
        QTRY_VERIFY(qAbs(form->y() - (page.column()->height() - form->height()) / 2) <= 1);
        // Rules out a column shrunk to the form's height, where the centre formula gives 0 and the
        // check above would pass without any centring. With a column 600 high, the form belongs at
        // 250.
        QVERIFY(form->y() > 0);
        page.setCentred(false);
        QTRY_COMPARE(form->y(), 0);
    }
    // The bottom bar stays under the body and the floating action over its bottom-right
    // corner, above the bar, wherever the body is scrolled and whatever the page's size.
    void bottomBarAndFloatingAction_data()
    {
        QTest::addColumn<bool>("bottomBar");
        QTest::addColumn<int>("width");
        QTest::newRow("floating action alone") << false << 600;
        QTest::newRow("over a bottom bar") << true << 600;
        QTest::newRow("wide") << true << 1300;
    }
    void bottomBarAndFloatingAction()
    {
        QFETCH(bool, bottomBar);
        QFETCH(int, width);
        ProviderContainer container;
        ui::Page page(container);
        page.setTitle(QStringLiteral("Actualités"));
        auto *body = new QLabel(QStringLiteral("corps"));
        body->setMinimumHeight(2000);
        page.addSection(body);
        auto *bar = new QLabel(QStringLiteral("barre"));
        bar->setFixedHeight(50);
        // A bar that is not handed to the page has no owner, so the test deletes it itself.
        if (bottomBar)
            page.setBottomBar(bar);
        else
            delete bar;
        auto *action = new QPushButton(QStringLiteral("Publier"));
        page.setFloatingAction(action);
        QCOMPARE(page.floatingAction(), action);
        page.resize(width, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The y at which the body ends: the page's height of 600, less the 50 of the bar when
        // there is one.
        const int floor = bottomBar ? 550 : 600;
        if (bottomBar) {
            QTRY_COMPARE(bar->geometry(), QRect(0, 550, width, 50));
            QCOMPARE(page.scrollArea()->geometry().bottom() + 1, 550);
        }
        // The action keeps its preferred size and stays one gap away from the right edge and from
        // the floor. For a hint of 100 by 40, width 600 and floor 550, its corner is at x 500 and
        // y 510, each less the gap.
        const QRect expected(width - AppSpacing::md - action->sizeHint().width(),
                             floor - AppSpacing::md - action->sizeHint().height(), action->sizeHint().width(),
                             action->sizeHint().height());
        QTRY_COMPARE(action->geometry(), expected);
        QVERIFY(action->isVisible());
        page.scrollArea()->verticalScrollBar()->setValue(800);
        QCOMPARE(action->geometry(), expected);
        // The page grows by 100, so the floor moves down by as much, to 650 or 700, and the action
        // has to follow.
        page.resize(width, 700);
        QTRY_COMPARE(action->y(), floor + 100 - AppSpacing::md - action->sizeHint().height());
    }

    // Given a part of the page, the floating action stands at that part's bottom-right corner
    // (the list beside an open conversation, not over the conversation) and follows it.
    void floatingActionInAPartsCorner()
    {
        ProviderContainer container;
        ui::Page page(container);
        page.setTitle(QStringLiteral("Messagerie"));
        page.setScrolls(false);
        auto *panes = new QWidget;
        auto *row = new QHBoxLayout(panes);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *list = new QLabel(QStringLiteral("liste"));
        list->setFixedWidth(360);
        row->addWidget(list);
        // The stretch of 1 gives the conversation the remaining width, so the list keeps its 360
        // and its corner lies well inside the page.
        row->addWidget(new QLabel(QStringLiteral("conversation")), 1);
        page.addFillingSection(panes);
        auto *action = new QPushButton(QStringLiteral("Nouveau message"));
        page.setFloatingAction(action, list);
        page.resize(1000, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Uses width and height rather than right() and bottom(), and maps to the page, so corners
        // of widgets with different parents can be compared without correcting by a pixel.
        const auto cornerOf = [&page](const QWidget *widget) {
            return widget->mapTo(&page, QPoint(widget->width(), widget->height()));
        };
        const QPoint gap(AppSpacing::md, AppSpacing::md);
        QTRY_COMPARE(cornerOf(action) + gap, cornerOf(list));
        // Moves the corner both ways at once: 60 to the left by the narrower list and 100 down by
        // the taller page.
        list->setFixedWidth(300);
        page.resize(1000, 700);
        QTRY_COMPARE(cornerOf(action) + gap, cornerOf(list));
        QCOMPARE(list->width(), 300);
    }
};

// The class uses Q_OBJECT in a .cpp file, so the moc output has to be included after the class is
// complete.
KELZA_TEST_MAIN(TestPage)
#include "tst_page.moc"
