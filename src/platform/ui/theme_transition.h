#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

namespace kelza::ui {

// A picture of a window as it looked before a theme change, laid over it and faded
// out, so that the window appears to move from the old colours to the new ones.
class ThemeTransition : public QWidget
{
    Q_OBJECT

public:
    // Snapshots `window` now and fades the snapshot out over `durationMs`.
    static ThemeTransition *start(QWidget *window, int durationMs);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ThemeTransition(QWidget *window, QPixmap snapshot, int durationMs);

    QPixmap m_snapshot;
    qreal m_opacity = 1.0;
};

} // namespace kelza::ui
