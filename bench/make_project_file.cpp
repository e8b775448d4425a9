// Writes a generated realistic project as a .trl file, for measuring the command line on it:
//   make_project_file TASKS OUT.trl
#include "ProjectGenerator.h"

#include "document/file/AtomicWrite.h"
#include "document/file/StorageObject.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_project_file TASKS OUT.trl\n");
        return 1;
    }
    const auto project = tarnel::generateProject(std::strtoull(argv[1], nullptr, 10), 20240108);
    const auto text = tarnel::writeStorageObject(project, "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    if (!text || !tarnel::writeFileAtomically(argv[2], *text)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
