#include "platform/http/multipart_form.h"

#include <QFileInfo>

namespace kelza::http {

MultipartForm::MultipartForm()
    : m_sent(std::make_shared<bool>(false))
{ }

void MultipartForm::addField(const QString &name, const QString &value)
{
    m_parts.append({name, value, {}, {}});
}

void MultipartForm::addFile(const QString &name, const QString &filePath, std::optional<QString> fileName)
{
    m_parts.append({name, {}, filePath, fileName.value_or(QFileInfo(filePath).fileName())});
}

bool MultipartForm::markSent()
{
    if (*m_sent)
        return false;
    *m_sent = true;
    return true;
}

} // namespace kelza::http
