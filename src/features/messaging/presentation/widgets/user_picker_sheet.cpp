/*
 * Searches users as the text changes and hands back the one pressed. The field's text goes to
 * search, which stores it in m_query and has the list query again; the list then asks its closure
 * for the provider of that text. A pressed row emits chosen, which choose turns into the sheet's
 * result, and the sheet's finished signal passes that result to the caller's callback.
 */
#include "features/messaging/presentation/widgets/user_picker_sheet.h"

#include "core/constants/app_theme.h"
#include "features/messaging/application/messaging_providers.h"
#include "platform/media/network_image_loader.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/card_view.h"
#include "platform/ui/label.h"
#include "platform/ui/pressable_row.h"
#include "platform/ui/record_list.h"
#include "platform/ui/search_field.h"
#include "platform/ui/see_through_scroll.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr qreal kPickerHeight = 0.7; // kit: allow the picker takes this part of the window
constexpr int kPickerSkeletonCount = 5;
constexpr int kPickerSkeletonHeight = 60; // kit: allow the height of a person row

} // namespace

UserPickerSheet::UserPickerSheet(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_search(new ui::SearchField({.mode = ui::SearchField::Mode::Live,
                                    .hint = QStringLiteral("Rechercher un utilisateur"),
                                    .clearButton = false}))
    , m_results(new ui::RecordList<MessageParticipant>([](const MessageParticipant &person) { return person.id; }))
{
    setObjectName(QStringLiteral("userPicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpacing::md, 0, AppSpacing::md, AppSpacing::md);
    column->setSpacing(AppSpacing::sm);
    m_search->setObjectName(QStringLiteral("userPickerSearch"));
    connect(m_search, &ui::SearchField::searched, this, &UserPickerSheet::search);
    column->addWidget(m_search);

    m_results->setObjectName(QStringLiteral("userPickerResults"));
    m_results->setSkeleton(kPickerSkeletonCount, kPickerSkeletonHeight, AppSpacing::sm);
    m_results->setEmptyState(QStringLiteral("person_search"), QStringLiteral("Aucun utilisateur"));
    m_results->setRetryOffered(false);
    ui::CardView *rows = m_results->showCards([this](const MessageParticipant &person) { return personRow(person); },
                                              ui::singleColumn());
    rows->setSpacing(AppSpacing::xxs);
    // The closure reads m_query when it is called rather than holding a copy of the text. With a
    // copy, a requery would ask for the first search again.
    m_results->watchQuery(container, [this] { return userSearchProvider(m_query); });
    // The stretch gives the results all the height the search field leaves.
    column->addWidget(ui::seeThroughScroll(m_results), 1);
}

void UserPickerSheet::choose(QWidget *context, ProviderContainer &container,
                             std::function<void(const MessageParticipant &)> onChosen)
{
    auto *content = new UserPickerSheet(container);
    ui::BottomSheet *sheet = ui::BottomSheet::open(context, content);
    // Both heights get the same fraction, so the sheet has a single height: 700 pixels in a window
    // of 1000.
    sheet->setHeights(kPickerHeight, kPickerHeight);
    // Focus is set once the content has been handed to the opened sheet, so the user can type
    // without clicking the field first.
    content->searchField()->lineEdit()->setFocus();
    connect(content, &UserPickerSheet::chosen, sheet,
            [sheet](const MessageParticipant &person) { sheet->done(QVariant::fromValue(person)); });
    // With `context` as the receiver, Qt drops the connection when that widget is destroyed, so
    // the callback can't run on behalf of a dead caller. A sheet closed without a choice has a
    // result that converts to no person, and the test then skips the callback.
    connect(sheet, &ui::BottomSheet::finished, context, [onChosen = std::move(onChosen)](const QVariant &result) {
        if (result.canConvert<MessageParticipant>())
            onChosen(result.value<MessageParticipant>());
    });
}

// A text equal to the current one starts no new search. The new text must be stored before
// requery, because the query closure reads it from m_query.
void UserPickerSheet::search(const QString &text)
{
    if (text == m_query)
        return;
    m_query = text;
    m_results->requery();
}

QWidget *UserPickerSheet::personRow(const MessageParticipant &person)
{
    auto *row = new ui::PressableRow;
    row->setObjectName(QStringLiteral("userPickerRow"));
    row->setProperty("userId", person.id);
    // The visible name belongs to a child label; setting it on the row as well lets assistive
    // tools announce the pressable element itself.
    row->setAccessibleName(person.fullName());
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(AppSpacing::xs, AppSpacing::xs, AppSpacing::xs, AppSpacing::xs);
    layout->setSpacing(AppSpacing::sm);
    layout->addWidget(new AppAvatar(m_imageLoader.get(), person.avatar, person.fullName(), AppAvatarSize::xxl));
    // A name too long for the row is cut short, so the row keeps to one line.
    auto *name = new ElidedLabel(person.fullName(), [](const ui::ThemeData &t) {
        return t.textTheme.titleSmall.withColor(t.colorScheme.onSurface);
    });
    name->setObjectName(QStringLiteral("userPickerName"));
    layout->addWidget(name, 1);
    row->setRowLayout(layout);
    // The whole person is copied into the lambda, since the reference is only sure to last for
    // this call. The receiver thus gets the full record without another lookup.
    connect(row, &QAbstractButton::clicked, this, [this, person] { Q_EMIT chosen(person); });
    return row;
}

} // namespace kelza
