#pragma once

// Drives card views in a resizable scrolling page with seeded random sequences of changes:
// records added at either end, changed, removed or all replaced, the user scrolling, the window
// resized (now and then right where the page needs its scroll bar); a builder may change the
// records while it builds a card, and a receiver of the view's signals may delete it. The cards
// are texts, shorter when wider; in some sequences half of them hold a picture of a fixed ratio
// above a caption, taller when wider. Once the event loop has settled, the view is checked: its
// cards in the order of the keys, each as tall as its content at its width, none cut off by the
// page, the screen covered, a chat held on its newest card or on the card the user was reading,
// no card built again unasked.
//
// A fixed set of seeds runs in CI, the cards of text in tst_card_view_model, those with pictures
// in tst_card_view_picture_model. For a long run:
//   KELZA_MODEL_RUNS=100000 tst_card_view_model      random seeds; the seed of a failure is printed
//   KELZA_MODEL_SEED=1234 tst_card_view_model        replays one seed

#include "platform/ui/card_view.h"

#include "support/model_runs.h"

#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace kelza::ui::cardmodel {

inline constexpr int kCardModelSteps = 12;
// Event-loop turns after which a settling view has certainly stopped: it builds a row a turn.
inline constexpr int kCardModelSettleTurns = 400;
// The turns in a row that change nothing of the view after which it is at rest: a change of a
// card laid out around its content goes up a layout a turn (the card's, the view's, the page's,
// the scroll area's) before the view moves.
inline constexpr int kCardModelQuietTurns = 5;
// More resizes of the view than this in one turn are a resize that feeds itself.
inline constexpr int kCardModelResizesInATurn = 40;
inline constexpr int kCardModelSpacing = 8;
// The cards a view keeps off screen before it drops the longest unseen.
inline constexpr int kCardModelKeptCards = 200;

// What a card shows: a text of `length` characters, under a picture `ratio` percent as high
// as wide when it has one (0: none).
struct CardModelContent
{
    int length = 0;
    int ratio = 0;
    bool operator==(const CardModelContent &) const = default;
};

// A message of `length` characters wrapping at its width: 7 pixels a character, lines of
// 18 pixels, 16 of padding; with a picture, the picture across the whole width above it.
class CardModelBubble : public QWidget
{
public:
    CardModelBubble(CardView::Key key, CardModelContent content)
        : m_key(key)
        , m_content(content)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    CardView::Key key() const { return m_key; }
    CardModelContent content() const { return m_content; }
    // Its content changes in place (an image that came, a reaction): its height follows.
    void setContent(CardModelContent content)
    {
        m_content = content;
        updateGeometry();
    }

    static int heightAt(CardModelContent content, int width)
    {
        const int perLine = qMax(1, (width - 24) / 7);
        return 16 + 18 * qMax(1, (content.length + perLine - 1) / perLine) + width * content.ratio / 100;
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightAt(m_content, width); }
    QSize sizeHint() const override { return {240, heightForWidth(240)}; }

private:
    CardView::Key m_key;
    CardModelContent m_content;
};

// The view, with a count of its resizes in one event-loop turn: a resize that feeds itself
// shows as resizes without end in one turn. Past a bound they are left unanswered, so that
// such a resize fails the sequence rather than the stack.
class CardModelView : public CardView
{
public:
    int resizesThisTurn = 0;
    int mostResizesInATurn = 0;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        mostResizesInATurn = qMax(mostResizesInATurn, ++resizesThisTurn);
        if (resizesThisTurn <= kCardModelResizesInATurn)
            CardView::resizeEvent(event);
    }
};

// The message a card shows: the card, or the one in it.
inline CardModelBubble *bubbleOf(const QWidget *card)
{
    if (auto *bubble = dynamic_cast<CardModelBubble *>(const_cast<QWidget *>(card)))
        return bubble;
    return card->findChild<CardModelBubble *>();
}

enum class CardModelShape { Chat, Grid };

class CardViewModel : public test::ModelSequence
{
public:
    CardViewModel(quint32 seed, CardModelShape shape, bool pictures)
        : ModelSequence(seed)
        , m_shape(shape)
        , m_pictures(pictures)
    { }

    QString run()
    {
        setUp();
        for (int step = 0; step < kCardModelSteps && !failed() && m_view; ++step) {
            randomStep();
            if (chance(50))
                settleAndCheck();
            else
                turns(pick(3));
        }
        if (!failed() && m_view)
            settleAndCheck();
        finish();
        return report({m_setUp});
    }

private:
    // The window, the view in it, its first records.
    void setUp()
    {
        m_window = std::make_unique<QScrollArea>();
        m_window->setWidgetResizable(true);
        m_inColumn = chance(50);
        auto *view = new CardModelView;
        m_view = view;
        m_view->setSpacing(kCardModelSpacing);
        const int estimate = QVector<int>{34, 60, 120}.at(pick(3));
        m_view->setEstimatedHeight(estimate);
        m_changesRows = chance(30);
        m_deletes = chance(20);
        int width = 360;
        if (m_shape == CardModelShape::Chat) {
            m_view->setColumns(singleColumn());
            m_view->setAnchoredAtBottom(true);
        } else {
            m_view->setColumns(cardGridColumns());
            // A heading row for each tenth record.
            m_view->setSpanning([](CardView::Key key) { return key % 10 == 0; });
            width = 300 + pick(800);
        }
        m_view->setBuilder([this](CardView::Key key) { return build(key); });
        QObject::connect(m_view, &CardView::reachedStart, m_window.get(), [this] { reached("start"); });
        QObject::connect(m_view, &CardView::reachedEnd, m_window.get(), [this] { reached("end"); });
        if (m_inColumn) {
            auto *content = new QWidget;
            auto *column = new QVBoxLayout(content);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(new QLabel(QStringLiteral("En-tête")));
            column->addWidget(m_view);
            m_window->setWidget(content);
        } else {
            m_window->setWidget(m_view);
        }
        const int height = 200 + pick(401);
        m_window->resize(width, height);
        m_setUp = QStringLiteral("%1%2, %3, estimate %4, %5 x %6%7%8")
                      .arg(m_shape == CardModelShape::Chat ? QStringLiteral("chat") : QStringLiteral("grid"),
                           m_pictures ? QStringLiteral(" with pictures") : QString(),
                           m_inColumn ? QStringLiteral("in a column") : QStringLiteral("the area's widget"))
                      .arg(estimate)
                      .arg(width)
                      .arg(height)
                      .arg(m_changesRows ? QStringLiteral(", a builder that changes the rows") : QString(),
                           m_deletes ? QStringLiteral(", a receiver that deletes the view") : QString());
        setKeys(freshKeys(pick(40)), QStringLiteral("first keys"));
        m_window->show();
        settleAndCheck();
    }

    QWidget *build(CardView::Key key)
    {
        ++m_builds[key];
        if (m_changeArmed) {
            m_changeArmed = false;
            log(QStringLiteral("  the builder of %1 changes the rows:").arg(key));
            m_building = true;
            changeRows();
            m_building = false;
        }
        auto *bubble = new CardModelBubble(key, m_contents.value(key));
        if (!m_pictures)
            return bubble;
        // With pictures, the cards are laid out around their content, as most of the client's
        // are: a change of the content asks their layout again.
        auto *card = new QWidget;
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(bubble);
        return card;
    }

    void reached(const char *where)
    {
        if (!m_deleteArmed || !m_view)
            return;
        m_deleteArmed = false;
        log(QStringLiteral("  a receiver of the %1 deletes the view").arg(QLatin1String(where)));
        delete m_window->takeWidget();
    }

    QVector<CardView::Key> freshKeys(int count)
    {
        QVector<CardView::Key> keys;
        for (int i = 0; i < count; ++i)
            keys.append(newKey());
        return keys;
    }

    CardView::Key newKey()
    {
        const CardView::Key key = m_nextKey++;
        m_contents.insert(key, newContent());
        return key;
    }

    void setKeys(QVector<CardView::Key> keys, const QString &what)
    {
        log(QStringLiteral("%1: %2 keys").arg(what).arg(keys.size()));
        // A chat at its end follows it. Rows changed by a builder keep the place of the pass
        // that builds: its page may stand at its end only until its range takes the new rows.
        if (m_shape == CardModelShape::Chat && atEnd() && !m_building)
            m_followsEnd = true;
        m_keys = keys;
        m_view->setKeys(std::move(keys));
    }

    void changeRows()
    {
        QVector<CardView::Key> keys = m_keys;
        switch (pick(3)) {
        case 0:
            keys += freshKeys(1 + pick(3));
            setKeys(keys, QStringLiteral("append"));
            break;
        case 1:
            keys = freshKeys(1 + pick(8)) + keys;
            setKeys(keys, QStringLiteral("prepend"));
            break;
        default:
            for (int i = pick(4); i > 0 && !keys.isEmpty(); --i)
                keys.removeAt(pick(int(keys.size())));
            setKeys(keys, QStringLiteral("remove"));
            break;
        }
    }

    QScrollBar *bar() const { return m_window->verticalScrollBar(); }
    bool atEnd() const { return bar()->value() >= bar()->maximum(); }

    void randomStep()
    {
        m_view->resizesThisTurn = 0;
        const int roll = pick(100);
        if (roll < 30) {
            heldStep([this] { changeRows(); });
        } else if (roll < 48) {
            userScroll();
        } else if (roll < 60) {
            changeRecord();
        } else if (roll < 66) {
            const bool all = chance(30);
            log(QStringLiteral("reset%1").arg(all ? QStringLiteral(", every card discarded") : QString()));
            if (all) {
                for (const CardView::Key key : std::as_const(m_keys))
                    ++m_discards[key];
                m_view->discardAll();
            }
            setKeys(freshKeys(pick(60)), QStringLiteral("  new keys"));
        } else if (roll < 84) {
            resizeWindow();
        } else if (roll < 92 && m_changesRows) {
            log(QStringLiteral("the next build changes the rows"));
            m_changeArmed = true;
        } else if (roll < 96 && m_deletes) {
            log(QStringLiteral("the next signal deletes the view"));
            m_deleteArmed = true;
        } else {
            userScroll();
        }
    }

    // A change of the rows while the user reads a chat scrolled up: the card at the top of
    // the screen stays where it is on screen. A page still being laid out after a resize moves
    // under the reader whatever the view does (its header takes the room the view gave back,
    // at a place the page cannot scroll away): what is read is a page at rest.
    template<typename Change>
    void heldStep(Change change)
    {
        const std::optional<std::pair<CardView::Key, int>> held =
            m_shape == CardModelShape::Chat && !atEnd() && !m_followsEnd && pageAtRest() ? topCardOnScreen()
                                                                                         : std::nullopt;
        change();
        if (!held || !m_view)
            return;
        settle();
        const QWidget *card = m_view ? m_view->cardOf(held->first) : nullptr;
        // A list that shrank below it holds its end instead.
        if (!m_view || !m_keys.contains(held->first) || !card || atEnd())
            return;
        const int top = card->mapTo(m_window->viewport(), QPoint(0, 0)).y();
        if (top != held->second)
            fail(QStringLiteral("the card read, %1, moved on screen from %2 to %3")
                     .arg(held->first)
                     .arg(held->second)
                     .arg(top));
    }

    // The page and the view in it are as tall as they ask to be.
    bool pageAtRest() const
    {
        const QWidget *page = m_window->widget();
        const int pageHeight = qMax(m_window->viewport()->height(), page->heightForWidth(page->width()));
        return page->height() == pageHeight && m_view->height() == m_view->heightForWidth(m_view->width());
    }

    std::optional<std::pair<CardView::Key, int>> topCardOnScreen() const
    {
        const QWidget *viewport = m_window->viewport();
        for (const CardView::Key key : m_keys) {
            const QWidget *card = m_view->cardOf(key);
            if (!card || !card->isVisible())
                continue;
            const int top = card->mapTo(viewport, QPoint(0, 0)).y();
            // The first card below the screen's top; none is read while it is not on screen
            // (the cards still coming a row a turn).
            if (top + card->height() > 0)
                return top < viewport->height() ? std::optional(std::pair{key, top}) : std::nullopt;
        }
        return std::nullopt;
    }

    void userScroll()
    {
        const int max = bar()->maximum();
        const int roll = pick(3);
        const int value = roll == 0 ? 0 : roll == 1 ? max : pick(max + 1);
        log(QStringLiteral("the user scrolls to %1 of %2").arg(value).arg(max));
        const int before = bar()->value();
        bar()->setValue(value);
        // The view hears of a move only.
        if (m_view && m_shape == CardModelShape::Chat && value != before)
            m_followsEnd = value >= max;
    }

    // A text, and with pictures, a picture above a short caption for half of the records.
    CardModelContent newContent()
    {
        const int length = 1 + pick(chance(20) ? 600 : 120);
        if (!m_pictures || chance(50))
            return {length, 0};
        return {1 + length / 4, QVector<int>{56, 75, 100, 133}.at(pick(4))};
    }

    static QString describe(CardModelContent content)
    {
        const QString text = QStringLiteral("%1 characters").arg(content.length);
        return content.ratio > 0 ? QStringLiteral("a picture %1 % as high as wide over ").arg(content.ratio) + text
                                 : text;
    }

    // A record's content changes: its card is dropped and built again, or a card on screen
    // changes in place.
    void changeRecord()
    {
        if (m_keys.isEmpty())
            return;
        const CardView::Key key = m_keys.at(pick(int(m_keys.size())));
        const CardModelContent content = newContent();
        m_contents[key] = content;
        const QWidget *card = m_view->cardOf(key);
        if (card && card->isVisible() && chance(50)) {
            log(QStringLiteral("the card of %1 changes in place to %2").arg(key).arg(describe(content)));
            bubbleOf(card)->setContent(content);
            return;
        }
        log(QStringLiteral("record %1 changes to %2").arg(key).arg(describe(content)));
        ++m_discards[key];
        m_view->discard({key});
    }

    void resizeWindow()
    {
        const int width = m_shape == CardModelShape::Chat ? (chance(75) ? 360 : 320 + pick(81)) : 300 + pick(800);
        int height = 200 + pick(401);
        // With pictures, half of the resizes put the screen within a few pixels of the page's
        // height: the cards, taller without the page's scroll bar than with it, may need the bar
        // only when it does not show.
        if (m_pictures && chance(50)) {
            const QWidget *page = m_window->widget();
            const int frame = m_window->height() - m_window->maximumViewportSize().height();
            height = qBound(100, page->heightForWidth(page->width()) + frame - 16 + pick(33), 1200);
        }
        log(QStringLiteral("the window is resized to %1 x %2").arg(width).arg(height));
        m_window->resize(width, height);
    }

    void turns(int count)
    {
        for (int turn = 0; turn < count && m_view; ++turn) {
            m_view->resizesThisTurn = 0;
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Runs the event loop until a few turns in a row change nothing of the view: a view that
    // still changes after that many turns (its page choosing its scroll bar again and again,
    // its height going back and forth) fails.
    void settle()
    {
        struct Look
        {
            int builds;
            QRect geometry;
            int value;
            int maximum;
            bool operator==(const Look &) const = default;
        };
        const auto look = [this] {
            return Look{m_view->buildCount(), m_view->geometry(), bar()->value(), bar()->maximum()};
        };
        int quiet = 0;
        for (int turn = 0; turn < kCardModelSettleTurns && quiet < kCardModelQuietTurns && m_view; ++turn) {
            const Look before = look();
            turns(1);
            quiet = m_view && look() == before ? quiet + 1 : 0;
        }
        if (m_view && quiet < kCardModelQuietTurns)
            fail(QStringLiteral("the page never settles: the view is %1 x %2")
                     .arg(m_view->width())
                     .arg(m_view->height()));
        // A chat that came to rest at its end, whatever brought it there (the window grown
        // until the newest card shows), shows its newest card at the bottom: it is at its end.
        if (m_view && m_shape == CardModelShape::Chat && atEnd() && pageAtRest())
            m_followsEnd = true;
    }

    void settleAndCheck()
    {
        settle();
        if (!m_view)
            return;
        if (m_view->mostResizesInATurn > kCardModelResizesInATurn)
            fail(QStringLiteral("the view was resized %1 times in one turn").arg(m_view->mostResizesInATurn));
        if (failed())
            return;
        if (m_view->keys() != m_keys)
            fail(QStringLiteral("the view shows other keys than the list's"));
        checkCards();
        checkBuilds();
    }

    // The cards shown: the keys of a run of the list, each row as tall as its tallest card's
    // content, one after another with the spacing between them, covering the screen; a chat
    // that follows its end shows its newest card at the bottom of the screen.
    void checkCards()
    {
        const QWidget *viewport = m_window->viewport();
        QVector<int> shown; // the places of the keys shown
        for (int i = 0; i < m_keys.size(); ++i) {
            const QWidget *card = m_view->cardOf(m_keys.at(i));
            if (!card || !card->isVisibleTo(m_view))
                continue;
            if (bubbleOf(card)->content() != m_contents.value(m_keys.at(i)))
                return fail(QStringLiteral("the card of %1 shows an old text").arg(m_keys.at(i)));
            shown.append(i);
        }
        if (m_keys.isEmpty())
            return;
        if (shown.isEmpty())
            return fail(QStringLiteral("no card is shown"));
        if (shown.constLast() - shown.constFirst() + 1 != shown.size())
            return fail(QStringLiteral("the cards shown are not a run of the keys"));
        // Rows: the cards of one top.
        std::map<int, QVector<const QWidget *>> rows;
        for (const int i : std::as_const(shown)) {
            const QWidget *card = m_view->cardOf(m_keys.at(i));
            rows[card->y()].append(card);
        }
        int nextTop = -1;
        for (const auto &[top, cards] : rows) {
            if (nextTop >= 0 && top != nextTop)
                return fail(QStringLiteral("a row starts at %1, not %2 below the row above").arg(top).arg(nextTop));
            int tallest = 0;
            for (const QWidget *card : cards)
                tallest = qMax(tallest, card->heightForWidth(card->width()));
            for (const QWidget *card : cards)
                if (card->height() != tallest)
                    return fail(QStringLiteral("the card of %1 is %2 high at %3 wide, its row's content %4")
                                    .arg(bubbleOf(card)->key())
                                    .arg(card->height())
                                    .arg(card->width())
                                    .arg(tallest));
            nextTop = top + tallest + kCardModelSpacing;
        }
        const QWidget *first = m_view->cardOf(m_keys.at(shown.constFirst()));
        const QWidget *last = m_view->cardOf(m_keys.at(shown.constLast()));
        const QRect screen(m_view->mapFrom(viewport, QPoint(0, 0)), viewport->size());
        if (shown.constFirst() > 0 && first->y() > screen.top())
            return fail(QStringLiteral("the screen's top has no card"));
        if (shown.constLast() + 1 < m_keys.size() && last->geometry().bottom() < screen.bottom())
            return fail(QStringLiteral("the screen's bottom has no card"));
        const int contentHeight = m_view->heightForWidth(m_view->width());
        // The page scrolls over the whole of the cards: none is cut off below the view.
        if (m_view->height() < contentHeight)
            return fail(QStringLiteral("the view is %1 high, its cards %2: the page cuts them off")
                            .arg(m_view->height())
                            .arg(contentHeight));
        if (shown.constLast() + 1 == m_keys.size() && last->geometry().bottom() + 1 != contentHeight)
            return fail(QStringLiteral("the last card ends at %1, the view's content at %2")
                            .arg(last->geometry().bottom() + 1)
                            .arg(contentHeight));
        if (m_shape != CardModelShape::Chat || !m_followsEnd)
            return;
        if (!atEnd())
            return fail(QStringLiteral("the chat left its end: %1 of %2").arg(bar()->value()).arg(bar()->maximum()));
        if (shown.constLast() + 1 != m_keys.size())
            return fail(QStringLiteral("the chat at its end does not show its newest card"));
        const int bottom = last->mapTo(viewport, QPoint(0, last->height())).y();
        if (bar()->maximum() > 0 && bottom != viewport->height())
            return fail(QStringLiteral("the newest card ends %1 px above the screen's bottom")
                            .arg(viewport->height() - bottom));
    }

    // A card is built again only when its record changed (nor are cards dropped off screen
    // while the view holds fewer than it keeps).
    void checkBuilds()
    {
        m_mayDrop = m_mayDrop || m_view->keptCount() >= kCardModelKeptCards;
        if (m_mayDrop)
            return;
        for (auto it = m_builds.cbegin(); it != m_builds.cend(); ++it)
            if (it.value() > 1 + m_discards.value(it.key()))
                return fail(QStringLiteral("the card of %1 was built %2 times, its record changed %3 times")
                                .arg(it.key())
                                .arg(it.value())
                                .arg(m_discards.value(it.key())));
    }

    void finish()
    {
        const QPointer<QWidget> view = m_view.data();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (view)
            fail(QStringLiteral("the view outlived its window"));
    }

    CardModelShape m_shape;
    bool m_pictures;
    std::unique_ptr<QScrollArea> m_window;
    QPointer<CardModelView> m_view;
    QString m_setUp;
    bool m_inColumn = false;
    bool m_changesRows = false;
    bool m_deletes = false;
    bool m_changeArmed = false;
    bool m_building = false;
    bool m_deleteArmed = false;
    bool m_followsEnd = true;
    QVector<CardView::Key> m_keys;
    QHash<CardView::Key, CardModelContent> m_contents;
    QHash<CardView::Key, int> m_builds;
    QHash<CardView::Key, int> m_discards;
    CardView::Key m_nextKey = 1;
    bool m_mayDrop = false;
};

// Runs the fixed sequences of one shape of the model, its cards with pictures or not, then the
// seeds of long runs that once found a fault.
inline void runCardViewModel(CardModelShape shape, bool pictures, int sequences,
                             const std::vector<quint32> &faultsFound = {})
{
    const auto sequence = [shape, pictures](quint32 seed) {
        CardViewModel model(seed, shape, pictures);
        return model.run();
    };
    test::runModelSequences("card view", sequences, sequence, faultsFound);
}

} // namespace kelza::ui::cardmodel
