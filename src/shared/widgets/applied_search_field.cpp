/*
 * Leads Enter and the cross into apply, which sets the cross's visibility and announces the
 * search.
 */
#include "shared/widgets/applied_search_field.h"

#include "platform/ui/button.h"
#include "shared/widgets/search_box.h"

namespace kelza {

AppliedSearchField::AppliedSearchField(const QString &hint, QWidget *parent)
    : ui::TextField({}, parent)
    , m_clear(dressAsSearch(*this))
{
    setHint(hint);
    // Shown once a search is applied.
    connect(this, &ui::TextField::submitted, this, [this] { apply(text().trimmed()); });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        // The field is emptied before the signal goes out, so a listener that reads its text finds
        // it empty.
        setText({});
        apply({});
    });
}

void AppliedSearchField::apply(const QString &search)
{
    m_clear->setVisible(!search.isEmpty());
    Q_EMIT applied(search);
}

} // namespace kelza
