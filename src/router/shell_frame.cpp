/*
 * Wraps the navigator in a margin-free vertical layout and remembers the current location.
 */
#include "router/shell_frame.h"

#include <QVBoxLayout>

namespace kelza {

ShellFrame::ShellFrame(const QString &location, QWidget *navigator, QWidget *parent)
    : QWidget(parent)
    , m_location(location)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding it makes the frame its parent, so both are destroyed together.
    layout->addWidget(navigator);
}

void ShellFrame::setLocation(const QString &location)
{
    m_location = location;
}

} // namespace kelza
