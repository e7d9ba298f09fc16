#include "features/players/presentation/skill_radar.h"

#include "platform/ui/color_math.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace kelza {

namespace {

constexpr int kRadarFillAlpha = 70;
constexpr qreal kOutlineWidth = 2.5; // kit: allow the stroke of the averages' outline
constexpr qreal kPointRadius = AppRadius::point;
constexpr qreal kGridWidth = 1; // kit: allow the stroke of the rings and the axes
constexpr qreal kTitleRoom = 34; // room left around the outer ring for the titles

// The point of axis `index` at `fraction` of `radius` from `centre`; the first axis
// points up and the others follow clockwise.
QPointF axisPoint(QPointF centre, qreal radius, int index, qreal fraction)
{
    const qreal angle = -std::numbers::pi / 2 + index * 2 * std::numbers::pi / 6;
    return centre + QPointF(std::cos(angle), std::sin(angle)) * radius * fraction;
}

} // namespace

const QStringList &SkillRadar::axes()
{
    static const QStringList codes{QStringLiteral("OFF"), QStringLiteral("DEF"), QStringLiteral("TEC"),
                                   QStringLiteral("STA"), QStringLiteral("POW"), QStringLiteral("SPD")};
    return codes;
}

const QString &SkillRadar::emptyText()
{
    static const QString text = QStringLiteral("Aucune compétence évaluée");
    return text;
}

QString SkillRadar::axisKey(const Skill &skill)
{
    if (!skill.categorie)
        return QString();
    const qsizetype blank = skill.categorie->indexOf(QLatin1Char(' '));
    return blank <= 0 ? *skill.categorie : skill.categorie->left(blank);
}

SkillRadar::Averages SkillRadar::averages(const QList<Skill> &skills)
{
    Averages sums{};
    std::array<int, 6> counts{};
    for (const Skill &skill : skills) {
        const qsizetype axis = axes().indexOf(axisKey(skill));
        if (axis < 0)
            continue;
        sums[axis] += skill.valeur;
        ++counts[axis];
    }
    Averages result{};
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = counts[i] == 0 ? 0.0 : sums[i] / counts[i];
    return result;
}

QString SkillRadar::axisTitle(const QString &code, double average)
{
    return code + QLatin1Char(' ') + QString::number(std::llround(average));
}

SkillRadar::SkillRadar(const QList<Skill> &skills, int size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_target(averages(skills))
    , m_animation(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(isEmpty() ? kEmptyHeight : m_size);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        update();
    });
}

void SkillRadar::setSkills(const QList<Skill> &skills)
{
    const Averages next = averages(skills);
    if (next == m_target)
        return;
    // From what is drawn now, so that a change during an animation does not jump.
    for (std::size_t i = 0; i < m_from.size(); ++i)
        m_from[i] = m_from[i] + (m_target[i] - m_from[i]) * m_progress;
    m_target = next;
    setFixedHeight(isEmpty() ? kEmptyHeight : m_size);
    m_progress = 0.0;
    m_animation->stop();
    m_animation->start();
    update();
}

bool SkillRadar::isEmpty() const
{
    return std::all_of(m_target.begin(), m_target.end(), [](double value) { return value == 0.0; });
}

QStringList SkillRadar::titles() const
{
    QStringList result;
    if (isEmpty())
        return result;
    for (int i = 0; i < axes().size(); ++i)
        result.append(axisTitle(axes().at(i), m_target[i]));
    return result;
}

QSize SkillRadar::sizeHint() const
{
    return QSize(m_size, isEmpty() ? kEmptyHeight : m_size);
}

QSize SkillRadar::minimumSizeHint() const
{
    return QSize(0, isEmpty() ? kEmptyHeight : m_size);
}

void SkillRadar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isEmpty())
        paintEmpty(painter);
    else
        paintChart(painter);
}

void SkillRadar::paintEmpty(QPainter &painter)
{
    const ui::ThemeData &theme = ui::currentTheme();
    painter.setFont(theme.textTheme.bodyMedium.font());
    painter.setPen(theme.textTheme.bodySmall.color);
    painter.drawText(rect(), Qt::AlignCenter, emptyText());
}

void SkillRadar::paintChart(QPainter &painter)
{
    const ui::ThemeData &theme = ui::currentTheme();
    const QPointF centre = QRectF(rect()).center();
    const qreal radius = qMax<qreal>(10, qMin(width(), height()) / 2.0 - kTitleRoom);

    // Outer border, tick rings and the spokes.
    QPen grid(theme.divider.color, kGridWidth);
    painter.setPen(grid);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    for (int ring = 1; ring < kTickRings; ++ring) {
        const qreal r = radius * ring / kTickRings;
        painter.drawEllipse(centre, r, r);
    }
    for (int i = 0; i < 6; ++i)
        painter.drawLine(centre, axisPoint(centre, radius, i, 1.0));

    // The averages.
    QPolygonF shape;
    for (int i = 0; i < 6; ++i) {
        const double value = m_from[i] + (m_target[i] - m_from[i]) * m_progress;
        shape.append(axisPoint(centre, radius, i, qBound(0.0, value, 100.0) / 100.0));
    }
    const QColor green = theme.colorScheme.primary;
    painter.setBrush(ui::withAlpha(green, kRadarFillAlpha));
    painter.setPen(QPen(green, kOutlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolygon(shape);
    painter.setPen(Qt::NoPen);
    painter.setBrush(green);
    for (const QPointF &point : std::as_const(shape))
        painter.drawEllipse(point, kPointRadius, kPointRadius);

    // The titles, upright, beyond the outer ring.
    painter.setFont(theme.textTheme.labelLarge.withWeight(700).font());
    painter.setPen(theme.colorScheme.onSurface);
    const QFontMetricsF metrics(painter.font());
    for (int i = 0; i < 6; ++i) {
        const QString title = axisTitle(axes().at(i), m_target[i]);
        const QPointF anchor = axisPoint(centre, radius, i, 1.0 + kTitleOffset);
        QRectF box(QPointF(0, 0), QSizeF(metrics.horizontalAdvance(title) + 2, metrics.height()));
        box.moveCenter(anchor);
        painter.drawText(box, Qt::AlignCenter, title);
    }
}

} // namespace kelza
