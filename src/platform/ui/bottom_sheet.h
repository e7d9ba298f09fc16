#pragma once

#include <QVariant>
#include <QWidget>

class QVariantAnimation;

namespace kelza::ui {

// A modal sheet that rises from the bottom of the application window over a dimmed
// backdrop. A click on the backdrop or Escape dismisses it (finished with an invalid
// result); the content closes it with a result through done(result). Tab and Shift+Tab go
// round the content's controls and never leave the sheet. The sheet is as tall as
// its content (at most 90 % of the window) unless given its heights.
class BottomSheet : public QWidget
{
    Q_OBJECT

public:
    // Shows `content` in a sheet over the window holding `context`.
    static BottomSheet *open(QWidget *context, QWidget *content);

    QWidget *content() const { return m_content; }
    void done(const QVariant &result = {});

    // A sheet as tall as `initial` of the window's height whatever its content (which scrolls
    // itself), that dragging its handle makes taller, up to `maximum`, or short again.
    void setHeights(qreal initial, qreal maximum);
    // The height as a part of the window's, when the heights were given; else 0.
    qreal heightFraction() const { return m_fraction; }

Q_SIGNALS:
    void finished(const QVariant &result);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    BottomSheet(QWidget *window, QWidget *content);
    QRect sheetRect(qreal shown) const;
    void place();

    QWidget *m_content;
    qreal m_shown = 0; // 0 hidden below the window, 1 fully risen
    QVariantAnimation *m_rise;
    bool m_closing = false;
    qreal m_fraction = 0;
    qreal m_minFraction = 0;
    qreal m_maxFraction = 0;
    bool m_dragging = false;
};

} // namespace kelza::ui
