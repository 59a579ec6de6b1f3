// A file-size limit (ulimit -f) makes the export tool's writes fail: each picture it cannot write
// is named with the system's reason, -O goes on with the next drawing and exits 1, and nothing
// half-written stays.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

struct Finished {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string error;
};

// Runs the tool in a child process whose files may grow to limit bytes at most.
Finished RunLimited(const std::vector<std::string>& arguments, rlim_t limit,
                    const std::filesystem::path& error_file) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit fsize{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &fsize);
        std::vector<char*> argv;
        std::vector<std::string> words = arguments;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        if (std::FILE* err = std::freopen(error_file.c_str(), "w", stderr); err == nullptr) {
            ::_exit(120);
        }
        ::execv(argv[0], argv.data());
        ::_exit(121);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::ifstream in(error_file);
    Finished finished;
    finished.error.assign(std::istreambuf_iterator<char>(in), {});
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return finished;
}

TEST(FileLimit, EachPictureTooLargeIsNamedAndTheRestAreWritten) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ombrix-limit-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "out");
    // A line is a small picture; a thousand crossing lines are a large one.
    std::ofstream(folder / "a.obx") << "LI 0 0 10 10\n";
    std::ofstream(folder / "c.obx") << "LI 0 0 20 10\n";
    {
        std::ofstream big(folder / "b.obx");
        for (int i = 0; i < 1000; ++i) {
            big << "LI " << (i * 37) % 700 << " " << (i * 91) % 500 << " " << (i * 53) % 700 << " "
                << (i * 17) % 500 << "\n";
        }
    }
    constexpr rlim_t kLimit = 4096;
    const Finished finished = RunLimited(
        {OMBRIX_RENDER_TOOL, "-O", (folder / "out").string(), (folder / "a.obx").string(),
         (folder / "b.obx").string(), (folder / "c.obx").string()},
        kLimit, folder / "err.txt");
    EXPECT_EQ(finished.status, 1) << finished.error;
    const std::string b_picture = (folder / "out" / "b.png").string();
    EXPECT_NE(finished.error.find(b_picture + ": File too large"), std::string::npos)
        << finished.error;
    EXPECT_NE(finished.error.find("1 of 3 drawings failed"), std::string::npos) << finished.error;
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "out")) {
        written.insert(entry.path().filename().string());
        EXPECT_LE(entry.file_size(), kLimit);
    }
    EXPECT_EQ(written, (std::set<std::string>{"a.png", "c.png"}));
    std::filesystem::remove_all(folder);
}

}  // namespace
