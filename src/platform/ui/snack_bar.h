#pragma once

#include <QPointer>
#include <QWidget>

#include <chrono>

namespace kelza::ui {

// A short message at the bottom of the application window. It looks the same on every page
// and in both themes: the theme's bar colour (or its error colour) with an edge in the text's
// colour strong enough to stand out on a page as dark as the bar itself.
class SnackBar : public QWidget
{
    Q_OBJECT

public:
    SnackBar(const QString &message, bool error, QWidget *window);

    QString message() const { return m_message; }
    bool isError() const { return m_error; }
    // The colours it is painted with.
    QColor background() const;
    QColor foreground() const;
    // The colour of its edge.
    QColor edge() const;
    // Places the bar at the bottom of its window.
    void place();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect(int width) const;

    QString m_message;
    bool m_error;
};

// Owns the snack bar of one application window: one bar at a time, kept in place when
// the window resizes. It lives on the top-level window, so a bar outlives the page
// (or the dialog) that asked for it.
class SnackBarHost : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDefaultDuration{4000};

    // The host of the application window holding `context` (created on first use).
    static SnackBarHost *of(QWidget *context);

    // Hides the bar shown, then shows `message`; an error bar has the error background.
    SnackBar *show(const QString &message, bool error, std::chrono::milliseconds duration);
    void hideCurrent();
    SnackBar *current() const { return m_current; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SnackBarHost(QWidget *window);

    QWidget *m_window;
    QPointer<SnackBar> m_current;
};

// Shows a snack bar in the window of `context`, replacing the one shown.
SnackBar *showSnack(QWidget *context, const QString &message, bool error = false,
                    std::chrono::milliseconds duration = SnackBarHost::kDefaultDuration);

} // namespace kelza::ui
