#pragma once

#include <QWidget>

#include <exception>

namespace kelza::ui {

class Button;
class Label;
class Spinner;

// The end of a list that grows by pages: "Charger plus" while more pages follow, a spinner
// while the next one loads, the failure of that page with "Réessayer", and nothing after the
// last page.
class LoadMore : public QWidget
{
    Q_OBJECT

public:
    enum class State { Done, More, Loading, Failed };

    explicit LoadMore(QWidget *parent = nullptr);

    void showMore();
    void showLoading();
    void showFailure(const std::exception_ptr &error);
    void showDone();
    State state() const { return m_state; }
    // The failure's text shown (empty unless Failed).
    QString failureText() const;

Q_SIGNALS:
    // "Charger plus" or "Réessayer" was pressed.
    void requested();

private:
    void setState(State state);

    State m_state = State::Done;
    Button *m_more;
    Spinner *m_spinner;
    QWidget *m_failure;
    Label *m_failureText;
};

} // namespace kelza::ui
