#include "features/messaging/presentation/create_conversation_screen.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "features/messaging/application/messaging_providers.h"
#include "features/messaging/data/conversations_repository.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/segmented_choice.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/multi_line_field.h"
#include "shared/widgets/surface_card.h"

namespace kelza {

namespace {

constexpr int kGroupFormWidth = 520; // kit: allow the group form's column
constexpr int kDescriptionLines = 3;
constexpr int kDescriptionMaxLines = 6;
const QString kConditionsMessage = QStringLiteral("Acceptez les conditions de création de groupe de conversation.");

QString requiredSubject(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("Champ requis") : QString();
}

// Creates the group, or saves the one edited.
QCoro::Task<> saveGroup(std::shared_ptr<ConversationsRepository> repository, std::optional<qint64> editedId,
                        QString subject, QString description, QString type)
{
    if (editedId) {
        co_await repository->updateGroup(*editedId, subject, description, type);
    } else {
        auto created = repository->create(subject, description, type);
        co_await std::move(created);
    }
}

ui::Label *heading(const QString &text, ui::TextStylePicker style)
{
    auto *label = new ui::Label(text, std::move(style));
    label->setWordWrap(true);
    return label;
}

} // namespace

CreateConversationScreen::CreateConversationScreen(ProviderContainer &container, std::optional<Conversation> group,
                                                   QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_group(std::move(group))
    , m_repository(container.read(conversationsRepositoryProvider))
    , m_form(new ui::Form)
    , m_visibility(new ui::SegmentedChoice)
    , m_subject(new ui::TextField(QStringLiteral("Sujet de la conversation")))
    , m_description(new MultiLineField(QStringLiteral("Description du groupe"), kDescriptionLines))
    , m_accepted(
          new ui::CheckBox(QStringLiteral("J'ai lu et j'accepte les conditions de création de groupe de conversation")))
    , m_save(this, m_form->actionView())
{
    setTitle(isEditing() ? QStringLiteral("Mettre à jour le groupe") : QStringLiteral("Créer un groupe"));
    setMaxWidth(kGroupFormWidth);
    addSection(heading(QStringLiteral("Créer ou mettre à jour votre groupe de discussion"),
                       [](const ui::ThemeData &t) { return t.textTheme.titleLarge; }),
               AppSpacing::xs);
    addSection(heading(QStringLiteral("Remplissez les informations de votre groupe de discussion."),
                       [](const ui::ThemeData &t) {
                           return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant);
                       }),
               AppSpacing::lg);

    m_form->addRow(
        heading(QStringLiteral("Visibilité du groupe"), [](const ui::ThemeData &t) { return t.textTheme.titleSmall; }));
    m_visibility->setObjectName(QStringLiteral("groupVisibility"));
    m_visibility->addSegment(QStringLiteral("Privé"), false, QStringLiteral("lock"));
    m_visibility->addSegment(QStringLiteral("Public"), true, QStringLiteral("public"));
    m_visibility->setSelectedValue(m_group ? m_group->isPublic() : true);
    m_form->addRow(m_visibility);

    m_subject->setObjectName(QStringLiteral("groupSubjectField"));
    m_subject->setPrefixIconName(QStringLiteral("forum"));
    m_subject->setMaxLength(text_limits::otherText);
    m_form->addField(m_subject, &requiredSubject);
    m_form->setServerField(QStringLiteral("sujet"), m_subject);
    m_description->setObjectName(QStringLiteral("groupDescriptionField"));
    m_description->setMaxLines(kDescriptionMaxLines);
    m_description->setMaxLength(text_limits::otherText);
    m_form->addCheckedInput(m_description, [] { return QString(); });
    m_form->setServerField(QStringLiteral("description"), m_description);
    m_accepted->setObjectName(QStringLiteral("acceptConditions"));
    m_accepted->setChecked(isEditing());
    m_form->addRow(m_accepted);
    // Once the conditions are accepted, the message asking for them is out of date.
    connect(m_accepted, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked && m_form->error() == kConditionsMessage)
            m_form->setError({});
    });
    auto *submit = new ui::Button(ui::Button::Kind::Filled,
                                  isEditing() ? QStringLiteral("ENREGISTRER") : QStringLiteral("CRÉER LE GROUPE"));
    submit->setObjectName(QStringLiteral("submitGroup"));
    submit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_form->setSubmitButton(submit);
    connect(m_form, &ui::Form::submitted, this, &CreateConversationScreen::submit);

    if (m_group) {
        m_subject->setText(m_group->sujet.value_or(QString()));
        m_description->setText(m_group->description.value_or(QString()));
    }
    m_form->trackValue([this] { return m_visibility->selectedValue(); });
    m_form->trackValue([this] { return m_accepted->isChecked(); });
    addSection(new SurfaceCard(m_form, QMargins(AppSpacing::lg, AppSpacing::lg, AppSpacing::lg, AppSpacing::lg)));
    askBeforeLeaving([this] { return m_form->isChanged(); });
}

void CreateConversationScreen::submit()
{
    if (m_save.isRunning())
        return;
    if (!m_accepted->isChecked()) {
        m_form->setError(kConditionsMessage);
        return;
    }
    const QString type = m_visibility->selectedValue().toBool() ? QStringLiteral("public") : QStringLiteral("prive");
    const std::optional<qint64> editedId = m_group ? std::optional<qint64>(m_group->id) : std::nullopt;
    m_save.run(saveGroup(m_repository, editedId, m_subject->text().trimmed(), m_description->text().trimmed(), type),
               [this, editedId] {
                   if (editedId)
                       m_container.invalidate(conversationDetailProvider(*editedId));
                   m_container.invalidate(myConversationsProvider);
                   m_container.invalidate(groupDirectoryProvider);
                   Navigation(m_container).pop();
               });
}

} // namespace kelza
