#pragma once

#include <QString>
#include <QWidget>

namespace kelza {

// A label with a percentage at its right ("progressPercent") over a thin bar
// ("progressBar") filled to `share`, held within 0..1.
class ProgressLine : public QWidget
{
    Q_OBJECT

public:
    ProgressLine(const QString &label, const QString &percent, double share, QWidget *parent = nullptr);
};

} // namespace kelza
