// One running copy of the program per program folder: a second copy would
// write its settings and main set over the first's, or the first over the
// second's, whichever ends last.
#pragma once

#include <string>

// An advisory lock on the program folder itself (no file is written). The
// system drops it when the process ends in any way, a crash or a kill
// included, so none is ever left behind to block the next start.
class ProgramFolderLock {
public:
    // Takes the lock on `folder`, without waiting.
    explicit ProgramFolderLock(const std::string &folder);
    // Gives the lock back.
    ~ProgramFolderLock();
    ProgramFolderLock(const ProgramFolderLock &) = delete;
    ProgramFolderLock &operator=(const ProgramFolderLock &) = delete;

    // Another process holds the folder. A folder whose lock cannot be made
    // at all (a file system without locks) is not held by another.
    bool HeldByAnotherCopy() const { return heldByAnother_; }

private:
    int fd_ = -1;
    bool heldByAnother_ = false;
};
