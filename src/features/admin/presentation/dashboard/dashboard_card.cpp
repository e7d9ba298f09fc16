#include "features/admin/presentation/dashboard/dashboard_card.h"

#include "features/admin/application/admin_dashboard_figures.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"
#include "shared/widgets/brand_gradient.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kDashboardCardPadding = AppSpacing::lg;
constexpr qreal kDashboardCardRadius = AppRadius::hero;
constexpr int kCardSubtitleAlpha = 179; // 70 %
constexpr int kLegendSquareSize = 10; // kit: allow the legend's square
constexpr int kLegendLabelGap = 6; // kit: allow the legend's gap after the square

} // namespace

DashboardCard::DashboardCard(Parts parts, QWidget *parent)
    : QWidget(parent)
    , m_dark(parts.dark)
    , m_header(new QGridLayout)
    , m_titles(new QWidget(this))
    , m_trailing(parts.trailing)
    , m_body(parts.body)
{
    setObjectName(QStringLiteral("dashboardCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kDashboardCardPadding, kDashboardCardPadding, kDashboardCardPadding,
                               kDashboardCardPadding);
    layout->setSpacing(AppSpacing::md);

    auto *titles = new QVBoxLayout(m_titles);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(0);
    const bool dark = m_dark;
    auto *title = new ui::Label(
        parts.title,
        [dark](const ui::ThemeData &t) {
            return dark ? t.textTheme.titleLarge.withColor(t.brand.onGradient) : t.textTheme.titleLarge;
        },
        m_titles);
    title->setObjectName(QStringLiteral("cardTitle"));
    title->setWordWrap(true);
    titles->addWidget(title);
    if (parts.subtitle) {
        auto *subtitle = new ui::Label(
            *parts.subtitle,
            [dark](const ui::ThemeData &t) {
                return dark ? t.textTheme.bodySmall.withColor(ui::withAlpha(t.brand.onGradient, kCardSubtitleAlpha))
                            : t.textTheme.bodySmall;
            },
            m_titles);
        subtitle->setObjectName(QStringLiteral("cardSubtitle"));
        subtitle->setWordWrap(true);
        titles->addWidget(subtitle);
    }

    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setHorizontalSpacing(AppSpacing::md);
    m_header->setVerticalSpacing(AppSpacing::grid);
    m_header->addWidget(m_titles, 0, 0, Qt::AlignTop);
    m_header->setColumnStretch(0, 1);
    if (m_trailing)
        m_trailing->setParent(this);
    placeTrailing(false);
    layout->addLayout(m_header);
    if (m_body)
        layout->addWidget(m_body);
}

void DashboardCard::placeTrailing(bool beside)
{
    m_beside = beside;
    if (!m_trailing)
        return;
    m_header->removeWidget(m_trailing);
    if (beside)
        m_header->addWidget(m_trailing, 0, 1, Qt::AlignTop | Qt::AlignRight);
    else
        m_header->addWidget(m_trailing, 1, 0, Qt::AlignTop | Qt::AlignLeft);
}

void DashboardCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool beside = admin_dashboard::trailingBeside(event->size().width() - 2 * kDashboardCardPadding);
    if (m_trailing && beside != m_beside)
        placeTrailing(beside);
}

void DashboardCard::paintEvent(QPaintEvent *)
{
    if (m_dark) {
        paintBrandCard(this, kDashboardCardRadius);
        return;
    }
    const ui::ThemeData &theme = ui::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme.divider.color, theme.divider.thickness));
    painter.setBrush(theme.card.color);
    const qreal inset = theme.divider.thickness / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kDashboardCardRadius,
                            kDashboardCardRadius);
}

ColourSquare::ColourSquare(ui::ColorRole color, QWidget *parent)
    : QWidget(parent)
    , m_color(std::move(color))
{
    setFixedSize(kLegendSquareSize, kLegendSquareSize);
}

void ColourSquare::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color.resolve());
    painter.drawRoundedRect(QRectF(rect()), AppRadius::point, AppRadius::point);
}

DashboardLegend::DashboardLegend(const QList<std::pair<QString, ui::ColorRole>> &items, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("legend"));
    auto *flow = new ui::WrapLayout(AppSpacing::form, AppSpacing::xxs, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto &[label, color] : items) {
        auto *item = new QWidget(this);
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kLegendLabelGap);
        row->addWidget(new ColourSquare(color, item), 0, Qt::AlignVCenter);
        auto *text = new ui::Label(
            label, [](const ui::ThemeData &t) { return t.textTheme.labelMedium; }, item);
        text->setObjectName(QStringLiteral("legendLabel"));
        row->addWidget(text);
        flow->addWidget(item);
    }
}

} // namespace kelza
