#pragma once

// The look of the bare views: stock Qt's. The client's theme paints the whole application (its
// style, palette and font, installed once for every window), and a bare view drawn by it would
// carry part of the client's cost. stockLook() gives a window and every widget in it, now or
// later, Qt's own style (Fusion) and that style's standard palette; the font stays the
// application's, the client's faces, as the start-up references draw them.

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace kelza::bench {

namespace stock_look_detail {

// Qt's own style, one for the run, owned by the application.
inline QStyle *stockStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("Fusion"));
        style->setParent(qApp);
    }
    return style;
}

// Gives the stock style to a widget, its children, and each child put in it later (a style set
// on a widget does not pass to its children).
class StyleGiver : public QObject
{
public:
    using QObject::QObject;

    void give(QWidget *widget)
    {
        if (widget->style() != stockStyle())
            widget->setStyle(stockStyle());
        widget->installEventFilter(this);
        for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            give(child);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded)
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                give(child);
        return false;
    }
};

inline StyleGiver &styleGiver()
{
    static QPointer<StyleGiver> giver;
    if (!giver)
        giver = new StyleGiver(qApp);
    return *giver;
}

} // namespace stock_look_detail

// Stock Qt's style and palette for `window` and everything in it; call before it is shown.
inline void stockLook(QWidget &window)
{
    QStyle *style = stock_look_detail::stockStyle();
    window.setPalette(style->standardPalette());
    stock_look_detail::styleGiver().give(&window);
}

} // namespace kelza::bench
