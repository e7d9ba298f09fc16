#pragma once

#include <QWidget>

namespace kelza {

// The router's page for a location that leads nowhere: "Page Not Found", the error and
// a "Home" button.
class NotFoundPage : public QWidget
{
    Q_OBJECT

public:
    explicit NotFoundPage(const QString &error, QWidget *parent = nullptr);

Q_SIGNALS:
    void homeRequested();
};

} // namespace kelza
