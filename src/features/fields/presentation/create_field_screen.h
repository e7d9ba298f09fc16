#pragma once

#include "features/auth/application/auth_state.h"
#include "features/fields/application/field_saving.h"
#include "features/fields/data/models/field.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"
#include "shared/widgets/cover_button.h"

#include <optional>

namespace kelza {

class ManagerLine;
class ProviderContainer;

namespace ui {
class Button;
class CheckBox;
class Form;
class TextField;
} // namespace ui

// The form that registers a field, or edits the one it is given: its photo, name, place,
// latitude and longitude, the signed-in manager and the acceptance of the terms. A save made
// offline is queued and the page closes as after an online save. The photo goes once the field
// is saved with a server id; when it fails, the form stays open with the message and saving
// again updates that field (it is never created twice).
class CreateFieldScreen : public ui::Page
{
    Q_OBJECT

public:
    static inline const QString termsMessage = QStringLiteral("Veuillez accepter les conditions.");
    static inline const QString requiredMessage = QStringLiteral("Champ requis");
    static inline const QString invalidNumber = QStringLiteral("Nombre invalide");
    // The photo: at most this wide, JPEG at this quality.
    static constexpr ui::ImagePickOptions photoOptions{1600, 85};

    explicit CreateFieldScreen(ProviderContainer &container, std::optional<Field> field = std::nullopt,
                               QWidget *parent = nullptr);
    bool isEditing() const { return m_field.has_value(); }

    // Replaces the file dialog (tests).
    void setPhotoPicker(ui::ImagePicker picker) { m_photoArea->setPicker(std::move(picker)); }
    // Asks for a photo; a chosen one is prepared (the form busy meanwhile) and shown.
    void pickPhoto();
    bool isPreparingPhoto() const { return m_photoArea->isPreparing(); }
    const std::optional<ui::PickedImage> &pickedPhoto() const { return m_photoArea->picked(); }
    // The field the next save updates: the edited one, or the one this form saved.
    std::optional<qint64> savedId() const { return m_savedId; }

    // What a save sends, from the fields as they are.
    FieldValues values() const;

    // A coordinate's message: none for an empty (or blank) text or a real (a comma taken as
    // the point), else "Nombre invalide".
    static QString validateCoordinate(const QString &text);
    // The coordinate's text in its box: the shortest real ("5.0"), empty without one.
    static QString coordinateText(std::optional<double> coordinate);

    ui::Form *form() const { return m_form; }
    ui::TextField *nameField() const { return m_name; }
    ui::TextField *placeField() const { return m_place; }
    ui::TextField *latitudeField() const { return m_latitude; }
    ui::TextField *longitudeField() const { return m_longitude; }
    ui::CheckBox *termsBox() const { return m_terms; }
    ui::Button *submitButton() const { return m_submit; }

private:
    ui::ScreenActionView saveView();
    void renderManager();
    void setBusy(bool busy);
    void submit();
    void finish(const SavedField &saved);
    // Saves through saveField(), keeping the picked picture's file while it is sent.
    static QCoro::Task<SavedField> save(ProviderContainer *container, std::optional<qint64> id, FieldValues values,
                                        std::optional<ui::PickedImage> photo);

    ProviderContainer &m_container;
    std::optional<Field> m_field;
    std::optional<qint64> m_savedId;
    ProviderSubscription<AuthStatePtr> m_auth;
    ui::Form *m_form;
    ui::Button *m_submit;
    CoverButton *m_photoArea;
    ManagerLine *m_manager;
    ui::TextField *m_name = nullptr;
    ui::TextField *m_place = nullptr;
    ui::TextField *m_latitude = nullptr;
    ui::TextField *m_longitude = nullptr;
    ui::CheckBox *m_terms = nullptr;
    ui::ScreenAction m_save;
};

} // namespace kelza
