#include "features/activities/presentation/widgets/date_badge_tile.h"

#include "core/constants/app_theme.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "shared/utils/api_date.h"
#include "shared/widgets/card_parts.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

// The tint's alpha and the share of the edge the day and the month are drawn at.
constexpr int kDateTintAlpha = 30;
constexpr qreal kDayScale = 0.36;
constexpr qreal kMonthScale = 0.17;

// The badge's texts: `color`, or on a known ground the nearest tone of it that reads on the tint.
ui::ColorRole dateBadgeTextRole(const ui::ColorRole &color, const ui::ColorRole &ground)
{
    if (ground.isNull())
        return color;
    return [color, ground](const ui::ThemeData &t) {
        const QColor fill = ui::blend(ground(t), ui::withAlpha(color(t), kDateTintAlpha));
        return ui::readableOn(color(t), fill, t.colorScheme.onSurface);
    };
}

} // namespace

DateBadgeTile::DateBadgeTile(const std::optional<QString> &date, ui::ColorRole color, int size, ui::ColorRole ground,
                             QWidget *parent)
    : QWidget(parent)
    , m_color(std::move(color))
{
    setObjectName(QStringLiteral("dateBadge"));
    setFixedSize(size, size);
    const std::optional<QDateTime> day = parseApiDate(date.value_or(QString()));
    const ui::ColorRole role = dateBadgeTextRole(m_color, ground);
    m_day = new ui::Label(
        day ? QString::number(day->date().day()) : QStringLiteral("--"), [role, size](const ui::ThemeData &t) {
            return t.textTheme.titleLarge.withSize(size * kDayScale).withWeight(900).withColor(role(t));
        });
    m_day->setObjectName(QStringLiteral("badgeDay"));
    m_month =
        new ui::Label(day ? monthAbbreviation(day->date().month()) : QString(), [role, size](const ui::ThemeData &t) {
            return t.textTheme.labelSmall.withSize(size * kMonthScale).withWeight(700).withColor(role(t));
        });
    m_month->setObjectName(QStringLiteral("badgeMonth"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(m_day, 0, Qt::AlignHCenter);
    column->addWidget(m_month, 0, Qt::AlignHCenter);
    column->addStretch();
}

QString DateBadgeTile::dayText() const
{
    return m_day->text();
}

QString DateBadgeTile::monthText() const
{
    return m_month->text();
}

QString DateBadgeTile::monthAbbreviation(int month)
{
    static const QStringList months = {
        QStringLiteral("JAN"), QStringLiteral("FÉV"),  QStringLiteral("MAR"),  QStringLiteral("AVR"),
        QStringLiteral("MAI"), QStringLiteral("JUIN"), QStringLiteral("JUIL"), QStringLiteral("AOÛT"),
        QStringLiteral("SEP"), QStringLiteral("OCT"),  QStringLiteral("NOV"),  QStringLiteral("DÉC"),
    };
    return month >= 1 && month <= 12 ? months.at(month - 1) : QString();
}

void DateBadgeTile::paintEvent(QPaintEvent *)
{
    paintRoundedFill(this, ui::withAlpha(m_color.resolve(), kDateTintAlpha), AppRadius::md);
}

} // namespace kelza
