#include "features/home/presentation/widgets/sidebar.h"

#include "features/home/presentation/widgets/sidebar_search.h"
#include "features/home/presentation/widgets/sidebar_tile.h"
#include "features/home/presentation/widgets/user_footer.h"
#include "platform/ui/bundled_png.h"
#include "platform/ui/color_math.h"
#include "platform/ui/count_badge.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/pointer_follow.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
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
constexpr int hintHeight = 22;
constexpr int hintMargin = 6;
constexpr int scrollMargin = 8; // kept around an entry scrolled into view

// The logo in `word`'s colour: the word of the full logo, drawn navy in the image, takes the
// main text colour (white on the dark sidebar); the emblem keeps its own.
QPixmap logo(bool extended, const QColor &word)
{
    initBrandingResources();
    QImage image = ui::readBundledPng(extended ? QStringLiteral(":/assets/branding/logo_full_transparent.png")
                                               : QStringLiteral(":/assets/branding/logo_emblem_transparent.png"));
    if (extended) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        // The emblem is as wide as the image is high; the word stands to its right.
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = image.height(); x < image.width(); ++x)
                line[x] = qRgba(word.red(), word.green(), word.blue(), qAlpha(line[x]));
        }
    }
    return QPixmap::fromImage(image).scaledToHeight(extended ? fullLogoHeight : emblemHeight, Qt::SmoothTransformation);
}

// A one-pixel line in the theme's divider colour.
class Divider : public QFrame
{
public:
    Divider()
    {
        setFrameShape(QFrame::NoFrame);
        setFixedHeight(qRound(ui::currentTheme().divider.thickness));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ui::currentTheme().divider.color);
    }
};

QFrame *sidebarDivider()
{
    return new Divider;
}

QLabel *groupTitle(const QString &title)
{
    auto *label = new ui::Label(title.toUpper(), [](const ui::ThemeData &t) {
        ui::TextStyle style = t.textTheme.labelSmall;
        style.size = 11;
        style.weight = 700;
        style.letterSpacing = 1.2;
        return style;
    });
    label->setContentsMargins(AppSpacing::form, AppSpacing::form, 0, AppSpacing::xxs);
    return label;
}

} // namespace

// The scrolling list of the tiles, which can keep a strip at its top or bottom free of
// tiles.
class SidebarList : public QScrollArea
{
public:
    // False when the edges were already so.
    bool reserveEdges(int top, int bottom)
    {
        if (viewportMargins() == QMargins(0, top, 0, bottom))
            return false;
        setViewportMargins(0, top, 0, bottom);
        return true;
    }
};

// The logo at the top of the sidebar, in the colours of the theme it is painted in. The
// image is read once the first frame is shown, not before it.
class SidebarLogo : public QWidget
{
public:
    SidebarLogo()
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setExtended(true);
    }

    void setExtended(bool extended)
    {
        m_extended = extended;
        setFixedHeight(extended ? fullLogoHeight : emblemHeight);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_ready) {
            // Read after this frame, then painted again.
            if (!m_pending) {
                m_pending = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        m_ready = true;
                        update();
                    },
                    Qt::QueuedConnection);
            }
            return;
        }
        const QPixmap &shown = pixmap(ui::currentTheme().colorScheme.onSurface);
        QPainter painter(this);
        const int x = m_extended ? 0 : (width() - shown.width()) / 2;
        painter.drawPixmap(x, (height() - shown.height()) / 2, shown);
    }

private:
    const QPixmap &pixmap(const QColor &word)
    {
        Cached &cached = m_extended ? m_full : m_emblem;
        if (cached.pixmap.isNull() || (m_extended && cached.word != word))
            cached = {logo(m_extended, word), word};
        return cached.pixmap;
    }

    struct Cached
    {
        QPixmap pixmap;
        QColor word;
    };

    bool m_extended = true;
    bool m_ready = false;
    bool m_pending = false;
    Cached m_full;
    Cached m_emblem;
};

OffscreenBadgeHint::OffscreenBadgeHint(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setDirection(true);
}

void OffscreenBadgeHint::setDirection(bool down)
{
    m_down = down;
    setToolTip(down ? QStringLiteral("Notifications non lues plus bas")
                    : QStringLiteral("Notifications non lues plus haut"));
    setAccessibleName(toolTip());
    update();
}

void OffscreenBadgeHint::setCount(int count)
{
    m_count = count;
    updateGeometry();
    update();
}

QSize OffscreenBadgeHint::sizeHint() const
{
    return {hintHeight + ui::countBadgeSize(qMax(1, m_count)).width() + 2, hintHeight};
}

void OffscreenBadgeHint::paintEvent(QPaintEvent *)
{
    const ui::ThemeData &theme = ui::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(theme.popup.border.color, 1));
    painter.setBrush(theme.popup.background);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    const QRectF glyph(4, (height() - 16) / 2.0, 16, 16);
    ui::paintMaterialIcon(painter, glyph, m_down ? QStringLiteral("arrow_downward") : QStringLiteral("arrow_upward"),
                          theme.colorScheme.primary);
    const QSize badge = ui::countBadgeSize(qMax(1, m_count));
    ui::paintCountBadge(painter, QPointF(width() - 3, (height() - badge.height()) / 2.0), qMax(1, m_count));
}

Sidebar::Sidebar(QWidget *parent)
    : QWidget(parent)
    , m_logo(new SidebarLogo)
    , m_search(new SidebarSearch)
    , m_scroll(new SidebarList)
    , m_list(new QWidget)
    , m_listLayout(new QVBoxLayout(m_list))
    , m_footer(new UserFooter)
    , m_animation(new QPropertyAnimation(this, "currentWidth", this))
    , m_badgeHint(new OffscreenBadgeHint(m_scroll))
{
    m_animation->setDuration(animationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(AppSpacing::hair);

    m_scroll->setWidget(m_list);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpacing::sm, AppSpacing::md, AppSpacing::sm, AppSpacing::grid);
    layout->setSpacing(AppSpacing::sm);
    layout->addWidget(m_logo);
    layout->addWidget(m_search);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(sidebarDivider());
    layout->addWidget(m_footer);

    connect(m_search, &SidebarSearch::clicked, this, &Sidebar::openPalette);
    connect(m_footer, &UserFooter::navigate, this, &Sidebar::navigate);

    m_badgeHint->hide();
    connect(m_badgeHint, &QAbstractButton::clicked, this, [this] {
        if (SidebarTile *tile = badgeTile())
            m_scroll->ensureWidgetVisible(tile, 0, scrollMargin);
    });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &Sidebar::updateBadgeHint);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &Sidebar::updateBadgeHint);
    m_scroll->viewport()->installEventFilter(this);
    // Scrolled under a pointer that stays still, the tiles show their hover where the pointer is.
    ui::followPointerOnScroll(m_scroll);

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
    const bool moved = active != m_active;
    m_active = active;
    refreshTiles();
    // After the layout has placed the tiles.
    if (moved)
        QTimer::singleShot(0, this, &Sidebar::scrollActiveIntoView);
}

void Sidebar::scrollActiveIntoView()
{
    if (SidebarTile *tile = selectedTile())
        m_scroll->ensureWidgetVisible(tile, 0, scrollMargin);
}

SidebarTile *Sidebar::selectedTile() const
{
    for (SidebarTile *tile : m_tiles) {
        if (tile->isSelected())
            return tile;
    }
    return nullptr;
}

SidebarTile *Sidebar::badgeTile() const
{
    for (SidebarTile *tile : m_tiles) {
        if (tile->item().badge && m_unread > 0)
            return tile;
    }
    return nullptr;
}

void Sidebar::updateBadgeHint()
{
    SidebarTile *tile = badgeTile();
    const QWidget *viewport = m_scroll->viewport();
    bool below = false;
    bool above = false;
    if (tile && tile->isVisibleTo(this)) {
        const QRect shown(tile->mapTo(viewport, QPoint(0, 0)), tile->size());
        below = shown.center().y() > viewport->height();
        above = shown.center().y() < 0;
    }
    if (!below && !above) {
        m_badgeHint->hide();
        reserveHintStrip(0, 0);
        return;
    }
    m_badgeHint->setDirection(below);
    m_badgeHint->setCount(m_unread);
    const QSize size = m_badgeHint->sizeHint();
    const int strip = size.height() + 2 * hintMargin;
    reserveHintStrip(above ? strip : 0, below ? strip : 0);
    const QRect area = viewport->geometry();
    const int y = below ? area.bottom() + 1 + hintMargin : area.top() - strip + hintMargin;
    // Extended, at the end of its strip; narrow, centred.
    const int x =
        m_extended ? area.right() - hintMargin - size.width() : area.left() + (area.width() - size.width()) / 2;
    m_badgeHint->setGeometry(x, y, size.width(), size.height());
    m_badgeHint->raise();
    m_badgeHint->show();
}

void Sidebar::reserveHintStrip(int top, int bottom)
{
    // The selected entry stays in sight when the strip takes its place.
    SidebarTile *selected = selectedTile();
    const QWidget *viewport = m_scroll->viewport();
    const bool selectedShown =
        selected && viewport->rect().contains(QRect(selected->mapTo(viewport, QPoint(0, 0)), selected->size()));
    if (m_scroll->reserveEdges(top, bottom) && selectedShown)
        m_scroll->ensureWidgetVisible(selected, 0, 0);
}

bool Sidebar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        updateBadgeHint();
    return QWidget::eventFilter(watched, event);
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

QScrollArea *Sidebar::scrollArea() const
{
    return m_scroll;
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
            QFrame *line = sidebarDivider();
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
    m_logo->setExtended(m_extended);
    m_search->setExtended(m_extended);
    // Narrow, the icons need every pixel: the list scrolls by wheel only.
    m_scroll->setVerticalScrollBarPolicy(m_extended ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    layout()->setAlignment(m_search, m_extended ? Qt::Alignment() : Qt::AlignHCenter);
    m_footer->setExtended(m_extended);
    for (QWidget *header : std::as_const(m_headers))
        header->setVisible(qobject_cast<QLabel *>(header) ? m_extended : !m_extended);
    for (SidebarTile *tile : std::as_const(m_tiles))
        tile->setExtended(m_extended);
    updateBadgeHint();
}

void Sidebar::refreshTiles()
{
    for (SidebarTile *tile : std::as_const(m_tiles)) {
        tile->setSelected(m_active && m_active->path == tile->item().path);
        tile->setBadgeCount(tile->item().badge ? m_unread : 0);
    }
    updateBadgeHint();
}

void Sidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ui::currentTheme().colorScheme.surface);
    painter.fillRect(QRect(width() - 1, 0, 1, height()), ui::currentTheme().divider.color);
}

} // namespace kelza
