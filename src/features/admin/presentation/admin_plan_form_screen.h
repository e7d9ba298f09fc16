#pragma once

#include "features/admin/application/plan_saving.h"
#include "features/admin/data/models/plan.h"
#include "features/admin/presentation/widgets/admin_scaffold.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/ui/screen_action.h"
#include "shared/widgets/image_picker.h"

#include <QList>

#include <optional>

namespace kelza {

class MultiLineField;
class PlanImagePreview;
class ProviderContainer;

namespace ui {
class AsyncView;
class Button;
class Form;
class Switch;
class TextField;
} // namespace ui

// Creates a subscription plan, or edits one: its name, price, description, active flag and
// picture. Opened with the plan, it starts filled; with its id alone, it waits for the plans
// list and fills itself once from the plan of that id (later changes of the list never
// overwrite what was typed). A save reads the plans list again and closes the page; a refusal
// keeps everything typed and picked. When the picture fails after the plan was saved, the form
// stays on that plan: saving again updates it and sends the picture, never creating it twice.
class AdminPlanFormScreen : public AdminScaffold
{
    Q_OBJECT

public:
    static inline const QString nameRequired = QStringLiteral("Le nom est requis.");
    static inline const QString invalidPrice = QStringLiteral("Entrez un prix valide.");
    // The picture: at most this wide, JPEG at this quality.
    static constexpr ui::ImagePickOptions pictureOptions{1600, 85};

    AdminPlanFormScreen(ProviderContainer &container, std::optional<qint64> id = std::nullopt,
                        std::optional<Plan> plan = std::nullopt, QWidget *parent = nullptr);

    bool isEdit() const { return m_isEdit; }
    bool isFilled() const { return m_filled; }
    // The plan a save updates: the edited one, or the one this form saved without its picture.
    const std::optional<Plan> &editedPlan() const { return m_edited; }
    bool isBusy() const;

    // Replaces the file dialog (tests).
    void setPicturePicker(ui::ImagePicker picker) { m_picker = std::move(picker); }
    // Asks for a picture; a chosen one is prepared (the form busy meanwhile) and shown.
    void pickPicture();
    const std::optional<ui::PickedImage> &pickedPicture() const { return m_picked; }

    ui::Form *form() const { return m_form; }
    ui::TextField *nameField() const { return m_name; }
    ui::TextField *priceField() const { return m_price; }
    MultiLineField *descriptionField() const { return m_description; }
    ui::Switch *activeSwitch() const { return m_active; }
    ui::Button *pictureButton() const { return m_pickButton; }
    ui::Button *submitButton() const { return m_submit; }
    PlanImagePreview *preview() const { return m_preview; }
    // What shows while the plan of the id is awaited: the spinner, or the list's error.
    ui::AsyncView *waitingView() const { return m_waiting; }

    // The message of the price field for `text`: none for a price, else "Entrez un prix valide.".
    static QString checkPrice(const QString &text);

private:
    QWidget *buildForm();
    void fill(const Plan &plan);
    void showPlans(const AsyncValue<QList<Plan>> &plans);
    void renderPreview();
    void setBusy(bool busy);
    void submit();
    void finish(const SavedPlan &saved, bool creating);
    static QCoro::Task<SavedPlan> save(ProviderContainer *container, std::optional<qint64> id, PlanDraft draft,
                                       std::optional<ui::PickedImage> picture);

    ProviderContainer &m_container;
    const bool m_isEdit;
    const std::optional<qint64> m_id;
    std::optional<Plan> m_edited;
    std::optional<ui::PickedImage> m_picked;
    ui::ImagePicker m_picker;
    bool m_filled = false;
    // The plan was created here and only its picture failed: a later save still says created.
    bool m_createdHere = false;
    ui::AsyncView *m_waiting;
    QWidget *m_card = nullptr;
    ui::Form *m_form = nullptr;
    PlanImagePreview *m_preview = nullptr;
    ui::Button *m_pickButton = nullptr;
    ui::TextField *m_name = nullptr;
    ui::TextField *m_price = nullptr;
    MultiLineField *m_description = nullptr;
    ui::Switch *m_active = nullptr;
    ui::Button *m_submit = nullptr;
    ProviderSubscription<AsyncValue<QList<Plan>>> m_plans;
    ui::ScreenAction m_save;
    ui::ScreenAction m_prepare;
};

} // namespace kelza
