/*
 * Shows skills as a grid of tiles, each with an icon, a name, a number and a bar. The static
 * functions of the tile turn a value into its band, colour, text and filled share, and the labels,
 * the icon and the bar all go through them, so they agree with each other. Colours are worked out
 * from the theme when they are needed and are not stored.
 */
#include "features/players/presentation/widgets/skill_tile.h"

#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/columns_layout.h"
#include "shared/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace kelza {

namespace {

constexpr int kSkillPadding = AppSpacing::sm;
constexpr qreal kSkillRadius = AppRadius::field;
constexpr int kSkillBarHeight = 6; // kit: allow the height of the value's bar
constexpr int kBarGap = AppSpacing::xs;
constexpr int kSkillIconSize = 18; // kit: allow the size of the skill's glyph

// The value's bar: a track in the card colour, filled to the value in the band colour.
class ValueBar : public QWidget
{
public:
    ValueBar(double value, QWidget *parent)
        : QWidget(parent)
        , m_value(value)
    {
        setFixedHeight(kSkillBarHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ui::ThemeData &theme = ui::currentTheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.card.color);
        painter.drawRoundedRect(QRectF(rect()), kSkillBarHeight / 2.0, kSkillBarHeight / 2.0);
        // A value of 40 in a bar 200 pixels wide fills 80 pixels, in the warning colour of the
        // Fair band.
        const qreal filled = width() * SkillTile::fillFraction(m_value);
        // Zero, negative and non-finite values show the bare track.
        if (filled <= 0)
            return;
        painter.setBrush(SkillTile::bandColor(SkillTile::bandOf(m_value), theme));
        painter.drawRoundedRect(QRectF(0, 0, filled, height()), kSkillBarHeight / 2.0, kSkillBarHeight / 2.0);
    }

private:
    double m_value;
};

} // namespace

SkillTile::SkillTile(const QString &name, double value, QWidget *parent)
    : QWidget(parent)
    , m_value(value)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kSkillPadding, kSkillPadding, kSkillPadding, kSkillPadding);
    column->setSpacing(kBarGap);
    auto *row = new QHBoxLayout;
    row->setSpacing(AppSpacing::xs);
    // Captures the value and takes the theme as an argument, so the colour can be worked out again
    // for another theme.
    const auto bandColour = [value](const ui::ThemeData &theme, QIcon::Mode, QIcon::State) {
        return bandColor(bandOf(value), theme);
    };
    row->addWidget(new ui::GlyphIcon(football_constants::skillIcon(name), kSkillIconSize, bandColour, this));
    auto *nameLabel = new ElidedLabel(
        name, [](const ui::ThemeData &theme) { return theme.textTheme.bodyMedium.withWeight(600); }, this);
    nameLabel->setObjectName(QStringLiteral("skillName"));
    // The name takes the spare width, which keeps the value at the right edge.
    row->addWidget(nameLabel, 1);
    auto *valueLabel = new ui::Label(
        valueText(value),
        [value](const ui::ThemeData &theme) {
            return theme.textTheme.titleSmall.withWeight(800).withColor(bandColor(bandOf(value), theme));
        },
        this);
    valueLabel->setObjectName(QStringLiteral("skillValue"));
    row->addWidget(valueLabel);
    column->addLayout(row);
    column->addWidget(new ValueBar(value, this));
}

// The limits are tested from the top and each belongs to the higher band: 75 is Strong, 74.9 is
// Good, 29.9 is Weak. NaN fails every comparison and so ends as Weak.
SkillTile::Band SkillTile::bandOf(double value)
{
    if (value >= 75)
        return Band::Strong;
    if (value >= 50)
        return Band::Good;
    if (value >= 30)
        return Band::Fair;
    return Band::Weak;
}

QColor SkillTile::bandColor(Band band, const ui::ThemeData &theme)
{
    // There is no default case, so a compiler can warn when a new band has no colour. Weak shares
    // the return after the switch, which gives every path a result.
    switch (band) {
    case Band::Strong:
        return theme.status.success;
    case Band::Good:
        return theme.status.info;
    case Band::Fair:
        return theme.status.warning;
    case Band::Weak:
        break;
    }
    return theme.colorScheme.error;
}

QString SkillTile::valueText(double value)
{
    // The finite test is needed because infinity equals its own floor and would pass for a whole
    // number. 62 gives "62" and 62.46 gives "62.5"; 79.96 is not whole, so it gives "80.0".
    if (std::isfinite(value) && value == std::floor(value))
        return QString::number(value, 'f', 0);
    return QString::number(value, 'f', 1);
}

double SkillTile::fillFraction(double value)
{
    // NaN has no order, so it must not reach qBound. Infinity also gives an empty bar, whereas a
    // finite 150 is cut to 1 and -5 to 0.
    if (!std::isfinite(value))
        return 0.0;
    return qBound(0.0, value / 100.0, 1.0);
}

void SkillTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::currentTheme().inputDecoration.fillColor);
    painter.drawRoundedRect(QRectF(rect()), kSkillRadius, kSkillRadius);
}

SkillGrid::SkillGrid(const QList<Skill> &skills, QWidget *parent)
    : QWidget(parent)
{
    // The layout gets the rule and not a number, so the columns can follow the width: 639 gives 2
    // and 640 gives 3.
    auto *layout = new ColumnsLayout(&SkillGrid::columnsFor, kSpacing, 0, this);
    for (const Skill &skill : skills)
        layout->addWidget(new SkillTile(skill.performance, skill.valeur, this));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height depends on the width: seven tiles need 3 rows in three columns but 4 rows in two.
    // The flag makes a parent layout ask for the height that goes with a width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

} // namespace kelza
