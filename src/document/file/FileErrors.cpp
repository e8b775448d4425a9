// Errno values and failed file operations in the user's words.
#include "document/file/FileErrors.h"

#include "document/text/MessageText.h"

#include <cerrno>
#include <system_error>

namespace tarnel {

// Causes the user would deal with alike share one text: EPERM reads as EACCES does, and a used-up
// quota (EDQUOT) as a full disk. The path is not part of the result; readError and writeError put
// it in front.
std::string fileErrorText(int error)
{
    switch (error) {
    case ENOENT:
        return translated("没有这个文件或文件夹");
    case EACCES:
    case EPERM:
        return translated("没有权限");
    case ELOOP:
        return translated("符号链接的层级太多");
    case EISDIR:
        return translated("这是一个文件夹");
    case ENOTDIR:
        return translated("路径中有一项不是文件夹");
    case ENOSPC:
    case EDQUOT:
        return translated("磁盘空间不足");
    case EROFS:
        return translated("文件系统是只读的");
    case EFBIG:
        return translated("文件太大");
    case ENAMETOOLONG:
        return translated("文件名或路径太长");
    default:
        return std::generic_category().message(error);
    }
}

// Takes finished text, not an errno value, because some refusals, such as a file over the size
// limit, have no errno behind them.
Error readError(const std::filesystem::path& path, const std::string& what)
{
    return {Error::Code::CannotRead, translated("无法读取“{0}”：{1}", {path.string(), what})};
}

Error writeError(const std::filesystem::path& path, int error)
{
    return {Error::Code::CannotWrite,
            translated("无法写入“{0}”：{1}", {path.string(), fileErrorText(error)})};
}

} // namespace tarnel
