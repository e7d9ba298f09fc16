#pragma once

#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <any>

namespace kelza {

// Stands for a screen that is not built yet: shows the screen's name and keeps the
// arguments the route hands to it, so that the real screen only has to be swapped in.
class PlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    explicit PlaceholderPage(const QString &screen, QVariantMap arguments = {}, std::any passedObject = {},
                             QWidget *parent = nullptr);

    const QString &screen() const { return m_screen; }
    const QVariantMap &arguments() const { return m_arguments; }
    // The object passed along with the navigation, for screens whose record type is to come.
    const std::any &passedObject() const { return m_passedObject; }

private:
    QString m_screen;
    QVariantMap m_arguments;
    std::any m_passedObject;
};

} // namespace kelza
