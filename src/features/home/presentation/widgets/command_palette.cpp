#include "features/home/presentation/widgets/command_palette.h"

#include "features/home/presentation/widgets/palette_row.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int topOffset = 80;
constexpr int sideMargin = 24;
constexpr int maxWidth = 520;
constexpr int maxHeight = 440;

} // namespace

QList<PaletteEntry> paletteEntries(const QList<NavGroup> &groups)
{
    QList<PaletteEntry> entries;
    for (const NavGroup &group : groups) {
        const QString name = group.title.value_or(QStringLiteral("Général"));
        for (const NavItem &item : group.items)
            entries.append({name, item});
    }
    return entries;
}

QList<PaletteEntry> filterPaletteEntries(const QList<PaletteEntry> &entries, const QString &query)
{
    const QString needle = query.toLower();
    QList<PaletteEntry> kept;
    for (const PaletteEntry &entry : entries) {
        if (needle.isEmpty() || entry.item.label.toLower().contains(needle) || entry.group.toLower().contains(needle))
            kept.append(entry);
    }
    return kept;
}

CommandPalette::CommandPalette(const QList<NavGroup> &groups, QWidget *parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_entries(paletteEntries(groups))
    , m_field(new ui::TextField)
    , m_rows(new QWidget)
    , m_rowsLayout(new QVBoxLayout(m_rows))
    , m_scroll(new QScrollArea)
    , m_noResult(new QLabel(QStringLiteral("Aucun résultat")))
{
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);

    m_field->setHint(QStringLiteral("Aller à… (équipes, matchs, admin)"));
    m_field->setPrefixIconName(QStringLiteral("search"));
    connect(m_field, &ui::TextField::textChanged, this, &CommandPalette::setQuery);
    connect(m_field, &ui::TextField::submitted, this, &CommandPalette::chooseFirst);

    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_scroll->setWidget(m_rows);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_noResult->setAlignment(Qt::AlignCenter);
    m_noResult->setForegroundRole(QPalette::PlaceholderText);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(m_field);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_noResult, 1);

    setQuery({});
    m_field->lineEdit()->setFocus();
}

void CommandPalette::placeOver(const QWidget &window)
{
    const int width = qMin(maxWidth, window.width() - 2 * sideMargin);
    const int height = qMin(maxHeight, window.height() - topOffset - sideMargin);
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    setGeometry(origin.x() + (window.width() - width) / 2, origin.y() + topOffset, width, height);
}

void CommandPalette::setQuery(const QString &query)
{
    m_shown = filterPaletteEntries(m_entries, query);
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const PaletteEntry &entry : std::as_const(m_shown)) {
        auto *row = new PaletteRow(entry);
        connect(row, &PaletteRow::clicked, this, [this, path = entry.item.path] { choose(path); });
        m_rowsLayout->addWidget(row);
    }
    m_rowsLayout->addStretch(1);
    const bool empty = m_shown.isEmpty();
    m_noResult->setVisible(empty);
    m_scroll->setVisible(!empty);
}

void CommandPalette::choose(const QString &path)
{
    m_chosen = path;
    accept();
}

void CommandPalette::chooseFirst()
{
    if (!m_shown.isEmpty())
        choose(m_shown.first().item.path);
}

} // namespace kelza
