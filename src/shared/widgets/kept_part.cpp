#include "shared/widgets/kept_part.h"

#include "platform/ui/keyboard_focus.h"

#include <QLayout>

namespace kelza {

void showPlaced(QWidget *part)
{
    // Shown now rather than on the next turn of the event loop, so that the layout that places
    // it runs with it shown.
    part->show();
    // The layouts around measure the part when they next lay out (a hidden page shown at once),
    // rather than after a turn of the event loop for each level.
    for (QWidget *level = part; level && !level->isWindow(); level = level->parentWidget())
        level->updateGeometry();
}

void swapPart(QLayout *layout, QWidget *former, QWidget *fresh)
{
    const QWidget *focus = ui::focusWithin(former);
    const QString focusName = focus ? focus->objectName() : QString();
    delete layout->replaceWidget(former, fresh);
    showPlaced(fresh);
    former->hide();
    former->setParent(nullptr);
    former->deleteLater();
    if (focus)
        ui::focusTakerIn(fresh, focusName)->setFocus(Qt::OtherFocusReason);
}

void PartPlace::placeAtEndOf(QBoxLayout *layout)
{
    placeAt(layout, -1);
}

void PartPlace::placeAt(QBoxLayout *layout, int index, int stretch, Qt::Alignment alignment)
{
    m_layout = layout;
    m_content = new QWidget;
    m_content->hide();
    layout->insertWidget(index, m_content, stretch, alignment);
}

void PartPlace::replaceContent(QWidget *next)
{
    QWidget *former = std::exchange(m_content, next);
    m_shown = true;
    swapPart(m_layout, former, next);
}

} // namespace kelza
