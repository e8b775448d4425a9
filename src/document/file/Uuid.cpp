// Identities from libuuid.
#include "document/file/Uuid.h"

#include <uuid/uuid.h>

namespace tarnel {

std::string generateUuid()
{
    uuid_t uuid;
    uuid_generate(uuid);
    char text[37];
    uuid_unparse_upper(uuid, text);
    return text;
}

} // namespace tarnel
