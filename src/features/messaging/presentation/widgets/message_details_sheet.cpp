/*
 * Turns one message into a column of icon, label and value rows. The values are read while the
 * sheet is built, so it doesn't follow later changes to the message. The returned widget has no
 * parent: the caller has to give it one or delete it.
 */
#include "features/messaging/presentation/widgets/message_details_sheet.h"

#include "core/constants/app_theme.h"
#include "platform/ui/label.h"
#include "shared/utils/social_utils.h"
#include "shared/widgets/info_row.h"

#include <QVBoxLayout>
#include <QWidget>

namespace kelza {

namespace {

// An absent person stays absent instead of becoming an empty text, which leaves it to InfoRow to
// present the missing value.
std::optional<QString> fullNameOf(const std::optional<MessageParticipant> &person)
{
    return person ? std::optional(person->fullName()) : std::nullopt;
}

} // namespace

QWidget *messageDetailsSheet(const Message &message)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("messageDetails"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(AppSpacing::lg, AppSpacing::xs, AppSpacing::lg, AppSpacing::xl);
    column->setSpacing(AppSpacing::sm);
    column->addWidget(new ui::Label(QStringLiteral("Détails du message"),
                                    [](const ui::ThemeData &t) { return t.textTheme.titleMedium; }));
    column->addWidget(new InfoRow(QStringLiteral("person"), QStringLiteral("De"), fullNameOf(message.sender)));
    column->addWidget(new InfoRow(QStringLiteral("person_outline"), QStringLiteral("À"), fullNameOf(message.receiver)));
    column->addWidget(new InfoRow(QStringLiteral("schedule"), QStringLiteral("Envoyé"),
                                  formatLongDate(message.createdAt.value_or(QString()))));
    // Only the value 1 counts as read; whatever else the field holds shows as "Non lu".
    column->addWidget(new InfoRow(QStringLiteral("mark_email_read"), QStringLiteral("Statut"),
                                  message.statut == 1 ? QStringLiteral("Lu") : QStringLiteral("Non lu")));
    return sheet;
}

} // namespace kelza
