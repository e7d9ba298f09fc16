#pragma once

#include "shared/models/skill.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

class QVariantAnimation;

namespace kelza {

// A player's skills on six axes ("OFF", "DEF", "TEC", "STA", "POW", "SPD"), each the
// average of the evaluations whose group label starts with that code, on a fixed 0 to
// 100 scale. Evaluations of both skill types feed the same axes; the others are
// ignored. With every average at 0 it shows "Aucune compétence évaluée" instead.
class SkillRadar : public QWidget
{
    Q_OBJECT

public:
    using Averages = std::array<double, 6>;

    static constexpr int kDefaultSize = 260; // kit: allow the height of the chart on the profile
    static constexpr int kEmptyHeight = 156; // kit: allow the height of the box without a skill
    static constexpr int kTickRings = 4;
    static constexpr int kAnimationMs = 150;
    // The axis titles stand this fraction of the radius beyond the outer ring.
    static constexpr double kTitleOffset = 0.16;

    static const QStringList &axes();
    static const QString &emptyText();

    // The axis a skill feeds: its group label up to the first blank (the whole label when
    // there is none or it starts with one); "" without a label.
    static QString axisKey(const Skill &skill);
    // Per axis, in axes() order, the mean of the matching values; 0 without any.
    static Averages averages(const QList<Skill> &skills);
    // "OFF 73": the code and the average rounded half away from zero.
    static QString axisTitle(const QString &code, double average);

    explicit SkillRadar(const QList<Skill> &skills, int size = kDefaultSize, QWidget *parent = nullptr);

    void setSkills(const QList<Skill> &skills);
    Averages shownAverages() const { return m_target; }
    bool isEmpty() const;
    // The six titles, in axes() order (none when empty).
    QStringList titles() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintEmpty(QPainter &painter);
    void paintChart(QPainter &painter);

    int m_size;
    Averages m_from{};
    Averages m_target{};
    double m_progress = 1.0;
    QVariantAnimation *m_animation;
};

} // namespace kelza
