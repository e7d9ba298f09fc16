#include "shared/widgets/applied_search_field.h"

#include "platform/ui/button.h"

namespace kelza {

AppliedSearchField::AppliedSearchField(const QString &hint, QWidget *parent)
    : ui::TextField({}, parent)
    , m_clear(ui::Button::icon(QStringLiteral("close"), QStringLiteral("Effacer la recherche")))
{
    setHint(hint);
    setPrefixIconName(QStringLiteral("search"));
    setDense(true);
    m_clear->setObjectName(QStringLiteral("clearSearch"));
    setSuffixWidget(m_clear);
    // Shown once a search is applied.
    m_clear->hide();
    connect(this, &ui::TextField::submitted, this, [this] { apply(text().trimmed()); });
    connect(m_clear, &QPushButton::clicked, this, [this] {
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
