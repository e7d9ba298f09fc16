#include "shared/models/user_page.h"

#include "platform/json/json_reader.h"
#include "shared/utils/lenient_json.h"

namespace kelza {

using lenient::asInt;

UserPage UserPage::fromJson(const boost::json::object &json)
{
    UserPage page;
    page.data = json::readOptionalRecordList(json, "data", PlayerUser::fromJson).value_or(QList<PlayerUser>());
    page.currentPage = asInt(json, "current_page").value_or(1);
    page.lastPage = asInt(json, "last_page").value_or(1);
    page.total = asInt(json, "total").value_or(0);
    return page;
}

} // namespace kelza
