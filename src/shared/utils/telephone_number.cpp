#include "shared/utils/telephone_number.h"

#include <algorithm>

namespace kelza {

bool isValidTelephone(const QString &value)
{
    return std::count_if(value.cbegin(), value.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }) >= 8;
}

} // namespace kelza
