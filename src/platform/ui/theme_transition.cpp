#include "platform/ui/theme_transition.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace kelza::ui {

ThemeTransition *ThemeTransition::start(QWidget *window, int durationMs)
{
    // A transition already running on the window restarts from the current look.
    const auto running = window->findChildren<ThemeTransition *>(Qt::FindDirectChildrenOnly);
    for (ThemeTransition *old : running)
        old->hide();
    QPixmap snapshot = window->grab();
    for (ThemeTransition *old : running)
        old->deleteLater();
    return new ThemeTransition(window, std::move(snapshot), durationMs);
}

ThemeTransition::ThemeTransition(QWidget *window, QPixmap snapshot, int durationMs)
    : QWidget(window)
    , m_snapshot(std::move(snapshot))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(window->rect());
    window->installEventFilter(this);
    raise();
    show();

    auto *fade = new QVariantAnimation(this);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(durationMs);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toReal();
        update();
    });
    connect(fade, &QVariantAnimation::finished, this, &QObject::deleteLater);
    fade->start();
}

void ThemeTransition::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.drawPixmap(rect(), m_snapshot);
}

bool ThemeTransition::eventFilter(QObject *watched, QEvent *event)
{
    // A resized window no longer matches the picture: show the new look at once.
    if (watched == parent() && event->type() == QEvent::Resize)
        deleteLater();
    return false;
}

} // namespace kelza::ui
