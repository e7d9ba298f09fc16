#include "features/fields/presentation/create_field_screen.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "features/auth/application/auth_providers.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/text_field.h"
#include "shared/utils/real_text.h"
#include "shared/widgets/cover_button.h"
#include "shared/widgets/hero_header.h"
#include "shared/widgets/manager_line.h"
#include "shared/widgets/surface_card.h"

namespace kelza {

namespace {

constexpr int kPhotoHeight = 180; // kit: allow the picture band of the field form
constexpr int kFieldHeroIcon = 36;
const QString kFieldSaveError = QStringLiteral("Une erreur est survenue.");

QString requiredFieldText(const QString &text)
{
    return text.trimmed().isEmpty() ? CreateFieldScreen::requiredMessage : QString();
}

std::optional<QString> trimmedFieldText(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

ui::TextField *coordinateField(const QString &label, const QString &name, std::optional<double> value)
{
    auto *field = new ui::TextField(label);
    field->setObjectName(name);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setText(CreateFieldScreen::coordinateText(value));
    return field;
}

} // namespace

CreateFieldScreen::CreateFieldScreen(ProviderContainer &container, std::optional<Field> field, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_field(std::move(field))
    , m_form(new ui::Form)
    , m_submit(new ui::Button(ui::Button::Kind::Filled))
    , m_photoArea(new CoverButton(
          container.read(networkImageLoaderProvider).get(), kPhotoHeight,
          {QStringLiteral("Photo du terrain"), QStringLiteral("Téléchargez une photo"), QStringLiteral("uploadPhoto")},
          photoOptions,
          {.setBusy = [this](bool busy) { m_form->setBusy(busy); },
           .showError = [this](const QString &error) { m_form->setError(error); }},
          m_field ? m_field->photo : std::nullopt))
    , m_manager(new ManagerLine(container.read(networkImageLoaderProvider).get()))
    , m_save(this, saveView())
{
    const QString title = isEditing() ? QStringLiteral("Modifier le stade") : QStringLiteral("Ajouter un stade");
    setTitle(title);
    if (m_field)
        m_savedId = m_field->id;

    m_photoArea->setObjectName(QStringLiteral("fieldPhoto"));
    connect(m_photoArea, &QAbstractButton::clicked, this, &CreateFieldScreen::pickPhoto);
    m_form->addRow(m_photoArea);

    m_name = new ui::TextField(QStringLiteral("Nom du terrain/stade"));
    m_name->setObjectName(QStringLiteral("fieldName"));
    m_name->setMaxLength(text_limits::otherText);
    m_form->addField(m_name, &requiredFieldText);
    m_form->setServerField(QStringLiteral("nom_terrain"), m_name);
    m_place = new ui::TextField(QStringLiteral("Lieu du terrain/stade"));
    m_place->setObjectName(QStringLiteral("fieldPlace"));
    m_place->setMaxLength(text_limits::place);
    m_form->addField(m_place, &requiredFieldText);
    m_form->setServerField(QStringLiteral("lieu"), m_place);
    m_latitude = coordinateField(QStringLiteral("Latitude"), QStringLiteral("fieldLatitude"),
                                 m_field ? m_field->latitude : std::nullopt);
    m_longitude = coordinateField(QStringLiteral("Longitude"), QStringLiteral("fieldLongitude"),
                                  m_field ? m_field->longitude : std::nullopt);
    m_form->addFieldRow({m_latitude, m_longitude}, {&validateCoordinate, &validateCoordinate});
    m_form->setServerField(QStringLiteral("latitude"), m_latitude);
    m_form->setServerField(QStringLiteral("longitude"), m_longitude);
    m_form->addRow(m_manager);

    m_terms = new ui::CheckBox(QStringLiteral("J'accepte les conditions d'utilisation"));
    m_terms->setObjectName(QStringLiteral("acceptTerms"));
    m_terms->setChecked(isEditing());
    m_form->addRow(m_terms);
    // Once the terms are accepted, the message asking for them is out of date.
    connect(m_terms, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked && m_form->error() == termsMessage)
            m_form->setError({});
    });

    m_submit->setObjectName(QStringLiteral("submitField"));
    setBusy(false);
    m_form->setSubmitButton(m_submit);
    connect(m_form, &ui::Form::submitted, this, &CreateFieldScreen::submit);

    if (m_field) {
        m_name->setText(m_field->nomTerrain);
        m_place->setText(m_field->lieu.value_or(QString()));
    }

    auto *icon =
        new ui::GlyphIcon(QStringLiteral("stadium"), kFieldHeroIcon,
                          [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.brand.onGradient; });
    setMaxWidth(AppBreakpoints::narrowPageMaxWidth);
    addSection(new HeroHeader(title, QStringLiteral("Remplissez les informations du stade."), icon), AppSpacing::lg);
    addSection(new SurfaceCard(m_form, QMargins(AppSpacing::lg, AppSpacing::lg, AppSpacing::lg, AppSpacing::lg)));

    m_form->trackValue([this] { return m_photoArea->pickedFile().value_or(QString()); });
    m_form->trackValue([this] { return m_terms->isChecked(); });
    askBeforeLeaving([this] { return m_form->isChanged(); });

    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { renderManager(); });
    renderManager();
}

QString CreateFieldScreen::validateCoordinate(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    return field::readTypedReal(text) ? QString() : invalidNumber;
}

QString CreateFieldScreen::coordinateText(std::optional<double> coordinate)
{
    return coordinate ? shortestRealText(*coordinate) : QString();
}

ui::ScreenActionView CreateFieldScreen::saveView()
{
    // The form's view, with the button's text while saving.
    ui::ScreenActionView view = m_form->actionView();
    view.setBusy = [this](bool busy) { setBusy(busy); };
    return view;
}

void CreateFieldScreen::renderManager()
{
    const AppUser *user = signedInUser(m_auth.read());
    m_manager->showUser(user ? user->avatar : std::nullopt, user ? user->fullName() : QString());
}

void CreateFieldScreen::setBusy(bool busy)
{
    m_form->setBusy(busy);
    m_submit->setText(busy              ? QStringLiteral("Enregistrement…")
                          : isEditing() ? QStringLiteral("ENREGISTRER")
                                        : QStringLiteral("ENREGISTRER LE STADE"));
}

void CreateFieldScreen::pickPhoto()
{
    if (!m_save.isRunning())
        m_photoArea->pick();
}

FieldValues CreateFieldScreen::values() const
{
    return {m_name->text().trimmed(), trimmedFieldText(m_place->text()), field::readTypedReal(m_latitude->text()),
            field::readTypedReal(m_longitude->text())};
}

void CreateFieldScreen::submit()
{
    if (m_save.isRunning() || m_photoArea->isPreparing())
        return;
    if (!m_terms->isChecked()) {
        m_form->setError(termsMessage);
        return;
    }
    m_save.run(save(&m_container, m_savedId, values(), m_photoArea->picked()),
               [this](SavedField saved) { finish(saved); });
}

QCoro::Task<SavedField> CreateFieldScreen::save(ProviderContainer *container, std::optional<qint64> id,
                                                FieldValues values, std::optional<ui::PickedImage> photo)
{
    std::optional<QString> photoFile;
    if (photo)
        photoFile = photo->filePath();
    co_return co_await saveField(container, id, std::move(values), std::move(photoFile));
}

void CreateFieldScreen::finish(const SavedField &saved)
{
    // From now on a save updates this field, whatever became of the photo.
    if (saved.field.id > 0)
        m_savedId = saved.field.id;
    if (saved.photoFailure) {
        m_form->setError(ui::expectedFailureMessage(saved.photoFailure).value_or(kFieldSaveError));
        return;
    }
    Navigation(m_container).pop(saved.field);
}

} // namespace kelza
