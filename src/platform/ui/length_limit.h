#pragma once

#include <QString>

#include <functional>

namespace kelza::ui {

// The longest text an input takes, and what the input says of a text near it or past it.
// Nothing typed or pasted is ever cut: a text past the limit stays as it is, says by how much
// it is too long, and is refused when the user sends it.
class LengthLimit
{
public:
    // How long a text counts (what it becomes once sent, say).
    using LengthOf = std::function<qsizetype(const QString &text)>;

    // No limit.
    LengthLimit() = default;
    // At most `most` characters (UTF-16 code units, as the server counts them), or as
    // `lengthOf` counts them.
    explicit LengthLimit(qsizetype most, LengthOf lengthOf = {});

    bool isSet() const { return m_most >= 0; }
    qsizetype most() const { return m_most; }
    qsizetype lengthOf(const QString &text) const;

    // How many characters are left, once the text has used nine tenths of the limit
    // ("12 caractères restants"); empty before that, and past the limit.
    QString counterText(qsizetype length) const;
    // Why a text past the limit is refused, with its excess ("1 000 caractères maximum : 12 de
    // trop"); empty for a text within the limit.
    QString excessText(qsizetype length) const;

private:
    qsizetype m_most = -1;
    LengthOf m_lengthOf;
};

} // namespace kelza::ui
