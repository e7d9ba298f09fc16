#include "features/home/presentation/widgets/sidebar.h"

#include "core/constants/app_theme.h"
#include "features/home/presentation/widgets/sidebar_search.h"
#include "features/home/presentation/widgets/sidebar_tile.h"
#include "features/home/presentation/widgets/user_footer.h"
#include "platform/ui/theme_manager.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>

// Resources of a static library are registered by hand.
static void initBrandingResources()
{
    Q_INIT_RESOURCE(branding);
}

namespace kelza {

namespace {

constexpr int fullLogoHeight = 44;
constexpr int emblemHeight = 36;

QPixmap logo(bool extended)
{
    initBrandingResources();
    const QPixmap image(extended ? QStringLiteral(":/assets/branding/logo_full_transparent.png")
                                 : QStringLiteral(":/assets/branding/logo_emblem_transparent.png"));
    return image.scaledToHeight(extended ? fullLogoHeight : emblemHeight, Qt::SmoothTransformation);
}

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::border.name()));
    return line;
}

QLabel *groupTitle(const QString &title)
{
    auto *label = new QLabel(title.toUpper());
    label->setTextFormat(Qt::PlainText);
    QFont font = ui::currentTheme().textTheme.labelSmall.font();
    font.setPixelSize(11);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppColors::textMuted);
    label->setPalette(palette);
    label->setContentsMargins(14, 14, 0, 4);
    return label;
}

} // namespace

Sidebar::Sidebar(QWidget *parent)
    : QWidget(parent)
    , m_logo(new QLabel)
    , m_search(new SidebarSearch)
    , m_scroll(new QScrollArea)
    , m_list(new QWidget)
    , m_listLayout(new QVBoxLayout(m_list))
    , m_footer(new UserFooter)
    , m_animation(new QPropertyAnimation(this, "currentWidth", this))
{
    m_animation->setDuration(animationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(2);

    m_scroll->setWidget(m_list);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 16, 12, 10);
    layout->setSpacing(12);
    layout->addWidget(m_logo);
    layout->addWidget(m_search);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(divider());
    layout->addWidget(m_footer);

    connect(m_search, &SidebarSearch::clicked, this, &Sidebar::openPalette);
    connect(m_footer, &UserFooter::navigate, this, &Sidebar::navigate);

    setCurrentWidth(extendedWidth);
    applyExtended();
}

void Sidebar::setGroups(const QList<NavGroup> &groups)
{
    if (groups == m_groups)
        return;
    m_groups = groups;
    rebuildGroups();
}

void Sidebar::setActiveItem(const std::optional<NavItem> &active)
{
    m_active = active;
    refreshTiles();
}

void Sidebar::setUnreadCount(int count)
{
    m_unread = count;
    refreshTiles();
}

void Sidebar::setExtended(bool extended)
{
    if (extended == m_extended)
        return;
    m_extended = extended;
    applyExtended();
    const int target = extended ? extendedWidth : narrowWidth;
    m_animation->stop();
    if (isVisible()) {
        m_animation->setStartValue(currentWidth());
        m_animation->setEndValue(target);
        m_animation->start();
    } else {
        setCurrentWidth(target);
    }
}

void Sidebar::setCurrentWidth(int width)
{
    setFixedWidth(width);
}

QStringList Sidebar::groupHeaders() const
{
    QStringList titles;
    for (QWidget *header : m_headers) {
        if (auto *label = qobject_cast<QLabel *>(header))
            titles.append(label->text());
    }
    return titles;
}

void Sidebar::rebuildGroups()
{
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_tiles.clear();
    m_headers.clear();
    for (const NavGroup &group : std::as_const(m_groups)) {
        if (group.title) {
            // Extended, the title heads the group; narrow, a divider stands in its place.
            QLabel *title = groupTitle(*group.title);
            QFrame *line = divider();
            m_listLayout->addWidget(title);
            m_listLayout->addWidget(line);
            m_headers << title << line;
        }
        for (const NavItem &item : group.items) {
            auto *tile = new SidebarTile(item);
            connect(tile, &SidebarTile::clicked, this, [this, path = item.path] { Q_EMIT navigate(path); });
            m_listLayout->addWidget(tile);
            m_tiles.append(tile);
        }
    }
    m_listLayout->addStretch(1);
    applyExtended();
    refreshTiles();
}

void Sidebar::applyExtended()
{
    m_logo->setPixmap(logo(m_extended));
    m_logo->setAlignment(m_extended ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    m_search->setExtended(m_extended);
    // Narrow, the icons need every pixel: the list scrolls by wheel only.
    m_scroll->setVerticalScrollBarPolicy(m_extended ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    layout()->setAlignment(m_search, m_extended ? Qt::Alignment() : Qt::AlignHCenter);
    m_footer->setExtended(m_extended);
    for (QWidget *header : std::as_const(m_headers))
        header->setVisible(qobject_cast<QLabel *>(header) ? m_extended : !m_extended);
    for (SidebarTile *tile : std::as_const(m_tiles))
        tile->setExtended(m_extended);
}

void Sidebar::refreshTiles()
{
    for (SidebarTile *tile : std::as_const(m_tiles)) {
        tile->setSelected(m_active && m_active->path == tile->item().path);
        tile->setBadgeCount(tile->item().badge ? m_unread : 0);
    }
}

void Sidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ui::currentTheme().colorScheme.surface);
    painter.fillRect(QRect(width() - 1, 0, 1, height()), AppColors::border);
}

} // namespace kelza
