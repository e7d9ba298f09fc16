#pragma once

#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/search_field.h"
#include "platform/ui/segmented_choice.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace kelza::ui {

class WrapLayout;

// The filter strip above a list or a table: a bordered panel laying its controls out in a
// row that wraps onto further lines, AppSpacing::sm apart, each centred on its line.
class FilterBar : public Card
{
    Q_OBJECT

public:
    explicit FilterBar(QWidget *parent = nullptr);

    // Adds a control at the end of the row, `width` wide when given.
    void addControl(QWidget *control, int width = 0);

private:
    WrapLayout *m_row;
};

// One entry of a filter's drop-down: its text and the value it stands for (none: every
// value). A heading stands for nothing and cannot be chosen.
template<typename T>
struct FilterChoice
{
    QString text;
    std::optional<T> value;
    bool heading = false;
    // A glyph before the text (a material icon name), none when empty.
    QString icon = {};
};

// A filter bar writing one query: each control reads its field of the query and writes it
// back, and a change hands the new query to `onChanged` (which fetches again, back to page 1)
// on the next turn of the event loop, once the control's own signal has returned: the
// receiver may rebuild the page and delete the bar. The changes of one turn are handed on
// once, together. The query the bar holds is the one last written or set. A control's change
// is not written back into the controls: the text being typed in the search field stays as
// typed (its spaces, its cursor, its pending pause).
//
//   auto *bar = new ui::QueryFilterBar<UsersFilter>(filter, [this](const UsersFilter &f) { apply(f); });
//   bar->addChoice(u"Genre"_s, genders, &UsersFilter::genre, 160);
//   bar->addSearch({.mode = ui::SearchField::Mode::Debounced, .hint = u"Rechercher ici"_s,
//                   .delay = ui::DebouncedSearchField::kDebounce, .sleeper = sleeper}, &UsersFilter::search, 260);
//   bar->addOrder(&UsersFilter::ascending);
//   bar->addReset([](const UsersFilter &f) { return f.hasFilters(); });
template<typename Query>
class QueryFilterBar : public FilterBar
{
public:
    QueryFilterBar(Query query, std::function<void(const Query &)> onChanged, QWidget *parent = nullptr)
        : FilterBar(parent)
        , m_query(std::move(query))
        , m_onChanged(std::move(onChanged))
    { }

    const Query &query() const { return m_query; }

    // Shows `query` in every control, reporting nothing (a change not reported yet is dropped).
    void setQuery(const Query &query)
    {
        m_query = query;
        m_reportPending = false;
        for (const std::function<void()> &show : std::as_const(m_shows))
            show();
        followQuery();
    }

    // A search field writing its trimmed text; `initial` comes from the query.
    SearchField *addSearch(SearchField::Options options, QString Query::*field, int width = 0)
    {
        options.initial = m_query.*field;
        auto *search = new SearchField(std::move(options));
        search->setObjectName(QStringLiteral("filterSearch"));
        QObject::connect(search, &SearchField::searched, this,
                         [this, field](const QString &text) { write([&](Query &q) { q.*field = text; }); });
        m_shows << [this, search, field] { search->setSearch(m_query.*field); };
        addControl(search, width);
        return search;
    }

    // A drop-down labelled `label` over `choices`, showing the query's value.
    template<typename T>
    DropDown *addChoice(const QString &label, const QList<FilterChoice<T>> &choices, std::optional<T> Query::*field,
                        int width = 0)
    {
        auto *choice = new DropDown(label);
        for (int index = 0; index < choices.size(); ++index) {
            if (choices[index].heading)
                choice->addHeading(choices[index].text);
            else
                choice->addItem(choices[index].text, index, choices[index].icon);
        }
        const auto show = [this, choice, choices, field] {
            const QSignalBlocker quiet(choice);
            for (int index = 0; index < choices.size(); ++index)
                if (!choices[index].heading && choices[index].value == m_query.*field)
                    return choice->setCurrentIndex(index);
            choice->setCurrentIndex(-1);
        };
        show();
        QObject::connect(choice, &DropDown::currentIndexChanged, this, [this, choices, field](int index) {
            if (index >= 0 && index < choices.size() && !choices[index].heading)
                write([&](Query &q) { q.*field = choices[index].value; });
        });
        m_shows << show;
        addControl(choice, width);
        return choice;
    }

    // "Croissant" (true) and "Décroissant" (false), showing the query's order.
    SegmentedChoice *addOrder(bool Query::*field)
    {
        auto *order = new SegmentedChoice;
        order->setObjectName(QStringLiteral("orderToggle"));
        order->addSegment(QStringLiteral("Croissant"), true, QStringLiteral("arrow_upward"));
        order->addSegment(QStringLiteral("Décroissant"), false, QStringLiteral("arrow_downward"));
        const auto show = [this, order, field] {
            const QSignalBlocker quiet(order);
            order->setSelectedValue(m_query.*field);
        };
        show();
        QObject::connect(order, &SegmentedChoice::selectionChanged, this, [this, order, field] {
            write([&](Query &q) { q.*field = order->selectedValue().toBool(); });
        });
        m_shows << show;
        addControl(order);
        return order;
    }

    // "Réinitialiser", shown while `shows` holds for the query: puts every control back to
    // `cleared` (the default query) and reports it.
    Button *addReset(std::function<bool(const Query &)> shows, Query cleared = Query())
    {
        auto *reset = new Button(Button::Kind::Text, QStringLiteral("Réinitialiser"));
        reset->setObjectName(QStringLiteral("resetFilters"));
        reset->setIconName(QStringLiteral("filter_alt_off"));
        QObject::connect(reset, &QPushButton::clicked, this, [this, cleared] {
            setQuery(cleared);
            reportSoon();
        });
        m_follows << [this, reset, shows] { reset->setVisible(shows(m_query)); };
        reset->setVisible(shows(m_query));
        addControl(reset);
        return reset;
    }

private:
    void write(const std::function<void(Query &)> &change)
    {
        change(m_query);
        followQuery();
        reportSoon();
    }

    void followQuery()
    {
        for (const std::function<void()> &follow : std::as_const(m_follows))
            follow();
    }

    // Reports on the next turn, once for all the changes of this one. A report still waiting
    // when the bar is deleted is dropped with it.
    void reportSoon()
    {
        if (std::exchange(m_reportPending, true))
            return;
        QMetaObject::invokeMethod(
            this, [this] { report(); }, Qt::QueuedConnection);
    }

    // The receiver may rebuild the page and delete the bar, which holds the query and the
    // receiver: both are copied first.
    void report()
    {
        if (!std::exchange(m_reportPending, false))
            return;
        const std::function<void(const Query &)> onChanged = m_onChanged;
        const Query query = m_query;
        if (onChanged)
            onChanged(query);
    }

    Query m_query;
    std::function<void(const Query &)> m_onChanged;
    bool m_reportPending = false;
    // Show the query in the controls.
    QList<std::function<void()>> m_shows;
    // Show what follows from the query beside the controls (the reset button).
    QList<std::function<void()>> m_follows;
};

} // namespace kelza::ui
