#pragma once

#include <QWidget>

#include <exception>

namespace kelza::ui {

class Button;
class Label;

// The line over records that a failed load kept on screen: they are not the answer to what was
// asked last ("Ces résultats ne sont pas à jour"), why (the failure's text, as errorMessageOf
// gives it), and "Réessayer".
class FailedReloadNotice : public QWidget
{
    Q_OBJECT

public:
    static inline const QString title = QStringLiteral("Ces résultats ne sont pas à jour");

    explicit FailedReloadNotice(QWidget *parent = nullptr);

    void setFailure(const std::exception_ptr &error);
    // The failure's text shown.
    QString message() const;
    Button *retryButton() const { return m_retry; }

Q_SIGNALS:
    void retryRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Label *m_message;
    Button *m_retry;
};

} // namespace kelza::ui
