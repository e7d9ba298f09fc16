/*
 * Reads one page of users and its paging numbers, passing each list element to
 * PlayerUser::fromJson.
 */
#include "shared/models/user_page.h"

#include "platform/json/json_reader.h"
#include "shared/utils/lenient_json.h"

#include <boost/json/object.hpp>

namespace kelza {

UserPage UserPage::fromJson(const boost::json::object &json)
{
    UserPage page;
    page.data = json::readOptionalRecordList(json, "data", PlayerUser::fromJson).value_or(QList<PlayerUser>());
    // Without paging numbers, the answer reads as page 1 of 1.
    page.currentPage = lenient::asInt(json, "current_page").value_or(1);
    page.lastPage = lenient::asInt(json, "last_page").value_or(1);
    page.total = lenient::asInt(json, "total").value_or(0);
    return page;
}

} // namespace kelza
