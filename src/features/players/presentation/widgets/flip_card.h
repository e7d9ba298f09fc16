#pragma once

#include <QPixmap>
#include <QPointer>
#include <QTransform>
#include <QWidget>

class QVariantAnimation;

namespace kelza {

// A card with two faces that turns over about its vertical axis. The turn t runs from 0
// (front) to 1 (back) over 550 ms, ease-in-out, from wherever it stands; each frame the
// card is drawn turned by π × t with perspective, the back past the middle. At rest the
// face shown is the live widget; during the turn a picture of it is drawn over the page,
// since the near edge grows beyond the card's box. A click toggles the side.
class FlipCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDurationMs = 550;
    // The perspective entry of the transform (depth per pixel).
    static constexpr qreal kPerspective = 0.0012;
    // Room below the card for its shadow.
    static constexpr int kShadowRoom = 16;

    // Takes ownership of both faces; `aspectRatio` is width over height.
    FlipCard(QWidget *front, QWidget *back, qreal aspectRatio, QWidget *parent = nullptr);
    ~FlipCard() override;

    bool isFlipped() const { return m_flipped; }
    void setFlipped(bool flipped);
    void toggle() { setFlipped(!m_flipped); }
    // Shows a side at once, without turning.
    void showSide(bool flipped);

    // Where the turn stands, 0 (front) to 1 (back), and whether the back is drawn.
    qreal turn() const { return m_turn; }
    bool showsBack() const { return m_turn > 0.5; }
    // The running turn, for whoever must drive its time (tests).
    QVariantAnimation *animation() const { return m_animation; }
    QWidget *front() const { return m_front; }
    QWidget *back() const { return m_back; }
    QRect cardRect() const;

    // The transform that draws a face of `size` (origin at its top left) turned by t:
    // the front for t ≤ 0.5, the back (itself turned half a turn) above.
    static QTransform turnTransform(qreal t, const QSizeF &size);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void flippedChanged(bool flipped);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class TurnOverlay;

    void setTurn(qreal turn);
    void settle();
    void placeOverlay();
    void paintTurned(QPainter &painter, const QPointF &cardOrigin);

    QWidget *m_front;
    QWidget *m_back;
    qreal m_aspectRatio;
    bool m_flipped = false;
    qreal m_turn = 0;
    QVariantAnimation *m_animation;
    QPointer<TurnOverlay> m_overlay;
    QPixmap m_frontPicture;
    QPixmap m_backPicture;
};

} // namespace kelza
