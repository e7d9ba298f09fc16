#include "platform/ui/search_field.h"

#include "platform/ui/button.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>

namespace kelza::ui {

namespace {

constexpr int kSearchButtonIconSize = 18;

Button *searchButton(const QString &icon, const QString &tooltip, const QString &name)
{
    auto *button = Button::icon(icon, tooltip);
    button->setObjectName(name);
    button->setIconSize(QSize(kSearchButtonIconSize, kSearchButtonIconSize));
    return button;
}

} // namespace

SearchField::SearchField(Options options, QWidget *parent)
    : TextField(QString(), parent)
    , m_mode(options.mode)
{
    setDense(true);
    setHint(options.hint);
    if (options.searchIcon)
        setPrefixIconName(QStringLiteral("search"));
    if (m_mode == Mode::Debounced)
        m_pending.emplace(std::move(options.sleeper), options.delay);
    if (options.clearButton) {
        m_clear = searchButton(QStringLiteral("close"), QStringLiteral("Effacer la recherche"),
                               QStringLiteral("clearSearch"));
        m_clear->setFocusPolicy(Qt::NoFocus);
        connect(m_clear, &QPushButton::clicked, this, &SearchField::clear);
    }
    if (options.applyButton) {
        m_apply =
            searchButton(QStringLiteral("arrow_forward"), QStringLiteral("Rechercher"), QStringLiteral("applySearch"));
        connect(m_apply, &QPushButton::clicked, this, &SearchField::apply);
    }
    if (m_clear && m_apply) {
        auto *ends = new QWidget;
        auto *row = new QHBoxLayout(ends);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(m_clear);
        row->addWidget(m_apply);
        setSuffixWidget(ends);
    } else if (m_clear || m_apply) {
        setSuffixWidget(m_clear ? m_clear : m_apply);
    }
    setText(options.initial);
    if (m_clear)
        m_clear->setVisible(!options.initial.isEmpty());
    connect(this, &TextField::textChanged, this, &SearchField::edited);
    connect(this, &TextField::submitted, this, &SearchField::apply);
}

void SearchField::setSearch(const QString &text)
{
    {
        const QSignalBlocker quiet(this);
        setText(text);
    }
    if (m_pending)
        m_pending->cancel();
    if (m_clear)
        m_clear->setVisible(!text.trimmed().isEmpty());
}

void SearchField::edited(const QString &text)
{
    if (m_clear && m_mode != Mode::OnEnter)
        m_clear->setVisible(!text.isEmpty());
    if (m_mode == Mode::Live)
        report(text);
    else if (m_pending)
        m_pending->schedule([this, text] { report(text); });
}

void SearchField::apply()
{
    if (m_pending)
        m_pending->cancel();
    report(text());
}

void SearchField::clear()
{
    // A live field reports the emptied text as any edit.
    lineEdit()->clear();
    if (m_mode == Mode::Live)
        return;
    if (m_pending)
        m_pending->cancel();
    report(QString());
}

// Last in every path: the receiver may delete the field.
void SearchField::report(const QString &text)
{
    if (m_clear && m_mode == Mode::OnEnter)
        m_clear->setVisible(!text.trimmed().isEmpty());
    Q_EMIT searched(text.trimmed());
}

DebouncedSearchField::DebouncedSearchField(const QString &initial, const QString &hint,
                                           std::function<void(const QString &)> onChanged,
                                           std::chrono::milliseconds debounce, std::shared_ptr<Sleeper> sleeper,
                                           QWidget *parent)
    : SearchField(
          {.mode = Mode::Debounced, .hint = hint, .initial = initial, .delay = debounce, .sleeper = std::move(sleeper)},
          parent)
{
    if (onChanged)
        connect(this, &SearchField::searched, this, std::move(onChanged));
}

} // namespace kelza::ui
