#pragma once

#include "platform/ui/card_view.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QVBoxLayout>
#include <QVector>
#include <QWidget>

#include <exception>
#include <functional>

namespace kelza {

// The rows of a career card: a row per record (records with an `id` and ==), built near the
// visible part of the page and kept while its record stays unchanged; or, in their place, one
// other view (the empty text, the part loading or failed), built again only when what it says
// changed. A reload that brings the same records leaves every widget, its focus and the page's
// scroll as they were.
template<typename Record>
class CareerRows : public QWidget
{
public:
    using Build = std::function<QWidget *(const Record &)>;
    using Key = ui::CardView::Key;

    CareerRows(Build build, int spacing, int estimatedHeight, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_build(std::move(build))
        , m_rows(new ui::CardView)
        , m_column(new QVBoxLayout(this))
    {
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(0);
        m_rows->setColumns(ui::singleColumn());
        m_rows->setSpacing(spacing);
        m_rows->setEstimatedHeight(estimatedHeight);
        m_rows->setBuilder([this](Key key) -> QWidget * {
            const auto found = m_records.constFind(key);
            return found == m_records.cend() ? nullptr : m_build(*found);
        });
        m_rows->hide();
        m_column->addWidget(m_rows);
    }

    // Shows these records in order; a record already shown and unchanged keeps its row.
    void showRecords(const QList<Record> &records)
    {
        QHash<Key, Record> next;
        next.reserve(records.size());
        QVector<Key> keys;
        keys.reserve(records.size());
        for (const Record &record : records) {
            Key key = record.id;
            // A second record of one id (ids are positive) gets a key of its own.
            if (next.contains(key))
                key = -Key(keys.size()) - 1;
            next.insert(key, record);
            keys.append(key);
        }
        QVector<Key> changed;
        for (auto it = m_records.cbegin(); it != m_records.cend(); ++it) {
            const auto now = next.constFind(it.key());
            if (now == next.cend() || !(*now == *it))
                changed.append(it.key());
        }
        m_records = std::move(next);
        if (!changed.isEmpty())
            m_rows->discard(changed);
        m_rows->setKeys(std::move(keys));
        dropOther();
        m_face = Face::Rows;
        m_rows->show();
    }

    // Shows the view `build` makes in place of the rows (the empty text), unless it shows already.
    void showEmpty(const std::function<QWidget *()> &build) { showOther(Face::Empty, {}, build); }
    // Shows the view of a part loading (`error` null) or failed in place of the rows, unless
    // the same one shows already.
    void showPending(const std::exception_ptr &error, const std::function<QWidget *()> &build)
    {
        showOther(Face::Pending, error, build);
    }

private:
    enum class Face { None, Rows, Empty, Pending };

    void showOther(Face face, const std::exception_ptr &error, const std::function<QWidget *()> &build)
    {
        if (m_other && m_face == face && m_error == error)
            return;
        m_face = face;
        m_error = error;
        m_records.clear();
        m_rows->setKeys({});
        m_rows->discardAll();
        m_rows->hide();
        dropOther();
        m_other = build();
        m_column->addWidget(m_other);
    }

    void dropOther()
    {
        if (!m_other)
            return;
        m_other->hide();
        m_other->deleteLater();
        m_other = nullptr;
    }

    Build m_build;
    ui::CardView *m_rows;
    QVBoxLayout *m_column;
    QHash<Key, Record> m_records;
    QPointer<QWidget> m_other;
    Face m_face = Face::None;
    std::exception_ptr m_error;
};

} // namespace kelza
