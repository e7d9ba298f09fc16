#pragma once

#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <any>

namespace kelza {

class ProviderContainer;

// Stands for a screen that is not built yet: a back button when the router can close it and
// "Bientôt disponible"; it keeps the screen's name and the arguments the route hands to it, so
// that the real screen only has to be swapped in.
class PlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    PlaceholderPage(ProviderContainer &container, const QString &screen, QVariantMap arguments = {},
                    std::any passedObject = {}, QWidget *parent = nullptr);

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
