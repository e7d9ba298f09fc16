#pragma once

#include <QString>
#include <QWidget>

namespace kelza {

class MultiLineField;

namespace ui {
class Button;
}

// The bar under a chat: a field of one to five lines in which Enter starts a new line, and the
// send button, which shows a spinner and takes no press while a message is being sent.
class ChatComposer : public QWidget
{
    Q_OBJECT

public:
    explicit ChatComposer(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    // Takes the message sent from the field, keeping what was typed after it (see
    // MultiLineField::removeSent).
    void removeSent(const QString &sent);
    void setSending(bool sending);

    MultiLineField *field() const { return m_field; }
    ui::Button *sendButton() const { return m_send; }

Q_SIGNALS:
    void sendRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MultiLineField *m_field;
    ui::Button *m_send;
};

} // namespace kelza
