#pragma once

#include "platform/ui/tokens.h"
#include "shared/models/skill.h"

#include <QColor>
#include <QList>
#include <QWidget>

namespace kelza {

namespace ui {
struct ThemeData;
}

// One skill: its icon, name and value in the colour of the value's band, over a bar filled
// to the value out of 100.
class SkillTile : public QWidget
{
    Q_OBJECT

public:
    enum class Band { Strong, Good, Fair, Weak };

    SkillTile(const QString &name, double value, QWidget *parent = nullptr);

    // 75 and more strong, 50 good, 30 fair, below weak.
    static Band bandOf(double value);
    // The band's colour in `theme`: success, info, warning, error.
    static QColor bandColor(Band band, const ui::ThemeData &theme);
    // Whole numbers without decimals, anything else with one.
    static QString valueText(double value);
    // value / 100 within 0 … 1.
    static double fillFraction(double value);

    Band band() const { return bandOf(m_value); }
    double value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value;
};

// The tiles of `skills` in rows: 3 columns from 640 pixels, else 2, 10 pixels apart.
class SkillGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSpacing = AppSpacing::grid;

    explicit SkillGrid(const QList<Skill> &skills, QWidget *parent = nullptr);

    static int columnsFor(int width) { return width >= 640 ? 3 : 2; }
};

} // namespace kelza
