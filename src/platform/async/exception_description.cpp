#include "platform/async/exception_description.h"

#include "platform/json/json_type_error.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace kelza {

namespace {

QString className(const std::type_info *type)
{
    if (!type)
        return QStringLiteral("unknown exception");
#if defined(__GNUG__)
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                          &std::free);
    if (status == 0 && demangled)
        return QString::fromUtf8(demangled.get());
#endif
    return QString::fromUtf8(type->name());
}

const std::type_info *currentExceptionType()
{
#if defined(__GNUG__)
    return abi::__cxa_current_exception_type();
#else
    return nullptr;
#endif
}

} // namespace

QString describeCurrentException()
{
    try {
        throw;
    } catch (const json::JsonTypeError &error) {
        return className(&typeid(error)) + QStringLiteral(": ") + QString::fromUtf8(error.what());
    } catch (const json::JsonParseError &error) {
        return className(&typeid(error)) + QStringLiteral(": ") + QString::fromUtf8(error.what());
    } catch (const std::exception &error) {
        return className(&typeid(error));
    } catch (...) {
        return className(currentExceptionType());
    }
}

} // namespace kelza
