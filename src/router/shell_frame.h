#pragma once

#include <QWidget>

namespace kelza {

// A plain frame around the shell's pages, until the application shell takes its place.
class ShellFrame : public QWidget
{
    Q_OBJECT

public:
    ShellFrame(const QString &location, QWidget *navigator, QWidget *parent = nullptr);

    const QString &location() const { return m_location; }
    void setLocation(const QString &location);

private:
    QString m_location;
};

} // namespace kelza
