#pragma once

#include <QObject>

#include <memory>

class QPalette;

namespace kelza {

enum class Appearance { Light, Dark };

// The operating system's light or dark appearance, and its changes while the
// application runs.
class AppearanceMonitor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual Appearance appearance() const = 0;

Q_SIGNALS:
    void appearanceChanged(kelza::Appearance appearance);
};

// Dark when the palette draws light text on a darker window.
Appearance paletteAppearance(const QPalette &palette);

// The system's monitor: the desktop portal's colour-scheme setting on the session bus;
// the application palette where there is none. Create it before the application's own
// theme changes the palette, and early: the bus is reached on a thread of its own meanwhile
// (BackgroundAppearanceMonitor), and the first appearance() waits for the answer.
std::unique_ptr<AppearanceMonitor> createSystemAppearanceMonitor();

} // namespace kelza
