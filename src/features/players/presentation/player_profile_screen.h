#pragma once

#include <QWidget>

class QLabel;

namespace kelza {

class PlayerProfileBody;
class ProviderContainer;

// The page of "/users/:id": a top bar titled with the user's name ("Profil" until the user
// has loaded) over the user's profile.
class PlayerProfileScreen : public QWidget
{
    Q_OBJECT

public:
    PlayerProfileScreen(ProviderContainer &container, qint64 id, QWidget *parent = nullptr);

    PlayerProfileBody *body() const { return m_body; }
    QString title() const;

private:
    void updateTitle();

    PlayerProfileBody *m_body;
    QLabel *m_title;
};

} // namespace kelza
