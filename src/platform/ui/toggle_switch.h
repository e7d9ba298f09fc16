#pragma once

#include "platform/ui/color_role.h"

#include <QAbstractButton>

namespace kelza::ui {

// An on/off switch. With a title it is a row: an optional glyph, title and optional subtitle
// at the start, the switch at the end, and the whole row toggles it. Disabled while it has the
// keyboard focus, it keeps it rather than hand it to the next control.
class Switch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit Switch(const QString &title = {}, QWidget *parent = nullptr);
    void setSubtitle(const QString &subtitle);
    // A glyph before the title (the row's subject: a padlock, a shield), in `color`.
    void setLeadingIcon(const QString &name, ColorRole color);
    QString leadingIcon() const { return m_leadingIcon; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    // Disabled while it holds the focus (its change running), it keeps it.
    bool focusNextPrevChild(bool next) override;

private:
    QRectF trackRect() const;
    // The width the leading glyph and its gap take before the title (0 without a glyph).
    int leadingWidth() const;

    QString m_subtitle;
    QString m_leadingIcon;
    ColorRole m_leadingColor;
};

} // namespace kelza::ui
