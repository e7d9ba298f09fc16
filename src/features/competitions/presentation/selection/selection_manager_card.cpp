/*
 * Builds the manager's card and the comparison value that goes with it. create() stacks a title, a
 * name row and two contact rows, and each contact row becomes a link only when it has text to
 * show. A click hands the row's address to the `open` callback, so the card itself decides nothing
 * about how an address is opened. What create() reads and what shownOf() copies must stay the same
 * set of fields.
 */
#include "features/competitions/presentation/selection/selection_manager_card.h"

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/info_row.h"
#include "shared/widgets/surface_card.h"
#include "shared/widgets/url_opener.h"

#include <QVBoxLayout>

namespace kelza::selection_manager_card {

namespace {

// The row of a contact: its text as a link to `url`, or "—" without one.
InfoRow *contactRow(const QString &icon, const QString &label, const std::optional<QString> &value, const QUrl &url,
                    const QString &name, const std::function<void(const QUrl &)> &open)
{
    // A missing value and an empty one are treated alike: the row gets no link and `url` is not
    // used.
    if (!value || value->isEmpty())
        return new InfoRow(icon, label);
    auto *link = new ui::Button(ui::Button::Kind::Link, *value);
    link->setObjectName(name);
    // The lambda holds its own copies of `open` and `url`, since both parameters are references
    // that end long before a click. With the link as context, the connection ends with it.
    QObject::connect(link, &QPushButton::clicked, link, [open, url] { open(url); });
    return new InfoRow(icon, label, std::nullopt, link);
}

} // namespace

TeamSelectionInfo shownOf(const TeamSelectionInfo &info)
{
    TeamSelectionInfo shown;
    shown.responsableName = info.responsableName;
    shown.responsableTelephone = info.responsableTelephone;
    shown.responsableEmail = info.responsableEmail;
    return shown;
}

QWidget *create(const TeamSelectionInfo &info, std::function<void(const QUrl &)> open)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ui::Label(QStringLiteral("Responsable"),
                                    [](const ui::ThemeData &t) { return t.textTheme.titleMedium.withWeight(700); }));
    column->addSpacing(AppSpacing::xs);
    column->addWidget(new InfoRow(QStringLiteral("person"), QStringLiteral("Nom"), info.responsableName));
    const std::optional<QString> &phone = info.responsableTelephone;
    const std::optional<QString> &mail = info.responsableEmail;
    // The address is built even without a number, from an empty string; contactRow() looks at
    // `phone` first and drops it in that case. The e-mail row works the same way.
    column->addWidget(contactRow(QStringLiteral("call"), QStringLiteral("Téléphone"), phone,
                                 telephoneUrl(phone.value_or(QString())), QStringLiteral("telephoneLink"), open));
    column->addWidget(contactRow(QStringLiteral("mail"), QStringLiteral("Email"), mail,
                                 mailUrl(mail.value_or(QString())), QStringLiteral("emailLink"), open));
    auto *card = new SurfaceCard(content);
    card->setObjectName(QStringLiteral("managerCard"));
    return card;
}

} // namespace kelza::selection_manager_card
