#include "platform/ui/text_field.h"

#include "platform/ui/button.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace kelza::ui {

TextField::TextField(const QString &label, QWidget *parent)
    : InputDecorator(parent)
    , m_edit(new QLineEdit)
{
    m_edit->setProperty("kind", "field");
    m_edit->setFrame(false);
    m_edit->setFont(currentTheme().textTheme.bodyLarge.font());
    setContent(m_edit);
    setLabel(label);
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        followLength();
        refresh();
        Q_EMIT textChanged(text);
    });
    // The error was about the text before the user changed it (but a text still too long
    // keeps saying so).
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        setErrorText({});
        followLength();
    });
    connect(m_edit, &QLineEdit::returnPressed, this, &TextField::submitted);
}

QString TextField::text() const
{
    return m_edit->text();
}

void TextField::setText(const QString &text)
{
    m_edit->setText(text);
}

QString TextField::limitedText() const
{
    return m_edit->text();
}

bool TextField::hasValue() const
{
    return !m_edit->text().isEmpty();
}

void TextField::showHint(const QString &hint)
{
    m_edit->setPlaceholderText(hint);
}

PasswordField::PasswordField(const QString &label, QWidget *parent)
    : TextField(label, parent)
    , m_eye(Button::icon(QStringLiteral("visibility_off"), QStringLiteral("Afficher le mot de passe")))
{
    m_eye->setFocusPolicy(Qt::NoFocus);
    m_eye->setIconSize(QSize(AppIconSize::field, AppIconSize::field));
    setSuffixWidget(m_eye);
    setRevealed(false);
    connect(m_eye, &QPushButton::clicked, this, [this] { setRevealed(!isRevealed()); });
}

bool PasswordField::isRevealed() const
{
    return lineEdit()->echoMode() == QLineEdit::Normal;
}

void PasswordField::setRevealed(bool revealed)
{
    lineEdit()->setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
    // The eye shows the state of the text: crossed out while it is hidden.
    m_eye->setIconName(revealed ? QStringLiteral("visibility") : QStringLiteral("visibility_off"));
    const QString tip =
        revealed ? QStringLiteral("Masquer le mot de passe") : QStringLiteral("Afficher le mot de passe");
    m_eye->setToolTip(tip);
    m_eye->setAccessibleName(tip);
}

PickerField::PickerField(const QString &label, QWidget *parent)
    : TextField(label, parent)
{
    lineEdit()->setReadOnly(true);
    lineEdit()->setCursor(Qt::PointingHandCursor);
    setCursor(Qt::PointingHandCursor);
}

bool PickerField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            Q_EMIT pickRequested();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool opens = key->key() == Qt::Key_Space || key->key() == Qt::Key_F4 ||
                (key->key() == Qt::Key_Down && key->modifiers().testFlag(Qt::AltModifier));
            if (opens) {
                Q_EMIT pickRequested();
                return true;
            }
        }
    }
    return TextField::eventFilter(watched, event);
}

void PickerField::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT pickRequested();
    TextField::mouseReleaseEvent(event);
}

} // namespace kelza::ui
