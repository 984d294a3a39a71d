#include "engine/runtime/program_folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

ProgramFolderLock::ProgramFolderLock(const std::string &folder)
{
    // Close-on-exec: the processes the program starts (the downloader, the
    // desktop's handler of a written file) would otherwise hold the lock on
    // after it ends.
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        return;
    heldByAnother_ = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
}

ProgramFolderLock::~ProgramFolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}
