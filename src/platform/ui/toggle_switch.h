#pragma once

#include <QAbstractButton>

namespace kelza::ui {

// An on/off switch. With a title it is a row: title and optional subtitle at the
// start, the switch at the end, and the whole row toggles it.
class Switch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit Switch(const QString &title = {}, QWidget *parent = nullptr);
    void setSubtitle(const QString &subtitle);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QRectF trackRect() const;

    QString m_subtitle;
};

} // namespace kelza::ui
