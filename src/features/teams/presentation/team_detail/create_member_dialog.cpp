/*
 * Creates a member from a validated form, in two phases told apart by m_pendingUserId. At first
 * save() sends the form, and success stores the password and accepts the dialog. If the account
 * exists but the addition failed, keepPendingAccount() locks the form and swaps the save button
 * for a retry that repeats the addition alone. save() refuses to run once the pending id is set,
 * retryAddition() until it is. showCreateMemberDialog() reads the password when the dialog
 * finishes and shows it in a second one.
 */
#include "features/teams/presentation/team_detail/create_member_dialog.h"

#include "core/constants/text_limits.h"
#include "features/teams/application/member_creation.h"
#include "features/teams/application/teams_providers.h"
#include "platform/ui/change_tracker.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/tokens.h"
#include "shared/utils/football_constants.h"
#include "shared/utils/telephone_number.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace kelza {

namespace {

const QString kMemberRequired = QStringLiteral("Requis");
const QString kDefaultCategory = QStringLiteral("Senior");
const QString kMemberPost = QStringLiteral("Joueur");

// Finishes without doing anything: confirmThenRun() takes a coroutine, and leaving the dialog
// needs nothing loaded.
QCoro::Task<> noMemberToLoad()
{
    co_return;
}

// Returns the error to show, or an empty text when valid. Blanks alone count as missing, in line
// with the trimming in save().
QString requiredMemberText(const QString &text)
{
    return text.trimmed().isEmpty() ? kMemberRequired : QString();
}

QLabel *passwordLabel(const QString &password, QWidget *parent)
{
    auto *label = new ui::Label(
        password,
        [](const ui::ThemeData &t) {
            ui::TextStyle style = t.textTheme.headlineSmall.withWeight(700);
            style.letterSpacing = 1.5;
            return style;
        },
        parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

} // namespace

// m_close, m_retry and m_save get their buttons only at the end of the body, so setBusy(), and
// with it m_action, must not run before the constructor is done.
CreateMemberDialog::CreateMemberDialog(std::shared_ptr<TeamsRepository> repository, qint64 teamId, QWidget *parent)
    : ui::ModalDialog(parent, QStringLiteral("Inscrire un membre"))
    , m_repository(std::move(repository))
    , m_teamId(teamId)
    , m_form(new ui::Form)
    , m_prenoms(new ui::TextField(QStringLiteral("Prénom")))
    , m_nom(new ui::TextField(QStringLiteral("Nom de famille")))
    , m_email(new ui::TextField(QStringLiteral("Adresse e-mail")))
    , m_telephone(new ui::TextField(QStringLiteral("Numéro de téléphone")))
    , m_categorie(new ui::DropDown(QStringLiteral("Catégorie")))
    , m_pendingPanel(new QWidget)
    , m_pendingPassword(nullptr)
    , m_action(this,
               {.setBusy = [this](bool busy) { setBusy(busy); },
                .showError = [this](const QString &error) { m_form->setError(error); },
                .showFieldErrors = [this](const QString &message,
                                          const FieldErrors &errors) { m_form->showServerErrors(message, errors); }})
    , m_leave(this, {})
{
    setFixedWidth(AppBreakpoints::formMaxWidth);
    m_prenoms->setMaxLength(text_limits::firstNames);
    m_nom->setMaxLength(text_limits::name);
    m_email->setMaxLength(text_limits::email);
    m_telephone->setMaxLength(text_limits::telephone);
    m_form->addField(m_prenoms, &requiredMemberText);
    m_form->addField(m_nom, &requiredMemberText);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // Only an "@" is required here: "a@" passes, "abc" fails. Errors the server reports for
    // "email" land on the same field through the mapping below.
    m_form->addField(m_email, [](const QString &text) {
        return text.contains(QLatin1Char('@')) ? QString() : QStringLiteral("E-mail invalide");
    });
    m_telephone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Blank text is tested first, so that an empty field reads as required rather than as an
    // invalid number.
    m_form->addField(m_telephone, [](const QString &text) {
        if (text.trimmed().isEmpty())
            return kMemberRequired;
        return isValidTelephone(text) ? QString() : invalidTelephoneMessage;
    });
    m_form->setServerField(QStringLiteral("prenoms"), m_prenoms);
    m_form->setServerField(QStringLiteral("nom"), m_nom);
    m_form->setServerField(QStringLiteral("email"), m_email);
    m_form->setServerField(QStringLiteral("telephone"), m_telephone);
    for (const QString &category : football_constants::ageCategories())
        m_categorie->addItem(category, category);
    m_categorie->setCurrentValue(kDefaultCategory);
    m_form->addRow(m_categorie);
    // The drop-down is added as a plain row, not as a field, so its value is tracked separately to
    // count in isChanged(), on which done() relies.
    m_form->trackValue([this] { return m_categorie->currentValue(); });

    // Shown once the account exists without being in the team.
    auto *pendingLayout = new QVBoxLayout(m_pendingPanel);
    pendingLayout->setContentsMargins(0, 0, 0, 0);
    auto *pendingText = new ui::Label(
        QStringLiteral("Le compte a été créé mais le membre n'a pas été ajouté à l'équipe. Communiquez-lui ce mot de "
                       "passe temporaire :"),
        [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
    pendingText->setWordWrap(true);
    pendingLayout->addWidget(pendingText);
    // Starts empty; keepPendingAccount() fills it in.
    m_pendingPassword = passwordLabel(QString(), m_pendingPanel);
    m_pendingPassword->setObjectName(QStringLiteral("pendingPassword"));
    pendingLayout->addWidget(m_pendingPassword);
    m_pendingPanel->hide();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_form);
    column->addWidget(m_pendingPanel);
    setContent(content);

    m_close = addAction(QStringLiteral("Fermer"), ui::Button::Kind::Text, QDialog::Rejected);
    m_retry = addCustomAction(QStringLiteral("Réessayer l'ajout"), ui::Button::Kind::Filled);
    m_retry->hide();
    m_save = addCustomAction(QStringLiteral("Enregistrer"), ui::Button::Kind::Filled);
    // The button submits the form rather than calling save(), so the validators come first. The
    // retry is connected directly, because its fields are locked by then.
    connect(m_save, &QPushButton::clicked, m_form, &ui::Form::submit);
    connect(m_form, &ui::Form::submitted, this, &CreateMemberDialog::save);
    connect(m_retry, &QPushButton::clicked, this, &CreateMemberDialog::retryAddition);
}

// Accepting and rejecting both end here. The question comes only for a rejection with a changed
// form, no pending account and no running action; every other case goes straight to the base
// class.
void CreateMemberDialog::done(int result)
{
    // Once the account exists nothing typed is lost: its password is shown.
    if (result != QDialog::Rejected || m_pendingUserId || !m_form->isChanged() || m_action.isRunning()) {
        ui::ModalDialog::done(result);
        return;
    }
    // The callback calls the base done(): calling this one would find the form still changed and
    // ask again.
    m_leave.confirmThenRun(ui::discardChangesQuestion(), &noMemberToLoad,
                           [this] { ui::ModalDialog::done(QDialog::Rejected); });
}

void CreateMemberDialog::setBusy(bool busy)
{
    m_form->setBusy(busy);
    m_save->setBusy(busy);
    m_retry->setBusy(busy);
    m_close->setEnabled(!busy);
}

void CreateMemberDialog::save()
{
    // A second run would send the same member twice; with a pending account it would register
    // another one where only the addition is left to do.
    if (m_action.isRunning() || m_pendingUserId)
        return;
    NewMember member{m_nom->text().trimmed(), m_prenoms->text().trimmed(), m_email->text().trimmed(),
                     m_telephone->text().trimmed(), m_categorie->currentValue().toString()};
    // The callback is handed to the creation itself, not to m_action, so it checks through a
    // QPointer that the dialog still exists before touching it.
    KeepAccount keep = [self = QPointer(this)](qint64 userId, const QString &password) {
        if (self)
            self->keepPendingAccount(userId, password);
    };
    m_action.run(createMemberKeepingAccount(m_repository, m_teamId, std::move(member), std::move(keep)),
                 [this](QString password) { succeed(password); });
}

void CreateMemberDialog::keepPendingAccount(qint64 userId, const QString &password)
{
    m_pendingUserId = userId;
    // Kept for retryAddition(), which passes it to succeed(). From here password() is no longer
    // empty although the member is not in the team, so callers must check the dialog's result too.
    m_password = password;
    m_pendingPassword->setText(password);
    m_pendingPanel->show();
    // The account is registered with these values, so they may no longer be edited. The category
    // is frozen as well, because the retry reads it again and has to send the same one.
    for (ui::TextField *field : m_form->fields())
        ui::Form::setLocked(field, true);
    m_categorie->setEnabled(false);
    m_save->hide();
    m_retry->show();
}

void CreateMemberDialog::retryAddition()
{
    if (m_action.isRunning() || !m_pendingUserId)
        return;
    const std::optional<QString> categorie = m_categorie->currentValue().toString();
    m_action.run(m_repository->addMember(m_teamId, *m_pendingUserId, categorie, kMemberPost),
                 [this] { succeed(m_password); });
}

void CreateMemberDialog::succeed(const QString &password)
{
    // Stored before accept(), which emits finished(): the handler in showCreateMemberDialog()
    // reads password() at that moment.
    m_password = password;
    accept();
}

ui::ModalDialog *showMemberPasswordDialog(QWidget *context, const QString &password)
{
    auto *dialog = new ui::ModalDialog(context, QStringLiteral("Inscription réussie"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("memberPasswordDialog"));
    dialog->setMessage(
        QStringLiteral("Le membre a été ajouté avec succès. Communiquez-lui ce mot de passe temporaire :"));
    QLabel *label = passwordLabel(password, dialog);
    label->setObjectName(QStringLiteral("temporaryPassword"));
    dialog->setContent(label);
    dialog->addAction(QStringLiteral("OK"), ui::Button::Kind::Filled, QDialog::Accepted);
    // open() returns at once and the dialog deletes itself when closed, so the returned pointer is
    // good only until then.
    dialog->open();
    return dialog;
}

CreateMemberDialog *showCreateMemberDialog(QWidget *context, ProviderContainer &container, const Team &team)
{
    auto *dialog = new CreateMemberDialog(container.read(teamsRepositoryProvider), team.id, context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The handler runs after this function has returned, when `team` may be gone, so it takes a
    // copy of the id. The container is held by address and must outlive `context`, whose
    // destruction ends the connection.
    const qint64 teamId = team.id;
    QObject::connect(dialog, &QDialog::finished, context, [context, dialog, teamId, container = &container](int) {
        const QString password = dialog->password();
        // Both tests count: closing with a pending account leaves a password but a rejected
        // result, and then nothing is refreshed or shown.
        if (dialog->result() != QDialog::Accepted || password.isEmpty())
            return;
        container->invalidate(teamDetailProvider(teamId));
        container->invalidate(teamMembersProvider(teamId));
        showMemberPasswordDialog(context, password);
    });
    dialog->open();
    return dialog;
}

} // namespace kelza
