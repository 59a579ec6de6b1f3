#pragma once

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/headless_host.h"
#include "macro/macro_library.h"
#include "model/drawing.h"
#include "render/view_transform.h"
#include "scene/load_command.h"

// How long a test waits at most for what must come (a file's change followed, a process ended,
// an answer): a bound on a hang, never a time the thing should take. A sanitized build on a
// loaded machine may take seconds for what takes milliseconds alone; what comes ends the wait at
// once, so only a fault costs the whole of it.
inline constexpr int kPatienceMilliseconds = 60000;

// Every test starts as a freshly started viewer would: an empty drawing, the start view, the
// library standard.mcr in the test's private folder, and a headless window whose trace the test
// can read.
class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The window's redraw and load command, on the test's drawing, view and library.
    void Redraw();
    Result<LoadReport> Load(const std::string& file_name,
                            LoadConfirmation confirmation = LoadConfirmation::Boxes);

    // The trace lines written so far, and forgets them.
    std::vector<std::string> TakeTrace();
    // Only the lines that draw something (no state settings, no host lines).
    std::vector<std::string> TakeFigures();

    std::filesystem::path WriteFile(const std::string& name, const std::string& bytes);
    // Writes the test's macro library, standard.mcr in its folder.
    void WriteLibrary(const std::string& bytes);

    std::filesystem::path folder_;
    std::ostringstream trace_;
    std::unique_ptr<HeadlessHost> host_;
    Drawing drawing_;
    View view_;
    std::unique_ptr<MacroLibrarySource> library_;
};

// A file-size limit of so many bytes while one of these lives, SIGXFSZ taken by the given
// handler (SIG_IGN: a write past the limit fails with its reason); both restored after.
class FileSizeLimit {
  public:
    FileSizeLimit(rlim_t bytes, void (*on_signal)(int)) {
        struct sigaction taking {};
        taking.sa_handler = on_signal;
        sigemptyset(&taking.sa_mask);
        ::sigaction(SIGXFSZ, &taking, &signal_before_);
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limited = before_;
        limited.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::sigaction(SIGXFSZ, &signal_before_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Set() const { return set_; }

  private:
    rlimit before_{};
    struct sigaction signal_before_ {};
    bool set_ = false;
};

// Root reads and writes any file whatever its mode: while one of these lives, this thread (the
// one that reads the drawing and writes pictures) reads and writes as the modes say, as any user
// does.
class AsAnyUser {
  public:
    AsAnyUser() {
        ::syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ::syscall(SYS_capset, &header_, lowered);
    }
    ~AsAnyUser() { ::syscall(SYS_capset, &header_, saved_); }
    AsAnyUser(const AsAnyUser&) = delete;
    AsAnyUser& operator=(const AsAnyUser&) = delete;

  private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};
