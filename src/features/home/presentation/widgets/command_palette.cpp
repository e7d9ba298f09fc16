#include "features/home/presentation/widgets/command_palette.h"

#include "features/home/presentation/widgets/palette_row.h"
#include "platform/ui/label.h"
#include "platform/ui/soft_shadow.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int topOffset = 80;
constexpr int sideMargin = 24;
constexpr int maxWidth = 520;
constexpr int maxHeight = 440;
constexpr int shadowOffset = 4;

// Dims the window behind the palette and follows its size.
class Scrim : public QWidget
{
public:
    explicit Scrim(QWidget *window)
        : QWidget(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(window->rect());
        window->installEventFilter(this);
        raise();
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), ui::currentTheme().popup.scrim); }
};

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
    , m_noResult(new ui::Label(QStringLiteral("Aucun résultat"),
                               [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }))
{
    // The panel is painted with rounded corners and a shadow inside the dialog's box.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);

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
    // The rows stand on the panel.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_rows->setAutoFillBackground(false);

    m_noResult->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    const int inset = AppSpacing::sm + shadowMargin;
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(AppSpacing::xs);
    layout->addWidget(m_field);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_noResult, 1);

    setQuery({});
    m_field->lineEdit()->setFocus();
}

CommandPalette::~CommandPalette()
{
    delete m_scrim;
}

void CommandPalette::done(int result)
{
    delete m_scrim;
    QDialog::done(result);
}

void CommandPalette::paintEvent(QPaintEvent *)
{
    const ui::PopupThemeData &popup = ui::currentTheme().popup;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
    ui::paintSoftShadow(painter, panel, popup.radius, popup.shadow, shadowMargin - shadowOffset / 2, shadowOffset);
    const qreal border = popup.border.visible() ? popup.border.width : 0;
    painter.setPen(border > 0 ? QPen(popup.border.color, border) : QPen(Qt::NoPen));
    painter.setBrush(popup.background);
    const qreal inset = border / 2;
    painter.drawRoundedRect(panel.adjusted(inset, inset, -inset, -inset), popup.radius, popup.radius);
}

void CommandPalette::placeOver(QWidget &window)
{
    if (!m_scrim)
        m_scrim = new Scrim(&window);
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
