// What went wrong, as a value: a code for tests and callers, a message for the user.
#pragma once

#include <string>

namespace tarnel {

struct Error {
    enum class Code {
        CannotRead,      // the file could not be opened or read
        NotJson,         // the bytes are not JSON text
        MissingKey,      // a required key is absent
        WrongType,       // a value has the wrong JSON type
        BadValue,        // a value has the right type but cannot be used
        TooDeep,         // tasks nest deeper than we read
        CannotWrite,     // the file could not be written
        NotFinite,       // a number to be written is infinite or not a number
        Cancelled,       // the user stopped the command; nothing to tell
    };
    Code code;
    std::string message;   // in words a user can act on
};

} // namespace tarnel
