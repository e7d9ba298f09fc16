#pragma once

#include <QWidget>

namespace kelza {

namespace ui {
class Switch;
}

// An account's two privileges as switches, "Compte bloqué" and "Administrateur du site". The
// switches show the record's values only: a click asks for the change (blockRequested,
// adminRequested) and leaves the switch where it was; the record read again moves it.
class UserPrivileges : public QWidget
{
    Q_OBJECT

public:
    explicit UserPrivileges(QWidget *parent = nullptr);

    void showValues(bool blocked, bool admin);
    void setBusy(bool busy);

    ui::Switch *blockedSwitch() const { return m_blocked; }
    ui::Switch *adminSwitch() const { return m_admin; }

Q_SIGNALS:
    void blockRequested(bool blocked);
    void adminRequested(bool admin);

private:
    ui::Switch *m_blocked;
    ui::Switch *m_admin;
};

} // namespace kelza
