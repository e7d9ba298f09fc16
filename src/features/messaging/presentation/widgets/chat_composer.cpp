#include "features/messaging/presentation/widgets/chat_composer.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "platform/ui/button.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/multi_line_field.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kelza {

namespace {

constexpr int kComposerMaxLines = 5;

} // namespace

ChatComposer::ChatComposer(QWidget *parent)
    : QWidget(parent)
    , m_field(new MultiLineField(QString(), 1))
    , m_send(new ui::Button(ui::Button::Kind::Filled))
{
    setObjectName(QStringLiteral("chatComposer"));
    m_field->setObjectName(QStringLiteral("chatComposerField"));
    m_field->setHint(QStringLiteral("Écrivez votre message..."));
    m_field->setMaxLines(kComposerMaxLines);
    m_field->setMaxLength(text_limits::otherText);
    m_field->setReservesErrorSpace(false);
    m_send->setObjectName(QStringLiteral("chatSend"));
    m_send->setIconName(QStringLiteral("send"));
    m_send->setToolTip(QStringLiteral("Envoyer"));
    m_send->setAccessibleName(QStringLiteral("Envoyer"));
    // A click sends and leaves the keyboard in the field, for the next message.
    m_send->setFocusPolicy(Qt::TabFocus);
    connect(m_send, &QPushButton::clicked, this, &ChatComposer::sendRequested);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpacing::sm, AppSpacing::xs, AppSpacing::sm, AppSpacing::xs);
    row->setSpacing(AppSpacing::xs);
    row->addWidget(m_field, 1, Qt::AlignBottom);
    row->addWidget(m_send, 0, Qt::AlignBottom);
}

QString ChatComposer::text() const
{
    return m_field->text();
}

void ChatComposer::setText(const QString &text)
{
    m_field->setText(text);
}

void ChatComposer::setSending(bool sending)
{
    m_send->setBusy(sending);
}

void ChatComposer::paintEvent(QPaintEvent *)
{
    const ui::ThemeData &theme = ui::currentTheme();
    QPainter painter(this);
    painter.fillRect(rect(), theme.colorScheme.surface);
    painter.fillRect(QRect(0, 0, width(), 1), theme.divider.color);
}

} // namespace kelza
