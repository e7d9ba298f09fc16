#pragma once

// What the tests of the administration lists do as a user would: type in the search field,
// choose an entry of a drop-down, tap a header, a page, a button; and what they read back
// (the query of the last request of a list, the cells of its table).

#include "platform/ui/data_table.h"
#include "platform/ui/page_bar.h"
#include "platform/ui/search_field.h"
#include "platform/ui/table_model.h"
#include "support/screen_fixture.h"
#include "support/widget_queries.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace kelza::test {

// A server page of `rows` (JSON objects): page `page` of `lastPage`, `total` rows in all.
inline QByteArray pageJson(const QList<QByteArray> &rows, qint64 page, qint64 lastPage, qint64 total)
{
    return QByteArrayLiteral("{\"data\":[") + rows.join(',') + "],\"current_page\":" + QByteArray::number(page) +
        ",\"last_page\":" + QByteArray::number(lastPage) + ",\"total\":" + QByteArray::number(total) +
        ",\"per_page\":15}";
}

// Answers every GET of `path` with `rows` as the page the request asks for.
inline void answerPages(ScreenFixture &f, const QString &path, const QList<QByteArray> &rows, qint64 lastPage,
                        qint64 total)
{
    f.server.setRoute("GET", path, ScriptedResponse::json(200, pageJson(rows, 1, lastPage, total)));
    f.server.setRequestObserver([&server = f.server, path, rows, lastPage, total](const RecordedRequest &request) {
        if (request.path != path)
            return;
        const qint64 page = request.queryMap().value(QStringLiteral("page"), QStringLiteral("1")).toLongLong();
        server.setRoute("GET", path, ScriptedResponse::json(200, pageJson(rows, page, lastPage, total)));
    });
}

// The query of the last request to `path`, its items joined by "&" in key order, without
// "per_page".
inline QString lastQuery(const ScreenFixture &f, const QString &path)
{
    const QList<RecordedRequest> requests = f.server.requestsTo(path);
    if (requests.isEmpty())
        return QStringLiteral("<none>");
    QMap<QString, QString> items = requests.last().queryMap();
    items.remove(QStringLiteral("per_page"));
    QStringList parts;
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        parts << it.key() + u'=' + it.value();
    return parts.join(u'&');
}

// The column of `table` whose header reads `label`, or -1.
inline int columnLabelled(const ui::DataTable &table, const QString &label)
{
    const QAbstractItemModel *model = table.view()->model();
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal).toString().compare(label, Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

inline void tapHeader(const ui::DataTable &table, const QString &label)
{
    QHeaderView *header = table.view()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(columnLabelled(table, label)) + 10, header->height() / 2));
}

// What cell (row, `label`) of `table` shows, and its data of `role`.
inline QVariant cellData(const ui::DataTable &table, int row, const QString &label, int role = Qt::DisplayRole)
{
    const QAbstractItemModel *model = table.view()->model();
    return model->data(model->index(row, columnLabelled(table, label)), role);
}

// Taps the button of `page` once the bar shows it (its buttons show on the next turn).
inline void tapPage(ui::PageBar &bar, qint64 page)
{
    QVERIFY2(QTest::qWaitFor([&] { return buttonReading(bar, QString::number(page)); }),
             qPrintable(QStringLiteral("no page button %1").arg(page)));
    buttonReading(bar, QString::number(page))->click();
}

// Types `text` in the field as one edit (the field reports once its pause is over).
inline void typeSearch(ui::SearchField &field, const QString &text)
{
    field.lineEdit()->setText(text);
}

} // namespace kelza::test
