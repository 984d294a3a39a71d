// One running copy of the program per program folder: a second start from a
// folder that a running copy holds ends before it touches the folder.
#include "main_window_fixture.h"

#include <QProcess>

#include <csignal>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace {

// Each entry under `folder` by its path there: a file by its size and a hash
// of its bytes, a link by its target.
std::map<std::string, std::string> FolderFiles(const std::filesystem::path &folder)
{
    std::map<std::string, std::string> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string &file = files[entry.path().lexically_relative(folder).string()];
        if (entry.is_symlink()) {
            file = "link to " + std::filesystem::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(in), {});
            file = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>()(bytes));
        } else {
            file = "folder";
        }
    }
    return files;
}

// Whether the process holds a lock on the folder itself, as the system lists
// its locks ("1: FLOCK  ADVISORY  WRITE pid major:minor:inode 0 EOF").
bool HoldsFolder(qint64 pid, const std::filesystem::path &folder)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return false;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, advisory, mode, holder, file;
        fields >> number >> kind >> advisory >> mode >> holder >> file;
        if (kind == "FLOCK" && holder == std::to_string(pid) && file.ends_with(":" + std::to_string(status.st_ino)))
            return true;
    }
    return false;
}

} // namespace

TEST_F(MainWindowTest, ASecondStartFromAFolderThatARunningCopyHoldsEndsWithoutTouchingIt)
{
    // The program itself, from its own folder, runs as the first copy.
    for (const char *file : {"KYT", "libSatellite.so"})
        std::filesystem::copy_file(std::filesystem::path(KYT_TEST_PROGRAM_DIR) / file, root_ / file);
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(QString::fromStdString((root_ / "KYT").string()), {});
    ASSERT_TRUE(first.waitForStarted());
    // Its start has written the observer file it did not find.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return HoldsFolder(first.processId(), root_) && std::filesystem::exists(DataFile("Observer.bin")); },
        30000))
        << first.readAll().toStdString();
    // As a save of the first copy leaves it until its end: the creation of a
    // main window would take it for one cut short and remove it.
    std::ofstream(DataFile(".MainSat.bin.a1B2c3"), std::ios::binary) << "saving";

    const auto before = FolderFiles(root_);
    EXPECT_EQ(RunProgramFrom(ProgramFolder()), 1);
    EXPECT_EQ(window_.get(), nullptr);
    EXPECT_EQ(FolderFiles(root_), before);
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "KYT is already running from this folder:\n" + ProgramFolder() +
                                    "\nUse the copy that runs, or end it before starting KYT again.");
    EXPECT_EQ(messages[0].caption, "KYT");

    // A copy of the folder is a program of its own.
    const std::filesystem::path copy = root_.string() + "-copy";
    std::filesystem::copy(root_, copy, std::filesystem::copy_options::recursive |
                                           std::filesystem::copy_options::copy_symlinks);
    bool copyShown = false;
    EXPECT_EQ(RunProgramFrom(copy.string() + "/", [&](TfrMainWnd &window) { copyShown = window.isVisible(); }), 0);
    std::filesystem::remove_all(copy);
    EXPECT_TRUE(copyShown);

    // Killed, the first copy leaves nothing behind that blocks the next start.
    ASSERT_EQ(::kill(static_cast<pid_t>(first.processId()), SIGKILL), 0);
    ASSERT_TRUE(first.waitForFinished());
    bool shown = false;
    EXPECT_EQ(RunProgramFrom(ProgramFolder(), [&](TfrMainWnd &window) { shown = window.isVisible(); }), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Messages().size(), 1u);
}
