/*
 * Sorts a caught exception into the kind of box to show, and words the texts for the two boxes.
 * ErrorFacts rethrows the exception to learn its type.
 */
#include "error_texts.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "quendra/exceptions.h"

namespace quendra_window {

namespace {

// Works only while an exception is being handled, as in the catch-all of ErrorFacts.
std::string CurrentExceptionTypeName() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) return "Exception";
    int status = 0;
    // The demangled name is allocated with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type->name());
}

}  // namespace

std::string ErrorBoxText(const std::string& message) {
    // Compares by byte value: "Disk full" gains a full stop, "Done!" doesn't, and a final
    // non-ASCII UTF-8 byte does.
    const bool full_stop = !message.empty() && static_cast<unsigned char>(message.back()) > '.';
    return full_stop ? message + '.' : message;
}

std::string FallbackBoxText(const std::string& class_name, const std::string& module,
                            const std::string& message) {
    // Unlike ErrorBoxText, "Done!" becomes "Done!." here.
    const bool full_stop = !message.empty() && message.back() != '.';
    return "Exception " + class_name + " in Modul " + module + " bei 00000000.\r\n" + message +
           (full_stop ? "." : "") + "\r\n";
}

// The pointer must not be null. Handlers are tried in order, so EAbort stays ahead of the more
// general ones.
TErrorFacts ErrorFacts(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const quendra::EAbort& e) {
        return {TErrorShow::Nothing, e.ClassName(), e.Message()};
    } catch (const quendra::Exception& e) {
        return {TErrorShow::ErrorBox, e.ClassName(), e.Message()};
    } catch (...) {
        return {TErrorShow::FallbackBox, CurrentExceptionTypeName(), {}};
    }
}

}  // namespace quendra_window
