#include "shared/widgets/debounced_search_field.h"

#include "platform/ui/button.h"

#include <QLineEdit>

namespace kelza {

namespace {

constexpr int kClearIconSize = 18;

} // namespace

DebouncedSearchField::DebouncedSearchField(const QString &initial, const QString &hint,
                                           std::function<void(const QString &)> onChanged,
                                           std::chrono::milliseconds debounce, std::shared_ptr<Sleeper> sleeper,
                                           QWidget *parent)
    : ui::TextField(QString(), parent)
    , m_onChanged(std::move(onChanged))
    , m_clear(ui::Button::icon(QStringLiteral("close"), QStringLiteral("Effacer la recherche")))
    , m_pending(std::move(sleeper), debounce)
{
    setDense(true);
    setHint(hint);
    setPrefixIconName(QStringLiteral("search"));
    m_clear->setIconSize(QSize(kClearIconSize, kClearIconSize));
    m_clear->setFocusPolicy(Qt::NoFocus);
    setSuffixWidget(m_clear);
    setText(initial);
    m_clear->setVisible(!initial.isEmpty());
    connect(this, &ui::TextField::textChanged, this, &DebouncedSearchField::edited);
    connect(this, &ui::TextField::submitted, this, &DebouncedSearchField::submit);
    connect(m_clear, &QPushButton::clicked, this, &DebouncedSearchField::clear);
}

void DebouncedSearchField::edited(const QString &text)
{
    m_clear->setVisible(!text.isEmpty());
    m_pending.schedule([this, text] { report(text); });
}

void DebouncedSearchField::submit()
{
    m_pending.cancel();
    report(text());
}

void DebouncedSearchField::clear()
{
    lineEdit()->clear();
    m_pending.cancel();
    report(QString());
}

// Last in every path: the receiver may delete the field.
void DebouncedSearchField::report(const QString &text)
{
    if (m_onChanged)
        m_onChanged(text.trimmed());
}

} // namespace kelza
