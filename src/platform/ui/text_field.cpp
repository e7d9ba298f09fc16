#include "platform/ui/text_field.h"

#include "platform/ui/button.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <utility>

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
        m_keptPlace.reset();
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

bool TextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FocusOut: {
            // A menu or another window taking the focus for a moment keeps the field as it is.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                showStart();
            break;
        }
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            restorePlace();
            break;
        default:
            break;
        }
    }
    return InputDecorator::eventFilter(watched, event);
}

void TextField::showStart()
{
    if (!m_keptPlace)
        m_keptPlace = m_edit->cursorPosition();
    m_edit->home(false);
}

void TextField::restorePlace()
{
    if (const std::optional<int> place = std::exchange(m_keptPlace, std::nullopt))
        m_edit->setCursorPosition(*place);
}

QString TextField::text() const
{
    return m_edit->text();
}

void TextField::setText(const QString &text)
{
    m_edit->setText(text);
    if (!m_edit->hasFocus())
        showStart();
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
