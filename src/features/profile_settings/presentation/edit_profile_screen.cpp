#include "features/profile_settings/presentation/edit_profile_screen.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "features/auth/application/auth_providers.h"
#include "features/players/application/players_providers.h"
#include "features/profile_settings/application/profile_settings_providers.h"
#include "features/profile_settings/data/profile_repository.h"
#include "platform/json/json_qt.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/date_time_pickers.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/image_picker.h"
#include "shared/widgets/multi_line_field.h"
#include "shared/widgets/surface_card.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <boost/json/object.hpp>

namespace kelza {

namespace {

constexpr int kProfileFormMaxWidth = AppBreakpoints::narrowPageMaxWidth;
constexpr int kEditProfileSkeletonCards = 3;
constexpr int kEditProfileSkeletonHeight = 160; // kit: allow the height the placeholders are given
constexpr int kCameraButtonSize = AppAvatarSize::lg;
constexpr int kPairBreakpoint = 460;
constexpr int kProfileAvatarSize = AppAvatarSize::profile;
const QString kUnsetText = QStringLiteral("—");

// The keys of the text fields, in the order of the form's text fields.
const char *const kTextKeys[] = {"nom",   "prenoms", "profession", "adresse",   "biographie", "citation",
                                 "ville", "pays",    "facebook",   "instagram", "twitter",    "linkedin"};
enum TextIndex {
    Nom,
    Prenoms,
    Profession,
    Adresse,
    Biographie,
    Citation,
    Ville,
    Pays,
    Facebook,
    Instagram,
    Twitter,
    Linkedin
};

// Two fields side by side when the pair has at least 460 of width, else one under the other.
class FieldPair : public QWidget
{
public:
    FieldPair(QWidget *first, QWidget *second)
        : m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
    {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(AppSpacing::sm);
        m_layout->addWidget(first, 1);
        m_layout->addWidget(second, 1);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        const auto direction = width() >= kPairBreakpoint ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (m_layout->direction() != direction)
            m_layout->setDirection(direction);
        QWidget::resizeEvent(event);
    }

private:
    QBoxLayout *m_layout;
};

QWidget *titledProfileCard(const QString &title, const QList<QWidget *> &rows)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    column->addWidget(new ui::Label(title, [](const ui::ThemeData &t) {
        return t.textTheme.titleMedium.withWeight(700).withColor(t.colorScheme.onSurface);
    }));
    for (QWidget *row : rows)
        column->addWidget(row);
    return new SurfaceCard(box);
}

QString fieldText(const ui::InputDecorator *field)
{
    if (const auto *line = qobject_cast<const ui::TextField *>(field))
        return line->text();
    return static_cast<const MultiLineField *>(field)->text();
}

void setFieldText(ui::InputDecorator *field, const QString &text)
{
    if (auto *line = qobject_cast<ui::TextField *>(field))
        line->setText(text);
    else
        static_cast<MultiLineField *>(field)->setText(text);
}

// Saves, then makes the answer the signed-in user and reloads the record, also when the page
// has gone meanwhile.
QCoro::Task<> saveProfile(std::shared_ptr<ProfileRepository> repository, std::shared_ptr<AuthNotifier> notifier,
                          ProviderContainer *container, qint64 userId, boost::json::object body)
{
    const AppUser user = co_await repository->updateProfile(userId, std::move(body));
    notifier->updateUser(user);
    container->invalidate(userDetailProvider(userId));
}

// Forwards a click on a read-only field to `onClick`.
class ClickFilter : public QObject
{
public:
    ClickFilter(QObject *parent, std::function<void()> onClick)
        : QObject(parent)
        , m_onClick(std::move(onClick))
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            m_onClick();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

EditProfileScreen::EditProfileScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_placeholder(new ui::AsyncView)
    , m_save(
          this,
          {.setBusy =
               [this](bool busy) {
                   if (m_submit)
                       m_submit->setBusy(busy);
               },
           .showError = [this](const QString &error) { showError(error); },
           .showFieldErrors = [this](const QString &message,
                                     const FieldErrors &errors) { showError(m_serverFields.show(message, errors)); }})
    , m_avatarUpload(this,
                     {.setBusy = [this](bool busy) { setPreparingAvatar(busy); },
                      .showError =
                          [this](const QString &error) {
                              if (m_error && !error.isEmpty()) {
                                  m_error->setText(error);
                                  m_error->setVisible(true);
                              }
                          }})
{
    setTitle(QStringLiteral("Modifier le profil"));
    setMaxWidth(kProfileFormMaxWidth);
    m_placeholder->setStandardStates(kEditProfileSkeletonCards, kEditProfileSkeletonHeight,
                                     [this] { m_container.invalidate(userDetailProvider(m_userId)); });
    addSection(m_placeholder);

    m_userId = currentUserId(container.read(authNotifierProvider));
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { renderAvatar(); });
    if (m_userId >= 0)
        m_detail =
            container.listen(this, userDetailProvider(m_userId), [this](const AsyncValue<PlayerUser> &) { render(); });
    askBeforeLeaving([this] { return m_changes.isChanged(); });
    render();
}

void EditProfileScreen::render()
{
    if (m_userId < 0) {
        m_placeholder->showEmpty();
        showPart(m_placeholder);
        return;
    }
    const AsyncValue<PlayerUser> detail = m_detail.read();
    if (const PlayerUser *user = detail.valueOrNull()) {
        if (!m_formPage)
            buildForm();
        const bool first = !m_seeded;
        seed(*user);
        showPart(m_formPage);
        if (first)
            static_cast<ui::TextField *>(m_texts[Prenoms])->lineEdit()->setFocus();
        return;
    }
    if (m_seeded) {
        // A later reload that failed keeps what the user typed.
        showPart(m_formPage);
        return;
    }
    if (detail.isLoading())
        m_placeholder->showLoading();
    else
        m_placeholder->showError(detail.error());
    showPart(m_placeholder);
}

void EditProfileScreen::showPart(QWidget *part)
{
    m_placeholder->setVisible(part == m_placeholder);
    if (m_formPage)
        m_formPage->setVisible(part == m_formPage);
}

void EditProfileScreen::buildForm()
{
    const QStringList labels{
        QStringLiteral("Nom de famille"), QStringLiteral("Prénom"),     QStringLiteral("Profession"),
        QStringLiteral("Emplacement"),    QStringLiteral("Biographie"), QStringLiteral("Citation"),
        QStringLiteral("Ville"),          QStringLiteral("Pays"),       QStringLiteral("Facebook"),
        QStringLiteral("Instagram"),      QStringLiteral("Twitter"),    QStringLiteral("LinkedIn")};
    for (int i = 0; i < labels.size(); ++i) {
        if (i == Biographie || i == Citation) {
            m_texts.append(new MultiLineField(labels.at(i), i == Biographie ? 3 : 2));
            continue;
        }
        auto *field = new ui::TextField(labels.at(i));
        connect(field, &ui::TextField::submitted, this, &EditProfileScreen::submit);
        m_texts.append(field);
    }
    for (int i = 0; i < m_texts.size(); ++i) {
        const int limit = i == Nom ? text_limits::name
            : i == Prenoms         ? text_limits::firstNames
                                   : text_limits::otherText;
        if (auto *line = qobject_cast<ui::TextField *>(m_texts[i]))
            line->setMaxLength(limit);
        else
            static_cast<MultiLineField *>(m_texts[i])->setMaxLength(limit);
        m_serverFields.add(QString::fromLatin1(kTextKeys[i]), m_texts[i]);
        m_changes.track([field = m_texts[i]] { return fieldText(field); });
    }
    m_email = new ui::TextField(QStringLiteral("Adresse e-mail"));
    m_telephone = new ui::TextField(QStringLiteral("Numéro de téléphone"));
    m_email->setEnabled(false);
    m_telephone->setEnabled(false);

    m_genreChoice = new ui::DropDown(QStringLiteral("Genre"));
    m_genreChoice->addItem(kUnsetText, QVariant());
    m_genreChoice->addItem(QStringLiteral("Masculin"), QStringLiteral("Masculin"));
    m_genreChoice->addItem(QStringLiteral("Féminin"), QStringLiteral("Féminin"));
    connect(m_genreChoice, &ui::DropDown::currentIndexChanged, this, [this](int) {
        const QVariant value = m_genreChoice->currentValue();
        m_genre = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
    });

    m_serverFields.add(QStringLiteral("genre"), m_genreChoice);
    m_changes.track([this] { return m_genre ? QVariant(*m_genre) : QVariant(); });
    m_changes.track([this] { return m_birth ? QVariant(*m_birth) : QVariant(); });

    m_birthField = new ui::TextField(QStringLiteral("Date de naissance"));
    m_serverFields.add(QStringLiteral("date_de_naissance"), m_birthField);
    m_birthField->lineEdit()->setReadOnly(true);
    m_birthField->setPrefixIconName(QStringLiteral("cake"));
    m_birthField->lineEdit()->installEventFilter(new ClickFilter(m_birthField, [this] { pickBirth(); }));
    setBirth(std::nullopt);

    auto *avatarBox = new QWidget;
    m_avatarSlot = new QVBoxLayout(avatarBox);
    m_avatarSlot->setContentsMargins(0, 0, 0, 0);
    m_avatarSlot->setAlignment(Qt::AlignHCenter);
    auto *avatarCard = new QWidget;
    auto *avatarColumn = new QVBoxLayout(avatarCard);
    avatarColumn->setContentsMargins(0, 0, 0, 0);
    avatarColumn->setSpacing(AppSpacing::xs);
    avatarColumn->addWidget(avatarBox, 0, Qt::AlignHCenter);
    auto *hint = new ui::Label(QStringLiteral("JPG ou PNG, pas plus de 5 Mo"), [](const ui::ThemeData &t) {
        return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant);
    });
    hint->setAlignment(Qt::AlignHCenter);
    avatarColumn->addWidget(hint);

    QWidget *personal = titledProfileCard(
        QStringLiteral("Informations personnelles"),
        {new FieldPair(m_texts[Prenoms], m_texts[Nom]), new FieldPair(m_texts[Profession], m_texts[Adresse]),
         new FieldPair(m_texts[Ville], m_texts[Pays]), new FieldPair(m_genreChoice, m_birthField), m_email, m_telephone,
         m_texts[Citation], m_texts[Biographie]});
    QWidget *social = titledProfileCard(
        QStringLiteral("Réseaux sociaux"),
        {new FieldPair(m_texts[Facebook], m_texts[Instagram]), new FieldPair(m_texts[Twitter], m_texts[Linkedin])});

    m_error = new ui::Label(
        QString(), [](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.error); });
    m_error->setWordWrap(true);
    m_error->setVisible(false);
    m_submit = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Enregistrer les modifications"));
    connect(m_submit, &QPushButton::clicked, this, &EditProfileScreen::submit);

    m_formPage = new QWidget;
    auto *form = new QVBoxLayout(m_formPage);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(AppSpacing::sm);
    form->addWidget(new SurfaceCard(avatarCard));
    form->addWidget(personal);
    form->addWidget(social);
    form->addWidget(m_error);
    form->addWidget(m_submit);
    addSection(m_formPage);
    renderAvatar();
}

void EditProfileScreen::renderAvatar()
{
    if (!m_avatarSlot)
        return;
    while (QLayoutItem *item = m_avatarSlot->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppUser *user = signedInUser(m_container.read(authNotifierProvider));
    if (!user)
        return;
    auto *avatar = new AppAvatar(m_container.read(networkImageLoaderProvider).get(), user->avatar, user->fullName(),
                                 kProfileAvatarSize);
    auto *camera = ui::Button::icon(QStringLiteral("photo_camera"), QStringLiteral("Changer la photo"), avatar);
    camera->setObjectName(QStringLiteral("avatarButton"));
    camera->setFixedSize(kCameraButtonSize, kCameraButtonSize);
    camera->move(kProfileAvatarSize - kCameraButtonSize, kProfileAvatarSize - kCameraButtonSize);
    // A small green disc on the avatar's lower right corner.
    camera->setColors({.background = [](const ui::ThemeData &t) { return t.colorScheme.primary; },
                       .foreground = [](const ui::ThemeData &t) { return t.colorScheme.onPrimary; }});
    connect(camera, &QPushButton::clicked, this, &EditProfileScreen::pickAvatar);
    camera->setBusy(m_preparingAvatar);
    m_avatarButton = camera;
    m_avatarSlot->addWidget(avatar);
    m_email->setText(user->email);
    m_telephone->setText(user->telephone);
}

void EditProfileScreen::seed(const PlayerUser &user)
{
    if (m_seeded)
        return;
    m_seeded = true;
    const std::optional<QString> values[] = {user.nom,        user.prenoms,   user.profession, user.adresse,
                                             user.biographie, user.citation,  user.ville,      user.pays,
                                             user.facebook,   user.instagram, user.twitter,    user.linkedin};
    for (int i = 0; i < m_texts.size(); ++i)
        setFieldText(m_texts[i], values[i].value_or(QString()));
    const bool known = user.genre == u"Masculin" || user.genre == u"Féminin";
    m_genreChoice->setCurrentValue(known ? QVariant(*user.genre) : QVariant());
    if (!known)
        m_genreChoice->setCurrentIndex(0);
    m_genre = known ? user.genre : std::nullopt;
    setBirth(storedBirthDate(user.dateDeNaissance));
    m_changes.markUnchanged();
}

std::optional<QDate> EditProfileScreen::storedBirthDate(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QDate date = QDate::fromString(text->left(10), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString EditProfileScreen::birthText() const
{
    return m_birth ? football_constants::formatDateFr(m_birth->toString(Qt::ISODate)) : kUnsetText;
}

void EditProfileScreen::setBirth(const std::optional<QDate> &date)
{
    m_birth = date;
    m_birthField->setText(birthText());
}

boost::json::object EditProfileScreen::requestBody() const
{
    boost::json::object body;
    auto text = [this](int index) { return json::toJsonString(fieldText(m_texts[index]).trimmed()); };
    for (int i = Nom; i <= Pays; ++i)
        body[kTextKeys[i]] = text(i);
    body["genre"] = json::toJsonValue(m_genre);
    body["date_de_naissance"] = json::toJsonValue(
        m_birth ? std::optional<QString>(m_birth->toString(QStringLiteral("yyyy-MM-dd"))) : std::nullopt);
    for (int i = Facebook; i <= Linkedin; ++i)
        body[kTextKeys[i]] = text(i);
    return body;
}

void EditProfileScreen::showError(const QString &error)
{
    if (!m_error)
        return;
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
}

void EditProfileScreen::submit()
{
    if (m_save.isRunning() || !m_seeded)
        return;
    // The server's messages were about the texts sent then.
    m_serverFields.clear();
    if (!ui::checkLengths(m_texts))
        return;
    m_save.run(saveProfile(m_container.read(profileRepositoryProvider),
                           m_container.read(authNotifierProvider.notifier()), &m_container, m_userId, requestBody()),
               [this] { Navigation(m_container).pop(); });
}

void EditProfileScreen::pickBirth()
{
    const QDate initial = m_birth.value_or(QDate(QDate::currentDate().year() - 20, 1, 1));
    ui::ScreenAction::detached(this, chooseBirth(this, initial));
}

QCoro::Task<> EditProfileScreen::chooseBirth(QPointer<EditProfileScreen> self, QDate initial)
{
    const std::optional<QDate> chosen = co_await ui::pickDate(self, initial, QDate(1930, 1, 1), QDate::currentDate(),
                                                              QStringLiteral("Date de naissance"));
    if (self && chosen)
        self->setBirth(*chosen);
}

void EditProfileScreen::pickAvatar()
{
    if (m_preparingAvatar)
        return;
    if (const std::optional<QString> path = ui::pickImage(this))
        uploadAvatarFrom(*path);
}

void EditProfileScreen::uploadAvatarFrom(const QString &sourcePath)
{
    m_avatarUpload.run(uploadAvatar(this, m_container.read(profileRepositoryProvider),
                                    m_container.read(authNotifierProvider.notifier()), &m_container, m_userId,
                                    sourcePath));
}

void EditProfileScreen::setPreparingAvatar(bool preparing)
{
    m_preparingAvatar = preparing;
    if (m_avatarButton)
        m_avatarButton->setBusy(preparing);
}

QCoro::Task<> EditProfileScreen::uploadAvatar(QPointer<EditProfileScreen> self,
                                              std::shared_ptr<ProfileRepository> repository,
                                              std::shared_ptr<AuthNotifier> notifier, ProviderContainer *container,
                                              qint64 userId, QString sourcePath)
{
    // The camera button is busy while the picture is prepared; the upload itself shows no
    // busy state: a save may run meanwhile, and each answer applies as it arrives. The
    // prepared copy goes with `avatar`, sent or not.
    const ui::PickedImage avatar = co_await ui::prepareImageInBackground(std::move(sourcePath));
    if (self)
        self->setPreparingAvatar(false);
    const AppUser user = co_await repository->uploadAvatar(userId, avatar.filePath());
    notifier->updateUser(user);
    container->invalidate(userDetailProvider(userId));
}

} // namespace kelza
