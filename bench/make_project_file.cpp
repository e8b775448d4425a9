// Writes a generated realistic project as a .trl file, for measuring the command line on it:
//   make_project_file TASKS OUT.trl [TYPED-LINK-SHARE]
// where the share (0 to 1) of the leaves' own links get a link type or a lag.
#include "ProjectGenerator.h"

#include "document/file/AtomicWrite.h"
#include "document/file/StorageObject.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: make_project_file TASKS OUT.trl [TYPED-LINK-SHARE]\n");
        return 1;
    }
    auto project = tarnel::generateProject(std::strtoull(argv[1], nullptr, 10), 20240108);
    if (argc == 4)
        tarnel::giveLinkTypes(project, std::strtod(argv[3], nullptr), 20261218);
    const auto text = tarnel::writeStorageObject(project, "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    if (!text || !tarnel::writeFileAtomically(argv[2], *text)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
