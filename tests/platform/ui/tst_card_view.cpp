#include "platform/ui/card_view.h"

#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include "support/test_environment.h"
#include "support/test_main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <functional>
#include <numeric>
#include <tuple>

using namespace kelza;
using namespace kelza::ui;

namespace {

// Event-loop turns after which a view has built the cards of a screen, a row a turn.
constexpr int kTurnsForAScreen = 20;

// A clock read at the start of each row a turn builds, each row taking `rowCost` of it: a view
// with a budget of `rowsPerTurn` rows builds that many rows a turn.
struct RowClock
{
    std::chrono::nanoseconds now{0};
    std::chrono::nanoseconds rowCost{std::chrono::milliseconds(1)};
    std::chrono::nanoseconds operator()() { return now += rowCost; }
};

// Gives `view` a budget of `rowsPerTurn` rows a turn.
void budgetRows(CardView &view, int rowsPerTurn)
{
    const RowClock clock;
    view.setBuildBudget(clock.rowCost * rowsPerTurn, clock);
}

// The cards the view made that it no longer holds: children of the view outside its map.
int strayCards(const CardView &view, const QVector<CardView::Key> &keys)
{
    int held = 0;
    for (const CardView::Key key : keys)
        held += view.cardOf(key) ? 1 : 0;
    return int(view.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size()) - held;
}

// A card view that counts its resizes in one event-loop turn: a resize that feeds itself shows as
// resizes without end in one turn. Past a bound it leaves them unanswered, so that such a resize
// fails the test rather than the stack.
class ResizeCountingCardView : public CardView
{
public:
    static constexpr int kMostResizes = 40;
    int resizesThisTurn = 0;
    int mostResizesInATurn = 0;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        mostResizesInATurn = qMax(mostResizesInATurn, ++resizesThisTurn);
        if (resizesThisTurn <= kMostResizes)
            CardView::resizeEvent(event);
    }
};

// A message of `length` characters wrapping at its width: 7 pixels a character, lines of
// 18 pixels, 16 of padding.
class WrappingMessage : public QWidget
{
public:
    explicit WrappingMessage(int length)
        : m_length(length)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int perLine = qMax(1, (width - 24) / 7);
        return 16 + 18 * qMax(1, (m_length + perLine - 1) / perLine);
    }
    QSize sizeHint() const override { return {240, heightForWidth(240)}; }

private:
    int m_length;
};

// A picture `ratio` percent as high as wide, over a line of caption: taller when wider.
class Picture : public QWidget
{
public:
    explicit Picture(int ratio)
        : m_ratio(ratio)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return 34 + width * m_ratio / 100; }
    QSize sizeHint() const override { return {240, 34 + 240 * m_ratio / 100}; }

private:
    int m_ratio;
};

// A card laid out around a picture, that counts the widths it was asked its height at.
class PictureCard : public QWidget
{
public:
    explicit PictureCard(int ratio)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new Picture(ratio));
    }

    mutable QVector<int> askedWidths;

    int heightForWidth(int width) const override
    {
        askedWidths.append(width);
        return QWidget::heightForWidth(width);
    }
};

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the event loop until `turns` turns in a row change nothing of the view and its page.
void waitForRest(const CardView &view, const QScrollBar &bar, int quietTurns = 3)
{
    int quiet = 0;
    for (int turn = 0; turn < 400 && quiet < quietTurns; ++turn) {
        const auto look = std::tuple(view.buildCount(), view.geometry(), bar.value(), bar.maximum());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quiet = look == std::tuple(view.buildCount(), view.geometry(), bar.value(), bar.maximum()) ? quiet + 1 : 0;
    }
}

} // namespace

class TestCardView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // A tap that changes its card's record discards the card from the card's own signal: the
    // card goes once that signal is over, and its key is built again.
    void aCardDiscardsItselfFromItsOwnSignal()
    {
        CardView view;
        int builds = 0;
        view.setBuilder([&view, &builds](CardView::Key key) -> QWidget * {
            ++builds;
            auto *card = new QPushButton(QStringLiteral("Carte %1").arg(key));
            QObject::connect(card, &QPushButton::clicked, &view, [&view, key] { view.discard({key}); });
            return card;
        });
        view.resize(300, 400);
        view.setKeys({1});
        view.show();
        QTRY_COMPARE(view.findChildren<QPushButton *>().size(), 1);
        QPointer<QPushButton> first = view.findChild<QPushButton *>();
        QTest::mouseClick(first, Qt::LeftButton);
        QVERIFY(first);
        QVERIFY(!first->isVisible());
        QTRY_VERIFY(!first);
        QTRY_COMPARE(builds, 2);
    }

    // A view taken out of the scroll area it was shown in (a page that stops scrolling) and
    // resized lays its cards out over its whole height.
    void aViewTakenOutOfItsScrollAreaShowsAsAWhole()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *area = new QScrollArea;
        area->setWidgetResizable(true);
        layout->addWidget(area);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        auto *view = new CardView;
        view->setBuilder(
            [](CardView::Key key) -> QWidget * { return new QLabel(QStringLiteral("Carte %1").arg(key)); });
        column->addWidget(view);
        area->setWidget(content);
        view->setKeys({1, 2, 3});
        window.resize(300, 400);
        window.show();
        QTRY_VERIFY(view->cardOf(1));
        area->takeWidget();
        area->hide();
        layout->addWidget(content, 1);
        window.resize(320, 500);
        QTRY_VERIFY(view->cardOf(1) && view->cardOf(3) && view->cardOf(3)->isVisible());
    }

    // A card's builder may read a provider whose listener discards cards (the record changed
    // while the card was being made): the card being built is kept all the same, and none is
    // lost outside the view.
    void aBuilderThatDiscardsCardsLosesNone_data()
    {
        QTest::addColumn<int>("discarding");
        QTest::newRow("discards every card") << 0;
        QTest::newRow("discards a card built before") << 1;
        QTest::newRow("discards the card it builds") << 3;
    }
    void aBuilderThatDiscardsCardsLosesNone()
    {
        QFETCH(int, discarding);
        const QVector<CardView::Key> keys{1, 2, 3, 4, 5};
        CardView view;
        bool discarded = false;
        view.setBuilder([&view, &discarded, discarding](CardView::Key key) -> QWidget * {
            if (key == 3 && !discarded) {
                discarded = true;
                if (discarding == 0)
                    view.discardAll();
                else
                    view.discard({discarding});
            }
            auto *card = new QLabel(QString::number(key));
            card->setFixedHeight(40);
            return card;
        });
        view.setKeys(keys);
        view.resize(300, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(discarded);
        // The cards left to build come a row per turn.
        for (int turn = 0; turn < kTurnsForAScreen; ++turn)
            QCoreApplication::processEvents();

        for (const CardView::Key key : keys) {
            QWidget *card = view.cardOf(key);
            QVERIFY2(card, qPrintable(QStringLiteral("no card for %1").arg(key)));
            QCOMPARE(static_cast<QLabel *>(card)->text(), QString::number(key));
            QVERIFY(card->isVisible());
        }
        QCOMPARE(strayCards(view, keys), 0);
    }

    // A builder that gives the view other keys while it lays them out: the layout stops and
    // places the new keys, reading none of the old ones past their end.
    void aBuilderThatChangesTheKeysLaysOutTheNewOnes_data()
    {
        QTest::addColumn<QVector<CardView::Key>>("newKeys");
        QTest::newRow("fewer: only the first") << QVector<CardView::Key>{1};
        QTest::newRow("none") << QVector<CardView::Key>{};
        QTest::newRow("others, more") << QVector<CardView::Key>{9, 1, 10, 11, 12, 13, 14, 15, 16, 17};
    }
    void aBuilderThatChangesTheKeysLaysOutTheNewOnes()
    {
        QFETCH(QVector<CardView::Key>, newKeys);
        CardView view;
        view.resize(300, 1000);
        bool changed = false;
        QVector<CardView::Key> built;
        view.setBuilder([&](CardView::Key key) -> QWidget * {
            built.append(key);
            if (key == 3 && !changed) {
                changed = true;
                view.setKeys(newKeys);
            }
            auto *card = new QLabel(QString::number(key));
            card->setFixedHeight(40);
            return card;
        });
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setKeys({1, 2, 3, 4, 5, 6, 7, 8});
        QTRY_VERIFY(changed);
        for (int turn = 0; turn < kTurnsForAScreen; ++turn)
            QCoreApplication::processEvents();

        QCOMPARE(view.keys(), newKeys);
        // Nothing past key 3 of the old keys was built.
        QVERIFY(!built.contains(4));
        QVector<CardView::Key> shown;
        for (QWidget *card : view.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (card->isVisibleTo(&view))
                shown.append(static_cast<QLabel *>(card)->text().toLongLong());
        std::sort(shown.begin(), shown.end());
        QVector<CardView::Key> expected = newKeys;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(shown, expected);
        const int spacing = newKeys.isEmpty() ? 0 : int(newKeys.size() - 1) * AppSpacing::sm;
        QCOMPARE(view.heightForWidth(view.width()), int(newKeys.size()) * 40 + spacing);
        for (int i = 0; i < newKeys.size(); ++i)
            QCOMPARE(view.cardOf(newKeys.at(i))->y(), i * (40 + AppSpacing::sm));
    }
    // Of a long list in a page, only the cards near the screen are built, at the top and after
    // a jump to the end, where the last card sits below all the rows before it.
    void aLongListBuildsOnlyTheCardsNearTheScreen_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("headingEvery");
        QTest::addColumn<int>("rows");
        QTest::newRow("one column") << 1 << 0 << 10000;
        QTest::newRow("three columns") << 3 << 0 << 3334;
        // Each ten keys: a heading row, then nine cards in three rows.
        QTest::newRow("three columns, a heading every ten cards") << 3 << 10 << 4000;
    }
    void aLongListBuildsOnlyTheCardsNearTheScreen()
    {
        QFETCH(int, columns);
        QFETCH(int, headingEvery);
        QFETCH(int, rows);
        constexpr int keyCount = 10000;
        constexpr int cardHeight = 40;
        constexpr int spacing = 4;
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *view = new CardView;
        view->setSpacing(spacing);
        view->setColumns([columns](int) { return columns; });
        view->setSpanning([headingEvery](CardView::Key key) { return headingEvery > 0 && key % headingEvery == 0; });
        view->setBuilder([](CardView::Key key) -> QWidget * {
            auto *card = new QLabel(QString::number(key));
            card->setFixedHeight(cardHeight);
            return card;
        });
        QVector<CardView::Key> keys(keyCount);
        std::iota(keys.begin(), keys.end(), 0);
        view->setKeys(keys);
        area.setWidget(view);
        area.resize(600, 400);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTRY_VERIFY(view->cardOf(0) && view->cardOf(0)->isVisible());
        QVERIFY2(view->buildCount() < 100, qPrintable(QString::number(view->buildCount())));
        QTRY_COMPARE(view->height(), rows * cardHeight + (rows - 1) * spacing);

        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        const CardView::Key last = keyCount - 1;
        QTRY_VERIFY(view->cardOf(last) && view->cardOf(last)->isVisible());
        QCOMPARE(view->cardOf(last)->y(), (rows - 1) * (cardHeight + spacing));
        QVERIFY(view->buildCount() < 200);
    }

    // In a scrolling page, setting the keys builds at once a batch of the rows on screen (found
    // from the first card's height when the estimate is off): as many as the turn's budget
    // allows, a row at least. The other rows on screen follow a batch a turn of the event loop,
    // then the rows of a screen's height below and above, nearest first, and none past them.
    void cardsAroundTheScreenFollowOnLaterTurns_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("estimate");
        QTest::addColumn<int>("scrolledTo");
        QTest::addColumn<int>("rowsPerTurn");
        QTest::addColumn<int>("rowsOnScreen");
        QTest::addColumn<int>("rowsNear");
        // Rows every 50 pixels on a 400-pixel screen; near: a screen above and below.
        QTest::newRow("one column, at the top") << 1 << 40 << 0 << 1 << 8 << 16;
        QTest::newRow("two columns, at the top") << 2 << 40 << 0 << 1 << 8 << 16;
        QTest::newRow("one column, further down") << 1 << 40 << 2025 << 1 << 9 << 25;
        QTest::newRow("two columns, further down") << 2 << 40 << 2025 << 1 << 9 << 25;
        QTest::newRow("estimate far too small") << 2 << 5 << 0 << 1 << 8 << 16;
        QTest::newRow("one column, three rows a turn") << 1 << 40 << 0 << 3 << 8 << 16;
        QTest::newRow("two columns further down, four rows a turn") << 2 << 40 << 2025 << 4 << 9 << 25;
        QTest::newRow("estimate far too small, five rows a turn") << 2 << 5 << 0 << 5 << 8 << 16;
    }
    void cardsAroundTheScreenFollowOnLaterTurns()
    {
        QFETCH(int, columns);
        QFETCH(int, estimate);
        QFETCH(int, scrolledTo);
        QFETCH(int, rowsPerTurn);
        QFETCH(int, rowsOnScreen);
        QFETCH(int, rowsNear);
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.resize(300, 400);
        auto *view = new CardView;
        view->setSpacing(10);
        view->setEstimatedHeight(estimate);
        view->setColumns([columns](int) { return columns; });
        budgetRows(*view, rowsPerTurn);
        QVector<CardView::Key> built;
        view->setBuilder([&built](CardView::Key key) -> QWidget * {
            built.append(key);
            auto *card = new QLabel(QString::number(key));
            card->setFixedHeight(40);
            return card;
        });
        area.setWidget(view);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        view->resize(300, 10000);
        area.verticalScrollBar()->setValue(scrolledTo);
        QVector<CardView::Key> keys;
        for (CardView::Key key = 1; key <= 200; ++key)
            keys.append(key);

        // A batch a turn, the rows on screen first: the turn the keys are given builds those
        // only; the later ones go on around the screen once it is full.
        view->setKeys(keys);
        QCOMPARE(view->buildCount(), qMin(rowsPerTurn, rowsOnScreen) * columns);
        for (int turn = 1; view->buildCount() < rowsNear * columns && turn < rowsNear; ++turn) {
            const int before = view->buildCount();
            QCoreApplication::processEvents();
            QCOMPARE(view->buildCount() - before, qMin(rowsPerTurn * columns, rowsNear * columns - before));
        }
        QCOMPARE(view->buildCount(), rowsNear * columns);
        const QRect screen(0, scrolledTo, 300, 400);
        for (const CardView::Key key : built.mid(0, rowsOnScreen * columns))
            QVERIFY2(view->cardOf(key)->geometry().intersects(screen), qPrintable(QString::number(key)));
        // Then the rows nearest the screen: a row built is never nearer than one built before.
        const int firstOnScreen = int(built.first() - 1) / columns;
        int farthest = 0;
        for (const CardView::Key key : built.mid(rowsOnScreen * columns)) {
            const int row = int(key - 1) / columns;
            const int distance = row < firstOnScreen ? firstOnScreen - row : row - (firstOnScreen + rowsOnScreen - 1);
            QVERIFY2(distance >= farthest,
                     qPrintable(QStringLiteral("row %1 after a row %2 away").arg(row).arg(farthest)));
            farthest = distance;
        }
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(view->buildCount(), rowsNear * columns);
        QCOMPARE(view->keptCount(), rowsNear * columns);
    }

    // Cards built again come a batch a turn like new cards: those discarded while the view was
    // hidden (a list emptied behind another face), and keys whose builder gave no card (their
    // records had not come yet).
    void cardsBuiltAgainComeInBatches_data()
    {
        QTest::addColumn<bool>("discardedWhileHidden");
        QTest::newRow("cards discarded while hidden") << true;
        QTest::newRow("keys the builder gave no card") << false;
    }
    void cardsBuiltAgainComeInBatches()
    {
        QFETCH(bool, discardedWhileHidden);
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setWidgetResizable(true);
        area.resize(300, 400);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        auto *view = new CardView;
        budgetRows(*view, 1);
        bool missing = !discardedWhileHidden;
        view->setBuilder([&missing](CardView::Key key) -> QWidget * {
            if (missing)
                return nullptr;
            auto *card = new QLabel(QString::number(key));
            card->setFixedHeight(40);
            return card;
        });
        column->addWidget(view);
        area.setWidget(content);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QVector<CardView::Key> keys(200);
        std::iota(keys.begin(), keys.end(), 1);
        view->setKeys(keys);
        QTRY_VERIFY(view->buildCount() >= 8);
        if (discardedWhileHidden) {
            QTRY_VERIFY(view->cardOf(8) && view->cardOf(8)->isVisible());
            view->hide();
            missing = true;
            view->discard(keys);
            view->setKeys({});
        }

        missing = false;
        const int before = view->buildCount();
        view->setKeys(keys);
        view->show();
        // The turn that lays the view out again builds a batch at most, a row with this budget
        // (none when this turn's row is already built).
        QCoreApplication::sendPostedEvents();
        QVERIFY2(view->buildCount() - before <= 1, qPrintable(QString::number(view->buildCount() - before)));
        QTRY_VERIFY(view->cardOf(8) && view->cardOf(8)->isVisible());
    }

    // A card on screen dropped while one of its controls holds the keyboard focus gives it to
    // the control of the same name in its new card; a view without the focus takes none.
    void aDroppedCardGivesItsFocusToItsNewCard_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("focusInside");
        QTest::newRow("one card dropped") << false << true;
        QTest::newRow("every card dropped") << true << true;
        QTest::newRow("focus outside the view") << false << false;
    }
    void aDroppedCardGivesItsFocusToItsNewCard()
    {
        QFETCH(bool, all);
        QFETCH(bool, focusInside);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *outside = new QPushButton(QStringLiteral("outside"));
        column->addWidget(outside);
        QScrollArea *area = new QScrollArea;
        area->setWidgetResizable(true);
        column->addWidget(area);
        auto *view = new CardView;
        view->setBuilder([](CardView::Key key) -> QWidget * {
            auto *card = new QWidget;
            card->setObjectName(QStringLiteral("card%1").arg(key));
            auto *row = new QHBoxLayout(card);
            for (const QString name : {QStringLiteral("open"), QStringLiteral("remove")}) {
                auto *button = new QPushButton(name);
                button->setObjectName(name);
                row->addWidget(button);
            }
            return card;
        });
        view->setKeys({1, 2, 3});
        area->setWidget(view);
        window.resize(300, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(view->cardOf(3) && view->cardOf(3)->isVisible());
        QWidget *focused = focusInside ? view->cardOf(2)->findChild<QWidget *>(QStringLiteral("remove")) : outside;
        focused->setFocus();
        QVERIFY(focused->hasFocus());
        const QPointer<QWidget> former = view->cardOf(2);

        if (all)
            view->discardAll();
        else
            view->discard({2});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!former);
        QVERIFY(view->cardOf(2));
        if (focusInside)
            QCOMPARE(QApplication::focusWidget(), view->cardOf(2)->findChild<QWidget *>(QStringLiteral("remove")));
        else
            QCOMPARE(QApplication::focusWidget(), outside);
    }

    // A receiver of reachedStart or reachedEnd may delete the view (a page that closes once
    // its list was read): the view reads nothing of itself after either signal.
    void aReceiverMayDeleteTheView_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::newRow("on reaching the start") << true;
        QTest::newRow("on reaching the end") << false;
    }
    void aReceiverMayDeleteTheView()
    {
        QFETCH(bool, atStart);
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *view = new CardView;
        view->setBuilder([](CardView::Key key) -> QWidget * {
            auto *card = new QLabel(QString::number(key));
            card->setFixedHeight(40);
            return card;
        });
        QVector<CardView::Key> keys(30);
        std::iota(keys.begin(), keys.end(), 1);
        view->setKeys(keys);
        area.setWidget(view);
        area.resize(300, 400);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QScrollBar *bar = area.verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(atStart ? bar->maximum() : 0);
        const QPointer<CardView> watched = view;
        int heard = 0;
        QObject::connect(view, atStart ? &CardView::reachedStart : &CardView::reachedEnd, &area, [&] {
            ++heard;
            delete area.takeWidget();
        });

        bar->setValue(atStart ? 0 : bar->maximum());
        QCOMPARE(heard, 1);
        QVERIFY(!watched);
    }

    // A chat at its end that loses messages keeps to its end as the page's range shrinks under
    // it: that move is its own, and the next move the user makes is told of at once.
    void aMoveAfterTheRangeShrankIsToldAtOnce()
    {
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *view = new CardView;
        view->setAnchoredAtBottom(true);
        view->setColumns(singleColumn());
        view->setBuilder([](CardView::Key key) -> QWidget * {
            auto *card = new QLabel(QString::number(key));
            card->setFixedHeight(40);
            return card;
        });
        QVector<CardView::Key> keys(30);
        std::iota(keys.begin(), keys.end(), 1);
        view->setKeys(keys);
        area.setWidget(view);
        area.resize(300, 400);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QScrollBar *bar = area.verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        for (int turn = 0; turn < kTurnsForAScreen; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(bar->value(), bar->maximum());
        const int longest = bar->maximum();
        view->setKeys(keys.mid(0, 20));
        QTRY_VERIFY(bar->maximum() < longest);
        for (int turn = 0; turn < kTurnsForAScreen; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(bar->value(), bar->maximum());
        int heard = 0;
        QObject::connect(view, &CardView::reachedStart, &area, [&heard] { ++heard; });

        bar->setValue(0);
        QCOMPARE(heard, 1);
    }

    // A chat scrolled a little above its end, whose window then grows until the newest message
    // shows at the bottom (the page's range shrinking to where the page stands, or past it), is
    // at its end: when the window shrinks again, the page keeps to its end.
    void aChatBroughtToItsEndByItsWindowKeepsIt_data()
    {
        QTest::addColumn<int>("above");
        QTest::addColumn<int>("grown");
        QTest::newRow("grown by as much as the page was above its end") << 40 << 40;
        QTest::newRow("grown by more") << 40 << 100;
        QTest::newRow("grown until every message shows") << 40 << 4000;
    }
    void aChatBroughtToItsEndByItsWindowKeepsIt()
    {
        QFETCH(int, above);
        QFETCH(int, grown);
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *view = new CardView;
        view->setAnchoredAtBottom(true);
        view->setColumns(singleColumn());
        view->setBuilder([](CardView::Key key) -> QWidget * {
            auto *card = new QLabel(QString::number(key));
            card->setFixedHeight(60 + int(key % 4) * 10);
            return card;
        });
        QVector<CardView::Key> keys(30);
        std::iota(keys.begin(), keys.end(), 1);
        view->setKeys(keys);
        area.setWidget(view);
        area.resize(360, 400);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QScrollBar *bar = area.verticalScrollBar();
        waitForRest(*view, *bar);
        QCOMPARE(bar->value(), bar->maximum());
        bar->setValue(bar->maximum() - above);
        waitForRest(*view, *bar);

        area.resize(360, 400 + grown);
        waitForRest(*view, *bar);
        QCOMPARE(bar->value(), bar->maximum());
        area.resize(360, 400);
        waitForRest(*view, *bar);

        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
    }

    // A long list given to a page builds its rows on screen and around it in batches, painted
    // once each: the window paints a few times, not once a row, and what is outside the page
    // (a header above it) not at all.
    void rowsBuiltInBatchesPaintTheWindowOnceABatch_data()
    {
        QTest::addColumn<int>("rowsPerTurn");
        QTest::newRow("three rows a turn") << 3;
        QTest::newRow("seven rows a turn") << 7;
    }
    void rowsBuiltInBatchesPaintTheWindowOnceABatch()
    {
        QFETCH(int, rowsPerTurn);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *header = new QLabel(QStringLiteral("En-tête"));
        column->addWidget(header);
        auto *area = new QScrollArea;
        area->setWidgetResizable(true);
        column->addWidget(area);
        auto *view = new CardView;
        view->setEstimatedHeight(40);
        budgetRows(*view, rowsPerTurn);
        view->setBuilder([](CardView::Key key) -> QWidget * {
            auto *card = new QLabel(QString::number(key));
            card->setFixedHeight(40 + int(key % 3) * 8);
            return card;
        });
        area->setWidget(view);
        window.resize(360, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        waitForRest(*view, *area->verticalScrollBar());
        PaintCounter windowPaints;
        PaintCounter headerPaints;
        window.installEventFilter(&windowPaints);
        header->installEventFilter(&headerPaints);

        QVector<CardView::Key> keys(500);
        std::iota(keys.begin(), keys.end(), 1);
        view->setKeys(keys);
        waitForRest(*view, *area->verticalScrollBar());

        const int rows = view->buildCount();
        QVERIFY2(rows >= 20, qPrintable(QString::number(rows)));
        const int batches = (rows + rowsPerTurn - 1) / rowsPerTurn;
        QVERIFY2(windowPaints.paints <= batches + 2,
                 qPrintable(QStringLiteral("%1 paints for %2 rows in batches of %3")
                                .arg(windowPaints.paints)
                                .arg(rows)
                                .arg(rowsPerTurn)));
        QCOMPARE(headerPaints.paints, 0);
    }

    // A long list in a page measures each card it builds once, at the width it shows it at,
    // whether the page took its bar before the cards came or as they came (the cards of the
    // first batch then measured again, at the width the bar leaves).
    void eachCardIsMeasuredOnce_data()
    {
        QTest::addColumn<bool>("keysBeforeShown");
        QTest::newRow("keys given before the page shows") << true;
        QTest::newRow("keys given to a page on screen") << false;
    }
    void eachCardIsMeasuredOnce()
    {
        QFETCH(bool, keysBeforeShown);
        constexpr int rowsPerTurn = 5;
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *view = new CardView;
        budgetRows(*view, rowsPerTurn);
        QVector<const PictureCard *> built;
        view->setBuilder([&built](CardView::Key key) -> QWidget * {
            auto *card = new PictureCard(int(key % 3) * 10);
            built.append(card);
            return card;
        });
        QVector<CardView::Key> keys(400);
        std::iota(keys.begin(), keys.end(), 1);
        if (keysBeforeShown)
            view->setKeys(keys);
        area.setWidget(view);
        area.resize(360, 500);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        if (!keysBeforeShown)
            view->setKeys(keys);
        waitForRest(*view, *area.verticalScrollBar());

        QVERIFY(area.verticalScrollBar()->isVisible());
        QVERIFY2(built.size() >= 10, qPrintable(QString::number(built.size())));
        for (int i = 0; i < built.size(); ++i) {
            const QVector<int> &widths = built.at(i)->askedWidths;
            QStringList asked;
            for (const int width : widths)
                asked.append(QString::number(width));
            const int allowed = i < rowsPerTurn ? 2 : 1;
            QVERIFY2(!widths.isEmpty() && widths.size() <= allowed && widths.constLast() == view->width(),
                     qPrintable(QStringLiteral("card %1 measured at %2").arg(i).arg(asked.join(u' '))));
        }
    }

    // Cards taller when wider (pictures) in a page as high as they are with its bar and less
    // than they are without it: the page needs its bar only when it does not show. It settles
    // on one choice, every card shown whole (none cut off below the view), as tall as its
    // content at the width it has.
    void cardsTallerWhenWiderSettle_data()
    {
        QTest::addColumn<int>("room"); // between the cards' height with the bar and without, in eighths
        QTest::newRow("just above their height with the bar") << 1;
        QTest::newRow("half way") << 4;
        QTest::newRow("just below their height without the bar") << 7;
    }
    void cardsTallerWhenWiderSettle()
    {
        QFETCH(int, room);
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.setWidgetResizable(true);
        auto *view = new ResizeCountingCardView;
        view->setSpacing(8);
        view->setAnchoredAtBottom(true);
        view->setBuilder([](CardView::Key key) -> QWidget * { return new Picture(50 + int(key % 3) * 25); });
        area.setWidget(view);
        const QVector<CardView::Key> keys{0, 1, 2, 3};
        const int barWidth = area.verticalScrollBar()->sizeHint().width();
        const auto contentAt = [&keys](int width) {
            int height = 8 * int(keys.size() - 1);
            for (const CardView::Key key : keys)
                height += 34 + width * (50 + int(key % 3) * 25) / 100;
            return height;
        };
        const int without = contentAt(360);
        const int with = contentAt(360 - barWidth);
        QVERIFY(without - with >= 8);
        area.resize(360, with + (without - with) * room / 8);
        view->setKeys(keys);
        area.show();
        for (int turn = 0; turn < 40; ++turn) {
            view->resizesThisTurn = 0;
            QCoreApplication::processEvents();
        }
        QVERIFY2(view->mostResizesInATurn <= 2,
                 qPrintable(QStringLiteral("resized %1 times in one turn").arg(view->mostResizesInATurn)));
        const auto look = std::tuple(view->geometry(), area.verticalScrollBar()->isVisible());
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(std::tuple(view->geometry(), area.verticalScrollBar()->isVisible()), look);

        QVERIFY(view->height() >= view->heightForWidth(view->width()));
        for (const CardView::Key key : keys) {
            const QWidget *card = view->cardOf(key);
            QVERIFY(card && card->isVisible());
            QCOMPARE(card->height(), card->heightForWidth(card->width()));
        }
        const QWidget *newest = view->cardOf(keys.constLast());
        const int bottom = newest->mapTo(area.viewport(), QPoint(0, newest->height())).y();
        QVERIFY2(bottom <= area.viewport()->height(), qPrintable(QString::number(bottom)));
    }

    // A chat given its messages before it shows, under a page header, in a page that chooses
    // its scroll bar from the page's height at the width it would have: the messages measured
    // at one side of the bar, and estimated at the other, must not make the page take the bar
    // and give it back from within the view's own resize, without end. The view settles on its
    // measured messages, with the bar they need.
    void aChatWhoseBarIsAtStakeSettles_data()
    {
        QTest::addColumn<bool>("underAHeader");
        QTest::addColumn<int>("areaHeight");
        QTest::newRow("under a header, 471 high") << true << 471;
        QTest::newRow("under a header, 491 high") << true << 491;
        QTest::newRow("the area's widget") << false << 480;
    }
    void aChatWhoseBarIsAtStakeSettles()
    {
        QFETCH(bool, underAHeader);
        QFETCH(int, areaHeight);
        const QVector<int> lengths{361, 555, 95, 459, 85, 101};
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *view = new ResizeCountingCardView;
        view->setAnchoredAtBottom(true);
        view->setColumns(singleColumn());
        view->setSpacing(8);
        view->setEstimatedHeight(120);
        view->setBuilder([&lengths](CardView::Key key) -> QWidget * { return new WrappingMessage(lengths.at(key)); });
        if (underAHeader) {
            auto *page = new QWidget;
            auto *column = new QVBoxLayout(page);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(new QLabel(QStringLiteral("En-tête")));
            column->addWidget(view);
            area.setWidget(page);
        } else {
            area.setWidget(view);
        }
        area.resize(360, areaHeight);
        QVector<CardView::Key> keys(lengths.size());
        std::iota(keys.begin(), keys.end(), 0);
        view->setKeys(keys);
        area.show();
        for (int turn = 0; turn < kTurnsForAScreen; ++turn) {
            view->resizesThisTurn = 0;
            QCoreApplication::processEvents();
        }

        QVERIFY2(view->mostResizesInATurn <= 2,
                 qPrintable(QStringLiteral("resized %1 times in one turn").arg(view->mostResizesInATurn)));
        int contentHeight = 8 * int(lengths.size() - 1);
        for (const CardView::Key key : std::as_const(keys)) {
            const QWidget *card = view->cardOf(key);
            QVERIFY(card);
            contentHeight += card->heightForWidth(view->width());
        }
        QCOMPARE(view->height(), contentHeight);
        QVERIFY(area.verticalScrollBar()->isVisible());
        const QRect before = view->geometry();
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(view->geometry(), before);
    }

    // A chat reset at its end, then given older messages above while at its end: the newest
    // card ends at the bottom of the screen, as tall as its content (not as the estimate), and
    // the page comes to rest there. It guards the end held while cards come above it, the
    // newest card at its own height. No card changes its size here: cards on screen whose
    // heights are dropped at a layout request and measured on a later pass are caught by the
    // resize test below and by the randomized model, not by this one.
    void anAnchoredViewEndsOnItsMeasuredNewestCard_data()
    {
        QTest::addColumn<int>("newestHeight");
        QTest::newRow("shorter than the estimate") << 79;
        QTest::newRow("taller than the estimate") << 300;
    }
    void anAnchoredViewEndsOnItsMeasuredNewestCard()
    {
        QFETCH(int, newestHeight);
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *view = new CardView;
        view->setAnchoredAtBottom(true);
        view->setColumns(singleColumn());
        view->setBuilder([newestHeight](CardView::Key key) -> QWidget * {
            auto *card = new QLabel(QString::number(key));
            card->setFixedHeight(key == 27 ? newestHeight : 60 + int(key % 5) * 9);
            return card;
        });
        area.setWidget(view);
        area.resize(360, 200);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QVector<CardView::Key> keys(27);
        std::iota(keys.begin(), keys.end(), 1);
        view->setKeys(keys);
        for (int turn = 0; turn < kTurnsForAScreen; ++turn)
            QCoreApplication::processEvents();
        view->setKeys(QVector<CardView::Key>{-1, 0} + keys);
        for (int turn = 0; turn < kTurnsForAScreen; ++turn)
            QCoreApplication::processEvents();

        QScrollBar *bar = area.verticalScrollBar();
        const auto look = std::tuple(view->geometry(), bar->value(), bar->maximum());
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(std::tuple(view->geometry(), bar->value(), bar->maximum()), look);
        const QWidget *newest = view->cardOf(27);
        QVERIFY(newest && newest->isVisible());
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(newest->height(), newestHeight);
        QCOMPARE(newest->mapTo(area.viewport(), QPoint(0, newest->height())).y(), area.viewport()->height());
    }

    // A chat at its end, given older messages above while the window is resized: the newest
    // message ends at the bottom of the screen, as tall as its content at the width it shows
    // at (not as the estimate, nor as at the width on the other side of the page's bar).
    void anAnchoredViewEndsOnItsNewestCardAcrossResizes()
    {
        // The messages in the order they come, the newest last; then two older ones, and one more.
        const QVector<int> lengths{105, 4, 237, 54, 568, 30, 71,  12, 424, 116, 299, 58,  63,
                                   59,  2, 9,   63, 115, 17, 584, 5,  186, 358, 434, 104, 34};
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *view = new CardView;
        view->setAnchoredAtBottom(true);
        view->setColumns(singleColumn());
        view->setSpacing(8);
        view->setEstimatedHeight(120);
        view->setBuilder([&lengths](CardView::Key key) -> QWidget * { return new WrappingMessage(lengths.at(key)); });
        area.setWidget(view);
        area.resize(360, 329);
        QVector<CardView::Key> keys(23);
        std::iota(keys.begin(), keys.end(), 0);
        view->setKeys(keys);
        area.show();
        const auto turns = [](int count) {
            for (int turn = 0; turn < count; ++turn) {
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        };
        QScrollBar *bar = area.verticalScrollBar();
        // Until three turns in a row change nothing of the view and its page.
        const auto settle = [&] {
            int quiet = 0;
            for (int turn = 0; turn < 400 && quiet < 3; ++turn) {
                const auto look = std::tuple(view->buildCount(), view->geometry(), bar->value(), bar->maximum());
                turns(1);
                quiet = look == std::tuple(view->buildCount(), view->geometry(), bar->value(), bar->maximum())
                    ? quiet + 1
                    : 0;
            }
        };
        settle();
        keys = QVector<CardView::Key>{23, 24} + keys;
        view->setKeys(keys);
        bar->setValue(bar->maximum());
        turns(1);
        area.resize(360, 581);
        area.resize(360, 291);
        turns(1);
        view->setKeys(QVector<CardView::Key>{25} + keys);
        settle();
        area.resize(360, 531);
        settle();

        const QWidget *newest = view->cardOf(22);
        QVERIFY(newest && newest->isVisible());
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(newest->height(), newest->heightForWidth(newest->width()));
        QCOMPARE(newest->mapTo(area.viewport(), QPoint(0, newest->height())).y(), area.viewport()->height());
    }

    // With dividers, a hairline of the divider colour lies across each gap between two rows,
    // none on the cards nor below the last; without, the gaps stay empty.
    void dividersLieBetweenRows_data()
    {
        QTest::addColumn<bool>("dividers");
        QTest::newRow("with dividers") << true;
        QTest::newRow("without") << false;
    }
    void dividersLieBetweenRows()
    {
        QFETCH(bool, dividers);
        CardView view;
        view.setDividers(dividers);
        view.setSpacing(3);
        view.setBuilder([](CardView::Key) -> QWidget * {
            auto *card = new QWidget;
            card->setFixedHeight(40);
            return card;
        });
        view.resize(200, 200);
        view.setKeys({1, 2, 3});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage image = view.grab().toImage();
        const QColor divider = currentTheme().divider.color;
        // Rows at 0, 43 and 86, 40 high; the gaps' middles at 41 and 84.
        for (const int y : {41, 84})
            QCOMPARE(image.pixelColor(100, y) == divider, dividers);
        for (const int y : {20, 40, 42, 63, 127})
            QVERIFY(image.pixelColor(100, y) != divider);
    }

    // A view sized to its whole height while it is not on screen (a page filled before it
    // shows, a tab not selected) builds no card; once shown in its scrolling area, only the
    // cards near the screen.
    void aHiddenViewBuildsNoCardUntilShown_data()
    {
        QTest::addColumn<bool>("windowShown");
        QTest::newRow("window never shown") << false;
        QTest::newRow("view hidden in a shown window") << true;
    }
    void aHiddenViewBuildsNoCardUntilShown()
    {
        QFETCH(bool, windowShown);
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        auto *view = new CardView;
        view->setBuilder([](CardView::Key) -> QWidget * {
            auto *card = new QWidget;
            card->setFixedHeight(40);
            return card;
        });
        QVector<CardView::Key> keys;
        for (CardView::Key key = 1; key <= 1000; ++key)
            keys.append(key);
        view->setKeys(keys);
        column->addWidget(view);
        area.setWidget(content);
        area.resize(300, 400);
        if (windowShown) {
            view->hide();
            area.show();
            QVERIFY(QTest::qWaitForWindowExposed(&area));
        }
        view->resize(300, view->heightForWidth(300));
        QCoreApplication::processEvents();
        QCOMPARE(view->buildCount(), 0);
        QCOMPARE(view->keptCount(), 0);

        view->show();
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTRY_VERIFY(view->buildCount() > 0);
        QCoreApplication::processEvents();
        // The screen and a screen's height above and below it: 1,200 px of 40 px cards.
        QVERIFY2(view->buildCount() <= 40, qPrintable(QString::number(view->buildCount())));
        QVERIFY(view->cardOf(1) && view->cardOf(1)->isVisible());
    }
};

KELZA_TEST_MAIN(TestCardView)
#include "tst_card_view.moc"
