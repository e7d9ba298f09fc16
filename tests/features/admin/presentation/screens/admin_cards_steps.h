#pragma once

// What the tests of the administration's card pages do as a user would (type a search, choose
// an entry of a drop-down, tap a page) and what they read back (the query of the last request
// of a list, the cards shown, the text of the error panel).

#include "features/admin/presentation/widgets/admin_list_page.h"
#include "platform/ui/card_view.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/page_bar.h"
#include "platform/ui/search_field.h"
#include "support/screen_fixture.h"
#include "support/widget_queries.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace kelza::test {

// The query of the last request to `path`, its items joined by "&" in key order, without
// "per_page".
inline QString cardsLastQuery(const ScreenFixture &f, const QString &path)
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

// The "per_page" of the last request to `path`.
inline QString cardsPerPage(const ScreenFixture &f, const QString &path)
{
    const QList<RecordedRequest> requests = f.server.requestsTo(path);
    return requests.isEmpty() ? QStringLiteral("<none>") : requests.last().queryMap().value(QStringLiteral("per_page"));
}

// Types `text` in the field as one edit (the field reports once its pause is over).
inline void cardsTypeSearch(ui::SearchField &field, const QString &text)
{
    field.lineEdit()->setText(text);
}

inline bool cardsChoose(ui::DropDown &choice, const QString &text)
{
    const int index = choice.comboBox()->findText(text);
    if (index < 0)
        return false;
    choice.setCurrentIndex(index);
    return true;
}

// Taps the page's button once the bar shows it.
inline bool cardsTapPage(ui::PageBar &bar, qint64 page)
{
    QAbstractButton *button = nullptr;
    if (!QTest::qWaitFor([&] { return (button = buttonReading(bar, QString::number(page))) != nullptr; }))
        return false;
    button->click();
    return true;
}

// The built card of the record `id` in `list`, shown or not; null when there is none.
template<typename Row>
QWidget *cardOfRecord(const AdminListPage<Row> &list, qint64 id)
{
    return list.cards() ? list.cards()->cardOf(id) : nullptr;
}

// The texts of the shown labels under `root`.
inline QStringList shownLabelTexts(const QWidget &root)
{
    QStringList texts;
    for (const QLabel *label : shown<QLabel>(root))
        texts << label->text();
    return texts;
}

} // namespace kelza::test
