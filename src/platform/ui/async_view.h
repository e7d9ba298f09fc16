#pragma once

#include "platform/providers/async_value.h"

#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QStackedLayout;

namespace kelza::ui {

// Shows one of the four faces of a provider's value: placeholders while it loads, an
// error view when it failed, the data view, or the empty view when there is nothing to
// show. A value reloading with its previous data keeps showing the data.
class AsyncView : public QWidget
{
    Q_OBJECT

public:
    enum class Face { Loading, Error, Data, Empty };
    // Builds the error view for an error (the view is replaced at every new error).
    using ErrorFactory = std::function<QWidget *(std::exception_ptr error)>;

    explicit AsyncView(QWidget *parent = nullptr);

    // The view takes ownership of the widgets it is given.
    void setPlaceholder(QWidget *placeholder);
    void setErrorFactory(ErrorFactory factory);
    void setDataView(QWidget *data);
    void setEmptyView(QWidget *empty);
    // The kit's faces of a page's provider: `count` skeleton placeholders `height` high while
    // it loads, and the error panel whose "Réessayer" runs `retry` (no button without one).
    void setStandardStates(int count, int height, std::function<void()> retry);
    // The same with a placeholder of the page's own shapes (the boxes of a dashboard).
    void setStandardStates(QWidget *placeholder, std::function<void()> retry);
    // The kit's empty panel as the empty view, with `action` (a button) under its texts when
    // given; gives the panel.
    QWidget *setEmptyState(const QString &icon, const QString &title, const std::optional<QString> &message = {},
                           QWidget *action = nullptr);

    Face face() const { return m_face; }
    QWidget *currentView() const;

    void showLoading();
    void showError(std::exception_ptr error);
    void showData();
    void showEmpty();

    // Shows `value`: `render` fills the data view with the data unless `isEmpty` says
    // there is nothing to show.
    template<typename T, typename Render, typename IsEmpty>
    void showValue(const AsyncValue<T> &value, Render &&render, IsEmpty &&isEmpty)
    {
        if (value.hasValue()) {
            if (isEmpty(value.value())) {
                showEmpty();
            } else {
                render(value.value());
                showData();
            }
        } else if (value.hasError()) {
            showError(value.error());
        } else {
            showLoading();
        }
    }

private:
    void replace(QWidget *&slot, QWidget *widget);
    void showView(Face face, QWidget *view);

    QStackedLayout *m_stack;
    QWidget *m_placeholder = nullptr;
    QWidget *m_error = nullptr;
    QWidget *m_data = nullptr;
    QWidget *m_empty = nullptr;
    ErrorFactory m_errorFactory;
    Face m_face = Face::Loading;
};

} // namespace kelza::ui
